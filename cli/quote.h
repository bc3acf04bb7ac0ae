// Text from the input as the diagnostics of the corvelanth program show it:
// quoted, with control bytes and ill-formed UTF-8 escaped, and cut short.
#ifndef CORVELANTH_CLI_QUOTE_H_
#define CORVELANTH_CLI_QUOTE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace corvelanth::cli {

// How many bytes of a text a diagnostic shows.
inline constexpr std::size_t kShownBytes = 40;

// `text` between single quotes for a message on a terminal. Well-formed
// UTF-8 and printable ASCII stand as they are; a C0 or C1 control character,
// DEL and every byte that is not part of a well-formed UTF-8 sequence become
// \xHH (\t, \n and \r their usual escapes). A text over kShownBytes bytes
// shows its first ones (never half a character), "...", and its length:
// 'abcd...' (123456 bytes).
std::string Quoted(std::string_view text);

// A text known to hold printable ASCII only (the number an operand was read
// as), cut as Quoted cuts, without quotes: 1234... (123456 characters).
std::string Shortened(std::string_view text);

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_QUOTE_H_
