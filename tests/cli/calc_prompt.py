#!/usr/bin/env python3
"""The calculator's prompt driven through a pseudo-terminal, as a person
would: values and errors, the up arrow recalling a line, Ctrl-C during a
long computation (the session goes on with its variables), Ctrl-C while
editing, and Ctrl-D ending the session with status 0 and the history kept
in ~/.corvelanth_history.

    calc_prompt.py PROGRAM [libedit|plain]

With "plain" (a build without libedit) the checks of the up arrow and of
the history file are left out.
"""
import os
import pty
import re
import select
import sys
import tempfile
import time

PROMPT = b"corvelanth> "


class Session:
    def __init__(self, program, home):
        env = dict(os.environ, HOME=home, TERM="xterm")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(program, [program], env)
        self.seen = b""

    def expect(self, pattern, timeout=20.0):
        """Reads until `pattern` (a regular expression on bytes) matches the
        output since the last match; returns the text up to the match."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.S)
        while True:
            found = regex.search(self.seen)
            if found:
                before = self.seen[: found.end()]
                self.seen = self.seen[found.end():]
                return before
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("timed out waiting for %r; got %r" % (pattern, self.seen))
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    raise AssertionError("end of output waiting for %r; got %r" % (pattern, self.seen))
                self.seen += data

    def send(self, data):
        os.write(self.fd, data)

    def line(self, text):
        """Types a line and returns what came back before the next prompt."""
        self.send(text.encode() + b"\r")
        return self.expect(re.escape(PROMPT)).decode(errors="replace")

    def wait(self, timeout=20.0, again=None):
        """Waits for the program to end, reading what it writes. With
        `again`, sends it once more every 2 s: a Ctrl-D typed while the
        terminal is still in line mode, before the line editor has taken it
        over, is lost as it would be for a person typing ahead."""
        deadline = time.monotonic() + timeout
        resend = time.monotonic() + 2
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return status
            try:
                ready, _, _ = select.select([self.fd], [], [], 0.1)
                if ready:
                    os.read(self.fd, 65536)
                if again is not None and time.monotonic() > resend:
                    self.send(again)
                    resend = time.monotonic() + 2
            except OSError:
                pass
        raise AssertionError("the program did not end")


failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(name)
        print("FAIL: %s %s" % (name, detail), file=sys.stderr)


def main():
    program = sys.argv[1]
    editing = len(sys.argv) < 3 or sys.argv[2] == "libedit"
    with tempfile.TemporaryDirectory() as home:
        s = Session(program, home)
        s.expect(re.escape(PROMPT))
        out = s.line("x = 2^10")
        check("assignment prints nothing",
              out.replace("x = 2^10", "").replace(PROMPT.decode(), "").strip() == "", repr(out))
        out = s.line("x + 1")
        check("value", "1025" in out, repr(out))
        if editing:
            # The up arrow brings back the line before, which runs again.
            s.send(b"\x1b[A")
            out = s.line("")
            check("up arrow recalls the last line", "x + 1" in out and "1025" in out, repr(out))
        else:
            s.line("")
        out = s.line("last + 1")
        check("last carries over from line to line", "1026" in out, repr(out))
        out = s.line("1/0")
        check("error once, with line and column", out.count("division by zero") == 1 and
              re.search(r"\b5:2: division by zero", out) is not None, repr(out))
        # Ctrl-C during a long computation: back at the prompt, the line's
        # changes dropped, the earlier variables kept. (40 million digits
        # take over a second even on all the processors.)
        # A Ctrl-C typed before the editor has given the terminal back is a
        # byte of input, not a signal: wait for the line's echo first.
        s.send(b"scale = 40000000; y = sqrt(2); x = 0\r")
        s.expect(re.escape(b"x = 0") + rb"\r?\n")
        time.sleep(0.5)
        started = time.monotonic()
        s.send(b"\x03")
        out = s.expect(re.escape(PROMPT), timeout=10).decode(errors="replace")
        check("Ctrl-C stops the computation", "interrupted" in out, repr(out))
        check("Ctrl-C answers at once", time.monotonic() - started < 5)
        out = s.line("x; scale")
        check("session kept after Ctrl-C", re.search(r"1024\r?\n20\r?\n", out) is not None, repr(out))
        out = s.line("y")
        check("the interrupted assignment was not made", "unknown variable 'y'" in out, repr(out))
        # Ctrl-C while editing drops the line.
        s.send(b"123456")
        s.send(b"\x03")
        s.expect(re.escape(PROMPT))
        out = s.line("7*6")
        check("Ctrl-C drops the edited line", "42" in out and "123456" not in out.replace("7*6", ""),
              repr(out))
        if not editing:
            # Ctrl-D after some text hands the text over without a newline;
            # a second one ends it as a line, and the prompt goes on.
            s.send(b"2+3\x04")
            time.sleep(0.3)
            s.send(b"\x04")
            out = s.expect(re.escape(PROMPT)).decode(errors="replace")
            check("Ctrl-D ends a line typed so far", re.search(r"5\r?\n", out) is not None, repr(out))
            out = s.line("last * 2")
            check("the prompt goes on after it", "10" in out, repr(out))
        # Ctrl-D at an empty line ends the session with status 0, errors or not.
        time.sleep(0.3)  # the line editor takes the terminal over just after the prompt
        s.send(b"\x04")
        status = s.wait(again=b"\x04")
        check("Ctrl-D ends with status 0", os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
              str(status))
        if editing:
            history_path = os.path.join(home, ".corvelanth_history")
            history = open(history_path, errors="replace").read() if os.path.exists(history_path) else ""
            history = history.replace("\\040", " ")  # libedit writes spaces as \040
            check("history kept", "x + 1" in history and "7*6" in history, repr(history))
            check("history private", os.stat(history_path).st_mode & 0o077 == 0)

        # A new session; with libedit it reads the history, and the up arrow
        # brings back the last line of the previous session.
        s = Session(program, home)
        s.expect(re.escape(PROMPT))
        if editing:
            s.send(b"\x1b[A")
            out = s.line("")
            check("history across sessions", "42" in out, repr(out))
        s.send(b"quit\r")
        status = s.wait()
        check("quit ends with status 0", os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0)

    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("all checks passed")


main()
