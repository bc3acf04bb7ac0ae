// Buffered output and line input on file descriptors.
#include "cli/io.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace corvelanth::cli {
namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;

// A buffer of many megabytes is filled once, 4 KiB page fault by page
// fault: the whole 2 MiB pages inside it are advised to the kernel as huge
// pages (taken where transparent huge pages are in "madvise" or "always"
// mode), so that a fault maps 2 MiB. Below kHugeBufferBytes nothing is done.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
constexpr std::size_t kHugeBufferBytes = std::size_t{4} << 20;

void AdviseHugePages(char* p, std::size_t size) noexcept {
#if defined(MADV_HUGEPAGE)
  if (size < kHugeBufferBytes) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePageBytes - 1);
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)size;
#endif
}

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

// A text longer than the threshold goes out as it stands, after what is
// waiting, rather than through a copy.
void OutputBuffer::Append(std::string_view text) {
  if (text.size() > threshold_) {
    if (!Flush()) return;
    if (!WriteAll(fd_, text)) {
      failed_ = true;
      error_ = errno;
    }
    return;
  }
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
    : fd_(fd),
      before_wait_(before_wait),
      context_(context),
      buffer_(new char[kReadChunk]),
      size_(kReadChunk) {}

// The buffer at least doubles; for a regular file it grows at once to hold
// the rest of the file when that is at most four times its size, and to
// four times its size when the rest is larger, so that a long line is
// copied fewer times (the buffer is never more than four times the longest
// line or the file).
void LineReader::Grow() {
  std::size_t size = size_ * 2;
  struct stat status;
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at >= 0 && status.st_size > at) {
      const auto rest = static_cast<std::uint64_t>(status.st_size - at);
      const std::size_t most = size_ * 4;
      const std::size_t whole =
          rest < most ? end_ + static_cast<std::size_t>(rest) + kReadChunk : most;
      size = std::max(size, std::min(whole, most));
    }
  }
  std::unique_ptr<char[]> bigger(new char[size]);
  AdviseHugePages(bigger.get(), size);
  std::memcpy(bigger.get(), buffer_.get(), end_);
  buffer_ = std::move(bigger);
  size_ = size;
}

// Hands out the bytes up to the next "\n" in the buffer. When there is none,
// moves the unfinished line to the front (or grows the buffer when the line
// fills it) and reads more, running the hook first; a terminal's reader
// asks `interrupted_` before each read and forgets an end once it is told.
bool LineReader::Next(std::string_view& line) {
  cancelled_ = false;
  for (;;) {
    assert(begin_ + scanned_ <= end_);
    const char* from = buffer_.get() + begin_ + scanned_;
    const void* newline = std::memchr(from, '\n', end_ - begin_ - scanned_);
    if (newline != nullptr) {
      std::size_t stop =
          static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_.get());
      line = std::string_view(buffer_.get() + begin_, stop - begin_);
      begin_ = stop + 1;
      scanned_ = 0;
      return true;
    }
    scanned_ = end_ - begin_;
    if (eof_ || failed_) {
      const bool rest = begin_ != end_;
      if (rest) line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = end_;
      scanned_ = 0;
      if (interrupted_ != nullptr) eof_ = failed_ = false;
      return rest;
    }
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (size_ - end_ < kReadChunk / 2) Grow();
    if (before_wait_ != nullptr) before_wait_(context_);
    ssize_t got;
    for (;;) {
      if (interrupted_ != nullptr && interrupted_()) {
        begin_ = end_ = scanned_ = 0;
        cancelled_ = true;
        return false;
      }
      got = ::read(fd_, buffer_.get() + end_, size_ - end_);
      if (got >= 0 || errno != EINTR) break;
    }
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
