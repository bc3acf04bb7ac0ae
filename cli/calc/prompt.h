// The calculator's interactive prompt on a terminal.
#ifndef CORVELANTH_CLI_CALC_PROMPT_H_
#define CORVELANTH_CLI_CALC_PROMPT_H_

namespace corvelanth::cli::calc {

// Reads lines at the prompt "corvelanth> " (on standard error) until
// Ctrl-D or `quit`, running each on one session: values go to standard
// output, errors ("LINE:COLUMN: MESSAGE", LINE counting the lines entered)
// to standard error. Lines are edited and kept in ~/.corvelanth_history
// when the program was built with libedit.
//
// Each line runs in a child process made by fork(), which sends the
// session's changes back to the prompt as text (Session::Journal): Ctrl-C
// during a long computation ends the child and leaves the session as it was
// before the line ("interrupted" is printed). Ctrl-C while editing drops
// the line. Errors do not change the exit status: 0, or 4 when standard
// output cannot be written.
int RunPrompt(bool time);

}  // namespace corvelanth::cli::calc

#endif  // CORVELANTH_CLI_CALC_PROMPT_H_
