// The --calls mode of the corvelanth program.
#ifndef CORVELANTH_CLI_CALLS_H_
#define CORVELANTH_CLI_CALLS_H_

#include <istream>
#include <ostream>

namespace corvelanth::cli {

// Reads member calls from `in`, one a line, runs them on one object and
// writes what each returns, one value a line. Returns the exit status: 0, or
// 2 after an unknown member (reported on `err`).
int RunCalls(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_CALLS_H_
