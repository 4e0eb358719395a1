// Text from files and the system as a message shows it: whole, with every
// byte that is no printable character spelled out as \xNN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The text with each byte that is no printable character as \xNN: a NUL or
// any other control byte, DEL, a C1 control and every byte of no
// well-formed UTF-8 character. Printable ASCII and the other UTF-8
// characters stay as they are. A text quoted this way holds nothing to
// quote, so quoting it again changes nothing. With a limit, the quote is
// cut with "..." where it would grow past that many bytes.
std::string quoteBytes(std::string_view text, std::size_t limit = std::string::npos);

// A message as it is shown: quoted as above but for its tabs and line
// breaks, which lay it out.
std::string printable(std::string_view text);

// Writes the line as it is shown (printable) and a line break on standard
// error: the channel of every line that tells a user of their files.
void tellOnStderr(std::string_view line);

} // namespace host
