/*
 * Makes arbitrary bytes fit for output by walking them one UTF-8 sequence at a time.
 * sequenceLength judges each position; validUtf8 and printableText copy what it accepts and put a
 * replacement character for each byte it refuses, and printablePath builds on printableText to
 * shorten long paths in the middle.
 */
#include "platform/base/Text.h"

namespace zeplara {
namespace {

constexpr const char* REPLACEMENT = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the byte there starts none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `at` must lie inside the text; the callers' loops see to that.
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // These bounds hold for the second byte alone, where overlong forms, surrogates and too large
    // values show; later bytes take the full 0x80 to 0xBF. So E0 80 80 is refused, as 0x80 is
    // below 0xA0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // in bounds.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max) return 0;
    }
    return length;
}

}  // namespace

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            out += REPLACEMENT;
            // Moves on by one byte only, so a valid character right after a broken sequence
            // survives: E2 82 41 becomes two replacements and "A".
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string printableText(std::string_view text, std::size_t maxBytes) {
    static const char* const HEX = "0123456789abcdef";
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = sequenceLength(text, at);
        std::string piece;
        const auto c = static_cast<unsigned char>(text[at]);
        if (length == 0) {
            piece = REPLACEMENT;
            length = 1;
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            piece = std::string("\\x") + HEX[c >> 4] + HEX[c & 0xF];
        } else {
            piece = std::string(text.substr(at, length));
        }
        // Pieces go in whole or not at all, so neither an escape nor a character is split. The
        // dots come on top of the limit: "abc", a newline and "def" with a limit of 5 give
        // abc\n... in 8 bytes.
        if (out.size() + piece.size() > maxBytes) {
            out += "...";
            return out;
        }
        out += piece;
        at += length;
    }
    return out;
}

std::string printablePath(std::string_view path, std::size_t maxBytes) {
    const std::string whole = printableText(path, std::string::npos);
    if (whole.size() <= maxBytes) return whole;
    // Cut on character boundaries: a UTF-8 continuation byte never starts the kept end.
    const std::size_t headBytes = maxBytes / 3;
    // With a limit of 240 the start gets 80 bytes and the end 160. Skipping continuation bytes
    // moves the cut forward, so the end can only get shorter.
    std::size_t tailStart = whole.size() - (maxBytes - headBytes);
    while (tailStart < whole.size() && (static_cast<unsigned char>(whole[tailStart]) & 0xC0) == 0x80) ++tailStart;
    // Escaping the already escaped text changes nothing; this call cuts the start and adds the
    // dots between the two parts.
    return printableText(whole, headBytes) + whole.substr(tailStart);
}

}  // namespace zeplara
