// Where the command line writes its results: standard output, or a named file.
//
// A named regular file (or a new one) appears only whole: the text goes to a temporary file
// beside it, which replaces it by a rename once everything is written; a run that fails or is
// interrupted removes the temporary file, so the named file is either the old one or the
// complete new one. A symbolic link is followed, so that its target is replaced and the link
// stays. Anything else that is named (a FIFO, a device such as /dev/null, /dev/stdout) is opened
// and written into, never replaced.
//
// A write that waits for a slow reader (a pipe into a pager) gives up as soon as the stop
// descriptor becomes readable, so that Ctrl+C ends the run at once.
#pragma once

#include <string>
#include <string_view>

namespace cli {

class Output {
 public:
  // Standard output.
  Output();
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Opens `path` as described above; false with `error` set when it cannot be.
  bool OpenFile(const std::string& path, std::string& error);

  // A descriptor that becomes readable once a stop is requested (StopSignals::WakeDescriptor);
  // a write waiting for room gives up then. -1: wait for ever.
  void WatchStop(int descriptor) { stop_fd_ = descriptor; }

  // Appends the text; the first failure is kept and reported by Finish.
  void Write(std::string_view text);

  // Writes what is buffered, and for a replaced file renames the temporary file over it. False
  // with `error` set when anything failed; the temporary file is then removed.
  bool Finish(std::string& error);

  // Removes the temporary file (an interrupted run, or nothing to write). Safe to call from one
  // thread while no other writes; leaves standard output and a file written into as they are.
  void Discard();

 private:
  void Flush();

  int fd_;
  bool owned_ = false;    // fd_ was opened here and is closed here
  bool regular_ = false;  // writes never wait for a reader
  std::string path_;      // the file a temporary file replaces, symbolic links followed
  std::string temporary_;
  std::string buffer_;
  int write_error_ = 0;
  int stop_fd_ = -1;
};

}  // namespace cli
