// Whole dialogue sessions, driven headless by scripted keys with a fake clock: the screens a
// user sees, row by row, with their colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "console/console.h"
#include "runtime/errors.h"
#include "support/screen_text.h"
#include "support/session.h"
#include "support/temp_folder.h"

namespace {

using test_support::ScreenColours;
using test_support::ScreenText;

using test_support::Rows;

class Dialogue : public ::testing::Test, public test_support::Session {
 protected:
  test_support::TempFolder folder;
  test_support::WorkingFolder working{folder.Root()};

  static std::string WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
    return name;
  }
};

TEST_F(Dialogue, StartUpScreenBannerTemperaturesAndFileNamePrompt) {
  Shot();  // while the sky prompt waits
  platform.Type("10\r290\r");
  Shot();  // while the file-name prompt waits
  RunToEnd();

  ASSERT_EQ(shots.size(), 2U);
  EXPECT_EQ(platform.titles, std::vector<std::string>{std::string(app::kStartTitle)});
  EXPECT_GE(shot_times[0], 2000U) << "the banner follows a 2-second pause";
  EXPECT_EQ(ScreenText(shots[1]), Rows({
                                      " Quorvel_skyNoise9_V1-57",
                                      " G/Ta computation from Far Field Table by Arvel with Brisko and Corwyn",
                                      "",
                                      " Enter   Sky Temperature (K)? 10",
                                      " Enter Earth Temperature (K)? 290",
                                      "",
                                      " Close Quorvel_skyNoise9 by clicking (x) in frame or",
                                      " Enter FFTab's file name  _ _ _ .txt?",
                                  }));
  EXPECT_EQ(ScreenColours(shots[1]), Rows({
                                         "eeeeeeeeeeeeeeeeeeeeeeee",
                                         std::string(70, '7'),
                                         "",
                                         std::string(32, '7'),
                                         std::string(33, '7'),
                                         "",
                                         std::string(52, '9'),
                                         std::string(37, '7'),
                                     }));
  EXPECT_TRUE(shots[1].cursor_visible);
  EXPECT_EQ(shots[1].row, 8);
  EXPECT_EQ(shots[1].column, 39);
}

TEST_F(Dialogue, EmptyFileNameGivesTheRejectionNoticeThenThePromptAtRowOne) {
  platform.Type("10\r290\r\r");
  Shot();  // the notice waits for its key
  platform.Type("x");
  Shot();  // the file-name prompt again
  RunToEnd();

  ASSERT_EQ(shots.size(), 2U);
  EXPECT_EQ(platform.beep_times_ms.size(), 1U);
  EXPECT_EQ(ScreenText(shots[0]), Rows({
                                      " Quorvel_skyNoise9_V1-57",
                                      " G/Ta computation from Far Field Table by Arvel with Brisko and Corwyn",
                                      "",
                                      " Enter   Sky Temperature (K)? 10",
                                      " Enter Earth Temperature (K)? 290",
                                      "",
                                      " Close Quorvel_skyNoise9 by clicking (x) in frame or",
                                      " Enter FFTab's file name  _ _ _ .txt?",
                                      "",
                                      " You did not set any FFtab file name",
                                      "",
                                      " Press any key to continue!",
                                  }));
  EXPECT_EQ(shots[0].RowColours(10), std::string(36, 'c') + std::string(44, '7'));
  EXPECT_EQ(shots[0].RowColours(12), std::string(27, '9') + std::string(53, '7'));
  EXPECT_FALSE(shots[0].cursor_visible);
  EXPECT_EQ(ScreenText(shots[1]), Rows({
                                      " Close Quorvel_skyNoise9 by clicking (x) in frame or",
                                      " Enter FFTab's file name  _ _ _ .txt?",
                                  }));
}

TEST_F(Dialogue, KeyPressedDuringTheBeepEndsTheWaitAtOnce) {
  platform.Type("10\r290\r\r");
  platform.on_beep = [this] { keys.Push(console::KeyCode{'k', 0x25}); };
  Shot();  // already back at the file-name prompt: the key typed during the beep ended the wait
  RunToEnd();

  ASSERT_EQ(shots.size(), 1U);
  EXPECT_EQ(ScreenText(shots[0]).substr(0, 53), " Close Quorvel_skyNoise9 by clicking (x) in frame or\n");
}

TEST_F(Dialogue, ExtendedKeyEndsAWait) {
  platform.Type("10\r290\r\r");
  platform.Extended(72);  // Up arrow
  Shot();
  RunToEnd();
  ASSERT_EQ(shots.size(), 1U);
  EXPECT_EQ(shots[0].RowText(1).substr(0, 6), " Close");
}

TEST_F(Dialogue, TemperatureEntry) {
  struct Case {
    const char* name;
    const char* typed;  // everything typed up to the file-name prompt, keys for notices included
    std::vector<std::string> screen;
    float sky;
    float earth;
  };
  const Case cases[] = {
      {"zero confirmations",
       "\r\r",
       {" Quorvel_skyNoise9_V1-57", " G/Ta computation from Far Field Table by Arvel with Brisko and Corwyn", "",
        " Enter   Sky Temperature (K)?", "         Sky Temperature (K)= 0", " Enter Earth Temperature (K)?",
        "       Earth Temperature (K)= 0", "", " Close Quorvel_skyNoise9 by clicking (x) in frame or",
        " Enter FFTab's file name  _ _ _ .txt?"},
       0.0F,
       0.0F},
      {"negative sky twice, the prompt comes back at row 1",
       "-5\rk-1\rk7\r\r",
       {" Enter   Sky Temperature (K)? 7", " Enter Earth Temperature (K)?", "       Earth Temperature (K)= 0", "",
        " Close Quorvel_skyNoise9 by clicking (x) in frame or", " Enter FFTab's file name  _ _ _ .txt?"},
       7.0F,
       0.0F},
      {"earth too high after a sky of 0: recap with the number text of 0",
       "\r10000000\rk290\r",
       {"         Sky Temperature (K): 0", " Enter Earth Temperature (K)? 290", "",
        " Close Quorvel_skyNoise9 by clicking (x) in frame or", " Enter FFTab's file name  _ _ _ .txt?"},
       0.0F,
       290.0F},
      {"9999999.6 rounds to 10,000,000 and is refused; 9999999.4 is accepted",
       "9999999.6\rk9999999.4\r15.5\r",
       {" Enter   Sky Temperature (K)? 9999999.4", " Enter Earth Temperature (K)? 15.5", "",
        " Close Quorvel_skyNoise9 by clicking (x) in frame or", " Enter FFTab's file name  _ _ _ .txt?"},
       9999999.0F,
       15.5F},
      {"negative earth: recap of the sky value",
       "290.1\r-3\rk4\r",
       {"         Sky Temperature (K): 290.1", " Enter Earth Temperature (K)? 4", "",
        " Close Quorvel_skyNoise9 by clicking (x) in frame or", " Enter FFTab's file name  _ _ _ .txt?"},
       290.1F,
       4.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session run;
    run.platform.Type(c.typed);
    run.Shot();
    run.RunToEnd();
    ASSERT_EQ(run.shots.size(), 1U);
    const console::Screen& shot = run.shots[0];
    EXPECT_EQ(ScreenText(shot), Rows(c.screen));
    EXPECT_EQ(run.state->T_sky, c.sky);
    EXPECT_EQ(run.state->T_earth, c.earth);
  }
}

TEST_F(Dialogue, RefusedTemperatureNoticesAndConfirmationColours) {
  platform.Type("\r-1\r");
  Shot();  // the earth notice waits
  RunToEnd();
  ASSERT_EQ(shots.size(), 1U);
  EXPECT_EQ(ScreenText(shots[0]), Rows({
                                      " Quorvel_skyNoise9_V1-57",
                                      " G/Ta computation from Far Field Table by Arvel with Brisko and Corwyn",
                                      "",
                                      " Enter   Sky Temperature (K)?",
                                      "         Sky Temperature (K)= 0",
                                      " Enter Earth Temperature (K)? -1",
                                      "",
                                      " Earth temperature must be >= 0 K",
                                      "",
                                      " Press any key to continue!",
                                  }));
  EXPECT_EQ(shots[0].RowColours(5).substr(0, 31), std::string(31, '9'));
  EXPECT_EQ(shots[0].RowColours(8).substr(0, 33), std::string(33, 'c'));
  EXPECT_EQ(shots[0].RowColours(10).substr(0, 27), std::string(27, '9'));
}

TEST_F(Dialogue, FilesThatCannotBeOpenedGiveTheNotFoundNotice) {
  std::filesystem::create_directory("a_folder");
  const std::string missing_file = "no_such_table.txt";
  const std::string missing_folder = "no_such_folder/t.txt";
  const std::string a_folder = "a_folder";
  for (const std::string& name : {missing_file, missing_folder, a_folder}) {
    SCOPED_TRACE(name);
    Session run;
    run.platform.Type("10\r290\r" + name + "\r");
    run.Shot();
    run.platform.Type("k");
    run.Shot();
    run.RunToEnd();
    ASSERT_EQ(run.shots.size(), 2U);
    EXPECT_EQ(run.shots[0].RowText(10).substr(0, 39), " The FF Table file has not been found! ");
    EXPECT_EQ(run.shots[0].RowColours(10).substr(0, 38), std::string(38, 'c'));
    EXPECT_EQ(ScreenText(run.shots[1]), Rows({
                                            " Close Quorvel_skyNoise9 by clicking (x) in frame or",
                                            " Enter FFTab's file name  _ _ _ .txt?",
                                        }));
    EXPECT_EQ(run.platform.titles.back(), std::string(app::kStartTitle)) << "no file passed the opening checks";
  }
}

TEST_F(Dialogue, ThirteenLineFileEndsTheRunWithTheFatalNotice) {
  std::string content;
  for (int line = 1; line <= 13; ++line) content += (line == 11 ? "Azimuth" : "x") + std::string("\r\n");
  const std::string path = WriteFile("short.txt", content);
  platform.Type("10\r290\r" + path + "\r");
  Shot();  // the fatal notice waits for its key
  platform.Type("k");
  Shot();  // never reached: the run ends after the key
  RunToEnd();

  ASSERT_EQ(shots.size(), 1U);
  // Printed where the cursor stood, right below the file-name prompt: no beep, no clearing.
  const std::string error_row = shots[0].RowText(9);
  EXPECT_EQ(error_row.substr(0, 17), "Error 62 at line ") << error_row;
  EXPECT_EQ(error_row.back(), ' ');
  EXPECT_EQ(error_row.substr(17).find_first_not_of("0123456789"), error_row.substr(17).find(' '))
      << "the line number, then one blank";
  EXPECT_EQ(shots[0].RowColours(9).substr(0, 5), "ccccc");
  EXPECT_EQ(shots[0].RowText(10), std::string(80, ' '));
  EXPECT_EQ(shots[0].RowText(11).substr(0, 37), " Press any key to close the windows! ");
  EXPECT_EQ(shots[0].RowColours(11).substr(0, 36), std::string(36, '9'));
  EXPECT_EQ(platform.beep_times_ms.size(), 0U) << "the fatal notice does not beep";
}

TEST_F(Dialogue, ErrorWhileTheTrapHandlesGoesToTheUnhandledErrorReport) {
  // The rejection notice's beep fails while the trap handles a missing file.
  bool fail_beep = true;
  platform.on_beep = [&] {
    if (fail_beep) {
      fail_beep = false;
      runtime::RaiseError(runtime::kIllegalFunctionCall);
    }
  };
  platform.message_box_answers.push_back(console::MessageBoxAnswer::kYes);
  platform.Type("10\r290\rmissing.txt\r");
  Shot();  // Yes: the notice goes on after the failed beep and waits for its key
  platform.Type("k");
  Shot();  // the file-name prompt on the cleared screen
  RunToEnd();

  ASSERT_EQ(platform.message_boxes.size(), 1U);
  EXPECT_EQ(platform.message_boxes[0].title, "Unhandled Error #5");
  EXPECT_EQ(platform.message_boxes[0].buttons, console::MessageBoxButtons::kYesNo);
  EXPECT_NE(platform.message_boxes[0].text.find(" (in main module)\nIllegal function call\nContinue?"),
            std::string::npos)
      << platform.message_boxes[0].text;
  EXPECT_EQ(platform.message_boxes[0].text.rfind("Line: ", 0), 0U);
  ASSERT_EQ(shots.size(), 2U);
  EXPECT_EQ(shots[0].RowText(10).substr(0, 39), " The FF Table file has not been found! ");
  EXPECT_EQ(shots[0].RowText(12).substr(0, 28), " Press any key to continue! ");
  EXPECT_EQ(ScreenText(shots[1]), Rows({
                                      " Close Quorvel_skyNoise9 by clicking (x) in frame or",
                                      " Enter FFTab's file name  _ _ _ .txt?",
                                  }));
}

TEST_F(Dialogue, NoInTheUnhandledErrorReportEndsTheRun) {
  platform.on_beep = [] { runtime::RaiseError(runtime::kIllegalFunctionCall); };
  platform.Type("10\r290\rmissing.txt\r");
  Shot();
  RunToEnd();
  EXPECT_EQ(platform.message_boxes.size(), 1U);
  EXPECT_TRUE(shots.empty()) << "the run ended at No";
}

}  // namespace
