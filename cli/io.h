// Buffered output and line input on file descriptors, for the corvelanth
// program: results go out in large writes, input comes in large reads.
#ifndef CORVELANTH_CLI_IO_H_
#define CORVELANTH_CLI_IO_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace corvelanth::cli {

// Writes all of `data` to `fd`, retrying after interruptions and partial
// writes. False on a write error (errno tells which).
bool WriteAll(int fd, std::string_view data) noexcept;

// Output collected in memory and written in large pieces.
class OutputBuffer {
 public:
  // Appended text is written once more than `threshold` bytes are waiting.
  explicit OutputBuffer(int fd, std::size_t threshold = std::size_t{1} << 20);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view text);
  void Append(char c) { pending_.push_back(c); }
  // Writes what is waiting. False once any write has failed; later output is
  // then dropped.
  bool Flush() noexcept;
  bool Failed() const noexcept { return failed_; }
  // The errno of the failed write.
  int Error() const noexcept { return error_; }

 private:
  int fd_;
  std::size_t threshold_;
  std::string pending_;
  bool failed_ = false;
  int error_ = 0;
};

// Reads `fd` line by line in large chunks.
class LineReader {
 public:
  // `before_wait` runs before each read of `fd` (that is, whenever every line
  // read so far has been handed out), so that answers to those lines can be
  // written before the program waits for more input.
  using Hook = void (*)(void* context);
  LineReader(int fd, Hook before_wait, void* context);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, without its "\n"; a last line without "\n" counts. The
  // view stays valid until the next call. False at the end of the input or
  // after a read error.
  bool Next(std::string_view& line);
  bool Failed() const noexcept { return failed_; }
  // The errno of the failed read.
  int Error() const noexcept { return error_; }

  // Reading a terminal, where a signal cancels the wait and input may go on
  // after an end (Ctrl-D): `interrupted` is asked before each read and after
  // each read that a signal broke off. When it holds, Next drops what was
  // read but not handed out and returns false with Interrupted() true. An
  // end of input or a read error ends that call only: the next one reads
  // again.
  using Check = bool (*)();
  void ReadTerminal(Check interrupted) noexcept { interrupted_ = interrupted; }
  // Whether the last Next stopped for `interrupted`.
  bool Interrupted() const noexcept { return cancelled_; }

 private:
  int fd_;
  Hook before_wait_;
  void* context_;
  // Makes room for at least kReadChunk / 2 more bytes after end_.
  void Grow();

  std::unique_ptr<char[]> buffer_;  // not cleared: bytes from end_ on are unread
  std::size_t size_;
  std::size_t begin_ = 0;    // first byte not yet handed out
  std::size_t end_ = 0;      // one past the last byte read
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no "\n"
  bool eof_ = false;
  bool failed_ = false;
  int error_ = 0;
  Check interrupted_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_IO_H_
