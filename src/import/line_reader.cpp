#include "import/line_reader.h"

#include <algorithm>
#include <cstring>

#include "import/import_error.h"

namespace importer {

LineReader::LineReader(std::istream& in, runtime::StopCheck stop_check, std::size_t buffer_bytes)
    : in_(in),
      stop_check_(std::move(stop_check)),
      buffer_(new char[std::max<std::size_t>(buffer_bytes, 4)]),
      buffer_bytes_(std::max<std::size_t>(buffer_bytes, 4)) {}

void LineReader::ThrowTooLong() const {
  throw ImportError(line_number_ + 1, "longer than " + std::to_string(kMaxLineBytes) +
                                          " bytes: this is not a text export (binary data?)");
}

bool LineReader::Refill() {
  if (at_end_) return false;
  if (stop_check_) stop_check_();
  begin_ = 0;
  end_ = static_cast<std::size_t>(in_.rdbuf()->sgetn(buffer_.get(), static_cast<std::streamsize>(buffer_bytes_)));
  if (end_ == 0) {
    at_end_ = true;
    return false;
  }
  zero_searched_ = false;
  if (!started_) {
    started_ = true;
    // Old Macintosh files end their lines with a lone CR; everything else has LF.
    const std::string_view first(buffer_.get(), end_);
    if (first.find('\n') == std::string_view::npos && first.find('\r') != std::string_view::npos) separator_ = '\r';
    if (first.starts_with("\xEF\xBB\xBF")) begin_ = 3;
  }
  return true;
}

std::string_view LineReader::Head() {
  if (!started_ && !Refill()) return {};
  return {buffer_.get(), end_};
}

void LineReader::ThrowZeroByte() const {
  throw ImportError(line_number_ + 1, "binary data (a zero byte): this is not a text export");
}

void LineReader::CheckLine(std::string_view line) const {
  if (std::memchr(line.data(), '\0', line.size()) != nullptr) ThrowZeroByte();
  if (line.size() > kMaxLineBytes) ThrowTooLong();
}

bool LineReader::Next(std::string_view& line) {
  carry_.clear();
  for (;;) {
    if (begin_ == end_ && !Refill()) {
      if (carry_.empty()) return false;
      // The last line has no line end.
      CheckLine(carry_);
      ++line_number_;
      line = carry_;
      return true;
    }
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    const void* found = std::memchr(start, separator_, available);
    if (found == nullptr) {
      CheckLine(std::string_view(start, std::min(available, kMaxLineBytes + 1)));
      if (carry_.size() + available > kMaxLineBytes) ThrowTooLong();
      carry_.append(start, available);
      begin_ = end_;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
    const std::size_t line_begin = begin_;
    begin_ += length + 1;
    std::string_view text(start, length);
    if (!carry_.empty()) {
      carry_.append(text);
      text = carry_;
    }
    if (separator_ == '\n' && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.data() == start) {
      // The line lies whole in the block, after any zero byte of the lines before it. One search
      // of the block for a zero byte instead of one per line, made when Next first needs it: a
      // block whose lines are all taken by TakePeeked is never searched.
      if (!zero_searched_) {
        const void* zero = std::memchr(buffer_.get(), '\0', end_);
        zero_at_ = zero == nullptr ? end_ : static_cast<std::size_t>(static_cast<const char*>(zero) - buffer_.get());
        zero_searched_ = true;
      }
      if (zero_at_ < line_begin + length) ThrowZeroByte();
      if (text.size() > kMaxLineBytes) ThrowTooLong();
    } else {
      CheckLine(text);
    }
    ++line_number_;
    line = text;
    return true;
  }
}

}  // namespace importer
