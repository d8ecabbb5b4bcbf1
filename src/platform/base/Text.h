#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeplara {

// Text from files, scripts and the command line may hold any bytes. These make it safe to
// write out: into JSON (which needs valid UTF-8), the log and the terminal.

// `text` with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// `text` made valid UTF-8, with control characters (newlines included) written as \n, \t or
// \xNN and cut to at most `maxBytes` bytes (on a character boundary, then "..." added), so
// one quoted name can never flood or forge a line of the log.
std::string printableText(std::string_view text, std::size_t maxBytes = 80);

// A file's path as a message shows it: escaped like printableText, and when longer than
// `maxBytes`, its start and its end (where the file's own name stands) around "...".
std::string printablePath(std::string_view path, std::size_t maxBytes = 240);

}  // namespace zeplara
