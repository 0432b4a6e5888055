// Reads an export line by line through a fixed buffer, so that memory stays bounded whatever
// the input holds: a 10 GiB file, an endless stream or binary junk.
//
// Lines end at LF (a CR before it is dropped), or at a lone CR in files that hold no LF at all.
// A line longer than kMaxLineBytes or one holding a zero byte ends the reading with an
// ImportError naming the line: no text export writes either. A UTF-8 byte order mark at the
// start is skipped.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/stop_check.h"

namespace importer {

constexpr std::size_t kMaxLineBytes = 8192;
constexpr std::size_t kLineBufferBytes = 64 * 1024;

class LineReader {
 public:
  // `stop_check` runs before every refill and may throw to end the reading (a stop request);
  // `buffer_bytes` is for tests and fuzzing, which try lines that straddle refills.
  explicit LineReader(std::istream& in, runtime::StopCheck stop_check = {},
                      std::size_t buffer_bytes = kLineBufferBytes);

  // The input's first bytes, as many as the buffer holds (a byte order mark included): read
  // now if nothing was read yet. Only for a look before the first line is taken; valid until
  // then.
  std::string_view Head();

  // The next line without its line end, valid until the next call; false at the end of the
  // input.
  bool Next(std::string_view& line);

  // The next line, when it lies whole in the block as exactly `length` bytes followed by LF:
  // a view of those bytes, or an empty view (then Next reads on as ever). Nothing inside the
  // bytes is looked at: only a caller that finds no CR, LF or zero byte in them may take them,
  // by TakePeeked, and then they are the very line Next would give. `length` is at most
  // kMaxLineBytes. Valid until the next call.
  std::string_view PeekLineOfLength(std::size_t length) const {
    if (end_ - begin_ <= length || separator_ != '\n' || buffer_[begin_ + length] != '\n') return {};
    return {buffer_.get() + begin_, length};
  }
  // Takes the line that PeekLineOfLength(length) gave, as Next would.
  void TakePeeked(std::size_t length) {
    begin_ += length + 1;
    ++line_number_;
  }

  // The number of the line last returned, from 1; 0 before the first.
  long long LineNumber() const { return line_number_; }

 private:
  bool Refill();
  void CheckLine(std::string_view line) const;
  [[noreturn]] void ThrowTooLong() const;
  [[noreturn]] void ThrowZeroByte() const;

  std::istream& in_;
  runtime::StopCheck stop_check_;
  std::unique_ptr<char[]> buffer_;  // left unfilled until read into
  std::size_t buffer_bytes_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t zero_at_ = 0;     // the first zero byte of the block, end_ when it holds none
  bool zero_searched_ = false;  // zero_at_ is known for this block
  std::string carry_;           // a line that straddles a refill
  long long line_number_ = 0;
  char separator_ = '\n';
  bool started_ = false;
  bool at_end_ = false;
};

}  // namespace importer
