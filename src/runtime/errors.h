// Numbered run-time errors and the one way the program ends.
//
// A failing operation raises a numbered error: it throws RuntimeError, which abandons the
// failing step at any depth and reaches the error trap of the dialogue, the only place in the
// window program that catches it. The command line takes the load's and the sweep's errors as
// failure values instead (TableLoader::TryLoadFFTab, gta::CatchSweepFailure). ProgramEnd unwinds the program thread
// when the run is over (the close button, the fatal notice, No in the unhandled error report); only the top of the
// program thread catches it. Neither derives from std::exception, so no generic handler can swallow them.
#pragma once

#include <source_location>
#include <string_view>

namespace runtime {

enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kSubscriptOutOfRange = 9,
  kFileNotFound = 53,
  kInputPastEndOfFile = 62,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class RuntimeError {
 public:
  RuntimeError(int number, std::source_location where)
      : number_(number > 0 ? number : kIllegalFunctionCall), where_(where) {}
  ErrorNumber Number() const { return static_cast<ErrorNumber>(number_); }
  // The source line of the failing operation, shown as "at line N".
  int Line() const { return static_cast<int>(where_.line()); }
  const std::source_location& Where() const { return where_; }

 private:
  int number_;
  std::source_location where_;
};

// The message of an error number, as the unhandled error report shows it.
std::string_view ErrorMessage(int number);

// Raises a numbered run-time error: the calling operation does not return. A number of 0 or
// below raises 5. Functions that can fail take the caller's location as a defaulted last
// parameter and pass it on, so the reported line is the statement that failed.
[[noreturn]] void RaiseError(int number, std::source_location where = std::source_location::current());

// Thrown to end the run. Caught only at the top of the program thread.
struct ProgramEnd {};

// Memory could not be obtained: the run ends at once with the critical error report, whose
// title names the allocation (1 to 18).
struct OutOfMemory {
  int allocation = 18;
};

[[noreturn]] inline void EndProgram() { throw ProgramEnd{}; }

}  // namespace runtime
