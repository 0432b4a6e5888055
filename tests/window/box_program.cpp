// A stand-in program for the message-box tests: it runs in the real window and, from its
// program thread, shows the report the first argument names, then writes the answer on the
// screen and waits for a key.
//   question  the unhandled error report (Yes/No)
//   critical  ends the run with the critical error report "Critical Error #7"
#include <cstring>
#include <string>

#include "console/errors.h"
#include "console/sdl/sdl_program.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "question";
  return console::sdl::RunProgram([&](console::Console& console) {
    if (mode == "critical") throw console::OutOfMemory{7};
    const console::MessageBoxAnswer answer = console.GetPlatform().ShowMessageBox(
        console::MessageBoxButtons::kYesNo, "Unhandled Error #62", "Line: 42 (in main module)\nInput past end of file\nContinue?");
    console.PrintText(answer == console::MessageBoxAnswer::kYes ? " Yes" : " No", console::EndLine::kYes);
    console::WaitForKey(console);
  });
}
