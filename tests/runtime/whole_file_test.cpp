#include "runtime/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool WriteAll(int fd, const std::string& text) {
  return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// A replaced file takes the new bytes and keeps its mode, whatever the mode; until the commit the
// old bytes stay, and nothing but the file is left beside it.
TEST(WholeFile, ReplacesAFileWholeAndKeepsItsMode) {
  for (const mode_t mode : {0600u, 0640u, 0755u, 0444u}) {
    test_support::TempFolder folder;
    const std::string path = folder.Write("out.txt", "old\n");
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
    runtime::WholeFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    EXPECT_TRUE(file.Replaces());
    EXPECT_TRUE(file.Regular());
    ASSERT_TRUE(WriteAll(file.Descriptor(), "new\n"));
    EXPECT_EQ("old\n", test_support::FileText(path));
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ("new\n", test_support::FileText(path)) << std::oct << mode;
    EXPECT_EQ(mode, ModeOf(path)) << std::oct << mode;
    EXPECT_EQ(std::vector<std::string>{"out.txt"}, Names(folder.Root()));
  }
}

// What is discarded, or never committed, leaves the old file as it was and no temporary file.
TEST(WholeFile, NothingCommittedLeavesTheOldFile) {
  test_support::TempFolder folder;
  const std::string path = folder.Write("out.txt", "old\n");
  for (const bool discard : {true, false}) {
    {
      runtime::WholeFile file;
      std::string error;
      ASSERT_TRUE(file.Open(path, error)) << error;
      ASSERT_TRUE(WriteAll(file.Descriptor(), "half of the new"));
      if (discard) file.Discard();
    }
    EXPECT_EQ("old\n", test_support::FileText(path)) << discard;
    EXPECT_EQ(std::vector<std::string>{"out.txt"}, Names(folder.Root())) << discard;
  }
}

// A new file gets the mode the umask leaves; a symbolic link, dangling or not, is followed and
// stays; a device is written into; a folder, a missing folder and a loop of links are refused
// in the system's words.
TEST(WholeFile, WhatAPathNames) {
  test_support::TempFolder folder;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const std::string target = folder.Write("target.txt", "old\n");
  ASSERT_EQ(0, ::chmod(target.c_str(), 0640));
  std::filesystem::create_symlink("target.txt", folder.Root() / "link");
  std::filesystem::create_symlink("made.txt", folder.Root() / "dangling");
  std::filesystem::create_symlink("loop", folder.Root() / "loop");
  std::filesystem::create_directory(folder.Root() / "sub");
  struct Case {
    std::string path;
    std::string error;  // empty: opens
    bool replaces;
    std::string written;  // the file holding the new bytes afterwards
    mode_t mode;
  };
  const Case cases[] = {
      {folder.Path("new.txt"), "", true, folder.Path("new.txt"), 0666 & ~mask},
      {folder.Path("link"), "", true, target, 0640},
      {folder.Path("dangling"), "", true, folder.Path("made.txt"), 0666 & ~mask},
      {"/dev/null", "", false, "", 0},
      {folder.Path("sub"), "Is a directory", false, "", 0},
      {folder.Path("missing/new.txt"), "No such file or directory", false, "", 0},
      {folder.Path("loop"), "Too many levels of symbolic links", false, "", 0},
  };
  for (const Case& c : cases) {
    runtime::WholeFile file;
    std::string error;
    const bool opened = file.Open(c.path, error);
    EXPECT_EQ(c.error.empty(), opened) << c.path;
    EXPECT_EQ(c.error, error) << c.path;
    if (!opened) continue;
    EXPECT_EQ(c.replaces, file.Replaces()) << c.path;
    ASSERT_TRUE(WriteAll(file.Descriptor(), "new\n")) << c.path;
    ASSERT_TRUE(file.Commit(error)) << c.path << ": " << error;
    if (c.written.empty()) continue;
    EXPECT_EQ("new\n", test_support::FileText(c.written)) << c.path;
    EXPECT_EQ(c.mode, ModeOf(c.written)) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Root() / "link"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Root() / "dangling"));
  EXPECT_EQ((std::vector<std::string>{"dangling", "link", "loop", "made.txt", "new.txt", "sub", "target.txt"}),
            Names(folder.Root()));
}

}  // namespace
