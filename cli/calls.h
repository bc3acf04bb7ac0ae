// The --calls mode of the corvelanth program.
#ifndef CORVELANTH_CLI_CALLS_H_
#define CORVELANTH_CLI_CALLS_H_

#include <ostream>

namespace corvelanth::cli {

// Reads member calls from `in_fd`, one a line, runs them on one object and
// writes what each returns, one value a line. Returns the exit status: 0;
// 2 after an unknown member, 4 when the input cannot be read (each reported
// on `err`). Running out of memory throws std::bad_alloc.
int RunCalls(int in_fd, std::ostream& out, std::ostream& err);

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_CALLS_H_
