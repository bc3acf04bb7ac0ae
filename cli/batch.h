// The batch mode of the corvelanth program: "A OP B" lines from standard
// input, one answer line each, all on one object.
#ifndef CORVELANTH_CLI_BATCH_H_
#define CORVELANTH_CLI_BATCH_H_

#include "cli/program.h"

namespace corvelanth::cli {

// Reads lines from `in_fd` and writes one line to `out_fd` for every line
// holding an operation: the result, "error N: DESCRIPTION" when the object
// records a failure, or "error: ..." for a malformed line (not three
// white-space separated fields, an unknown operation, or under --strict an
// operand that is not a plain decimal). Blank lines and lines whose first
// field starts with "#" give nothing. Failures, malformed lines, warnings and
// --time readings are also reported on `err_fd` with their line number.
// (A terminal gets the calculator's prompt instead: cli/calc/prompt.h.)
//
// Returns 2 if some line was malformed, else 1 if some line failed, else 3
// if some result was "E", else 0; 4 when reading or writing failed.
int RunBatch(int in_fd, int out_fd, int err_fd, const Settings& settings);

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_BATCH_H_
