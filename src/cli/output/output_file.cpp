#include "cli/output/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace cli {

namespace {

constexpr std::size_t kBufferBytes = 8192;
constexpr int kMostLinks = 40;  // as the kernel follows them

// The mode a new file gets from the user's umask, or the mode of the file it replaces.
mode_t ModeFor(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once its symbolic links are followed, also when the last one points
// to a file that does not exist yet; empty with errno set when the links cannot be followed.
std::string FollowLinks(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      if (hops == 0) return at;
      // An existing target by its canonical name; a missing one beside its link.
      std::unique_ptr<char, decltype(&std::free)> real(::realpath(at.c_str(), nullptr), &std::free);
      return real ? std::string(real.get()) : at;
    }
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink(at.c_str(), target.data(), PATH_MAX);
    if (length < 0) return {};
    const std::string next(target.data(), static_cast<std::size_t>(length));
    at = next.starts_with('/') ? next : FolderOf(at) + next;
  }
  errno = ELOOP;
  return {};
}

}  // namespace

Output::Output() : fd_(STDOUT_FILENO) {
  std::fflush(stdout);
  struct stat info {};
  regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
}

Output::~Output() {
  Discard();
  if (owned_) ::close(fd_);
}

bool Output::OpenFile(const std::string& path, std::string& error) {
  // The process's own standard output and error by their names in /dev.
  if (path == "/dev/stdout" || path == "/dev/stderr") {
    fd_ = path == "/dev/stdout" ? STDOUT_FILENO : STDERR_FILENO;
    struct stat info {};
    regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    return true;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    // A FIFO or a device: written into. Opening a FIFO waits for its reader; a stop signal
    // ends the wait.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      error = std::strerror(errno);
      fd_ = STDOUT_FILENO;
      return false;
    }
    owned_ = true;
    regular_ = false;
    return true;
  }

  path_ = FollowLinks(path);
  if (path_.empty()) {
    error = std::strerror(errno);
    return false;
  }
  const std::size_t slash = path_.find_last_of('/');
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = FolderOf(path_) + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  temporary_.assign(buffer.data());
  ::fchmod(fd, ModeFor(path_));
  fd_ = fd;
  owned_ = true;
  regular_ = true;
  return true;
}

void Output::Write(std::string_view text) {
  if (write_error_ != 0 || text.empty()) return;
  buffer_.append(text);
  if (buffer_.size() >= kBufferBytes) Flush();
}

void Output::Flush() {
  const char* data = buffer_.data();
  std::size_t left = write_error_ == 0 ? buffer_.size() : 0;
  while (left > 0) {
    if (!regular_) {
      // Wait for room, or for the stop; then write no more than a pipe takes at once, so that
      // the write itself does not wait.
      pollfd ready[2] = {{fd_, POLLOUT, 0}, {stop_fd_, POLLIN, 0}};
      if (::poll(ready, stop_fd_ >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        write_error_ = errno;
        break;
      }
      if ((ready[1].revents & POLLIN) != 0) {
        write_error_ = EINTR;
        break;
      }
    }
    const std::size_t chunk = regular_ ? left : std::min<std::size_t>(left, PIPE_BUF);
    const ssize_t written = ::write(fd_, data, chunk);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      write_error_ = errno;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  buffer_.clear();
}

bool Output::Finish(std::string& error) {
  Flush();
  if (temporary_.empty()) {
    if (owned_) {
      if (::close(fd_) != 0 && write_error_ == 0) write_error_ = errno;
      owned_ = false;
      fd_ = STDOUT_FILENO;
    }
    if (write_error_ != 0) error = std::strerror(write_error_);
    return write_error_ == 0;
  }
  if (write_error_ == 0 && ::fsync(fd_) != 0) write_error_ = errno;
  if (::close(fd_) != 0 && write_error_ == 0) write_error_ = errno;
  owned_ = false;
  fd_ = STDOUT_FILENO;
  if (write_error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) write_error_ = errno;
  if (write_error_ != 0) {
    error = std::strerror(write_error_);
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void Output::Discard() {
  buffer_.clear();
  if (temporary_.empty()) return;
  if (owned_) {
    ::close(fd_);
    owned_ = false;
    fd_ = STDOUT_FILENO;
  }
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace cli
