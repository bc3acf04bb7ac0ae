// Buffered output and line input on file descriptors.
#include "cli/io.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

namespace corvelanth::cli {
namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;

}  // namespace

bool WriteAll(int fd, std::string_view data) noexcept {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

OutputBuffer::OutputBuffer(int fd, std::size_t threshold) : fd_(fd), threshold_(threshold) {}

void OutputBuffer::Append(std::string_view text) {
  pending_.append(text);
  if (pending_.size() > threshold_) Flush();
}

bool OutputBuffer::Flush() noexcept {
  if (!failed_ && !pending_.empty() && !WriteAll(fd_, pending_)) {
    failed_ = true;
    error_ = errno;
  }
  pending_.clear();
  return !failed_;
}

LineReader::LineReader(int fd, Hook before_wait, void* context)
    : fd_(fd), before_wait_(before_wait), context_(context), buffer_(kReadChunk) {}

// Hands out the bytes up to the next "\n" in the buffer. When there is none,
// moves the unfinished line to the front (or doubles the buffer when the line
// fills it) and reads more, running the hook first.
bool LineReader::Next(std::string_view& line) {
  for (;;) {
    assert(begin_ + scanned_ <= end_);
    const char* from = buffer_.data() + begin_ + scanned_;
    const void* newline = std::memchr(from, '\n', end_ - begin_ - scanned_);
    if (newline != nullptr) {
      std::size_t stop =
          static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_.data());
      line = std::string_view(buffer_.data() + begin_, stop - begin_);
      begin_ = stop + 1;
      scanned_ = 0;
      return true;
    }
    scanned_ = end_ - begin_;
    if (eof_ || failed_) {
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      scanned_ = 0;
      return true;
    }
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (buffer_.size() - end_ < kReadChunk / 2) buffer_.resize(buffer_.size() * 2);
    if (before_wait_ != nullptr) before_wait_(context_);
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      failed_ = true;
      error_ = errno;
    } else if (got == 0) {
      eof_ = true;
    } else {
      end_ += static_cast<std::size_t>(got);
    }
  }
}

}  // namespace corvelanth::cli
