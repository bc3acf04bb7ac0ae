// The calculator's interactive prompt.
#include "cli/calc/prompt.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "cli/calc/runner.h"
#include "cli/calc/session.h"
#include "cli/io.h"
#include "cli/program.h"

#if CORVELANTH_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace corvelanth::cli::calc {
namespace {

constexpr const char* kPrompt = "corvelanth> ";

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

// SIGINT sets g_interrupted and interrupts the system call under way (no
// SA_RESTART), so that reads of the terminal and of a child's pipe return.
void CatchInterrupts() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

// What reading a line gave.
enum class Got { kLine, kCancelled, kEnd };

#if CORVELANTH_HAVE_LIBEDIT

// libedit's reads of the terminal, one byte at a time: a Ctrl-C while
// editing ends the read as an end of input, which Read() tells from Ctrl-D
// by g_interrupted.
extern "C" int GetTerminalChar(FILE*) {
  for (;;) {
    if (g_interrupted) return EOF;  // a Ctrl-C that came before the read
    unsigned char c;
    ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got == 1) return c;
    if (got < 0 && errno == EINTR && !g_interrupted) continue;
    return EOF;
  }
}

// Line editing and history by libedit's readline interface.
class LineSource {
 public:
  LineSource() {
    rl_catch_signals = 0;
    rl_getc_function = GetTerminalChar;
    rl_outstream = stderr;
    using_history();
    stifle_history(1000);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
      history_path_ = std::string(home) + "/.corvelanth_history";
      read_history(history_path_.c_str());
    }
  }

  Got Read(std::string& line) {
    char* text = readline(kPrompt);
    if (g_interrupted) {
      std::free(text);
      return Got::kCancelled;
    }
    if (text == nullptr) return Got::kEnd;
    line = text;
    std::free(text);
    if (line.find_first_not_of(" \t\r") != std::string::npos) {
      add_history(line.c_str());
      // Private to the user, as a shell's history is.
      if (!history_path_.empty() && write_history(history_path_.c_str()) == 0) {
        ::chmod(history_path_.c_str(), S_IRUSR | S_IWUSR);
      }
    }
    return Got::kLine;
  }

 private:
  std::string history_path_;
};

#else

// Plain line reading: the prompt on standard error, the line from the
// terminal as its line discipline edits it. A Ctrl-C drops the line and
// what was typed after it.
class LineSource {
 public:
  LineSource() {
    reader_.ReadTerminal([] { return g_interrupted != 0; });
  }

  Got Read(std::string& line) {
    WriteAll(STDERR_FILENO, kPrompt);
    std::string_view text;
    if (reader_.Next(text)) {
      line = text;
      return Got::kLine;
    }
    return reader_.Interrupted() ? Got::kCancelled : Got::kEnd;
  }

 private:
  LineReader reader_{STDIN_FILENO, nullptr, nullptr};
};

#endif

// Exit codes of a child that ran a line.
constexpr int kChildGoOn = 0;
constexpr int kChildQuit = 1;
constexpr int kChildOutputFailed = 4;

// Runs `line` on `session` here, writing the values and errors itself.
int RunHere(Session& session, long number, const std::string& line, bool time) {
  OutputBuffer out(STDOUT_FILENO);
  Runner runner(session, out, STDERR_FILENO, time);
  Session::Flow flow = runner.Line("", number, line);
  if (!out.Flush()) return kChildOutputFailed;
  return flow == Session::Flow::kQuit ? kChildQuit : kChildGoOn;
}

// Runs `line` in a child process and takes back the session's changes;
// the session is left as it was when the child is interrupted or fails.
// Returns the child's exit code (kChildGoOn when it did not finish).
int RunInChild(Session& session, long number, const std::string& line, bool time) {
  int channel[2];
  if (::pipe(channel) != 0) return RunHere(session, number, line, time);
  pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return RunHere(session, number, line, time);
  }
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::close(channel[0]);
    int code = kChildGoOn;
    try {
      session.Journal();  // forget what the parent had assigned: only this line's changes go back
      code = RunHere(session, number, line, time);
      if (!WriteAll(channel[1], session.Journal())) code = kChildOutputFailed;
    } catch (const std::bad_alloc&) {
      // Nothing of the line is sent back: the session stays as it was.
      Report(STDERR_FILENO, "out of memory");
    }
    ::_exit(code);
  }
  ::close(channel[1]);
  std::string journal;
  bool killed = false;
  for (;;) {
    // A Ctrl-C that came before the child was made, or between two reads,
    // is seen here; one during a read interrupts it.
    if (g_interrupted && !killed) {
      ::kill(child, SIGKILL);
      killed = true;
    }
    char buffer[1 << 16];
    ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    if (got > 0) {
      journal.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  g_interrupted = 0;
  // A child that finished before the kill reached it counts as finished.
  if (WIFSIGNALED(status) &&
      (WTERMSIG(status) == SIGINT || (killed && WTERMSIG(status) == SIGKILL))) {
    WriteAll(STDERR_FILENO, "\ninterrupted\n");
    return kChildGoOn;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) return kChildOutputFailed;
  if (WIFSIGNALED(status)) {
    Report(STDERR_FILENO, "the computation ended by signal " + std::to_string(WTERMSIG(status)) +
                              " (" + strsignal(WTERMSIG(status)) + ")");
    return kChildGoOn;
  }
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : kChildGoOn;
  if (!session.Replay(journal)) Report(STDERR_FILENO, "the line's assignments were lost");
  return code;
}

}  // namespace

int RunPrompt(bool time) {
  CatchInterrupts();
  Session session;
  LineSource source;
  long number = 0;
  std::string line;
  for (;;) {
    Got got = source.Read(line);
    if (got == Got::kEnd) break;
    if (got == Got::kCancelled) {
      g_interrupted = 0;
      WriteAll(STDERR_FILENO, "\n");
      continue;
    }
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    int code = RunInChild(session, number, line, time);
    if (code == kChildOutputFailed) {
      Report(STDERR_FILENO, "cannot write standard output");
      return kExitIoError;
    }
    if (code == kChildQuit) return kExitResult;
  }
  WriteAll(STDERR_FILENO, "\n");
  return kExitResult;
}

}  // namespace corvelanth::cli::calc
