/*
 * Takes an absolute address apart and refuses whatever does not fit a strict form, working on
 * views into the caller's text and copying out only accepted parts. parseWebAddress cuts at the
 * first colon, then where the authority ends, then at the port, and hands the host to isIpv6 or
 * isHostName and the remainder to isRest. The two yes-or-no questions at the end run that same
 * parse and then look only at the scheme.
 */
#include "platform/services/WebAddress.h"

#include <algorithm>
#include <vector>

namespace zeplara {
namespace {

// Longer than any address the game uses; a guard against pasted garbage.
constexpr size_t MAX_ADDRESS_LENGTH = 2048;
// The DNS limits for a whole name and for one label.
constexpr size_t MAX_HOST_LENGTH = 253;
constexpr size_t MAX_LABEL_LENGTH = 63;

// Spelled out for ASCII, so the locale has no say and bytes above 127 match nothing.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Empty text is not a number; callers rely on this before handing the text to std::stoi.
bool allDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Keeps empty parts, so "a..b" gives "a", "" and "b" and callers can refuse the gap; empty text
// gives one empty part. The parts point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool isIpv4(std::string_view text) {
    const auto parts = split(text, '.');
    if (parts.size() != 4) return false;
    return std::all_of(parts.begin(), parts.end(), [](std::string_view part) {
        // A leading zero is refused because some readers take it as octal: "010" could mean 8 or
        // 10. Three digits at most also keep std::stoi in range.
        if (!allDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        return std::stoi(std::string(part)) <= 255;
    });
}

// Eight groups of up to four hex digits, or fewer around one "::"; the last two may be an IPv4
// address. Zones ("%eth0") are refused: no browser takes them.
bool isIpv6(std::string_view text) {
    // The second search starts one character on, so overlapping pairs count too and ":::" is
    // refused.
    const size_t gap = text.find("::");
    if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos) return false;
    // Adds the groups of one side to `count`. An empty side is valid and adds none, as on the left
    // of "::1".
    const auto groupsOf = [](std::string_view side, int& count) {
        if (side.empty()) return true;
        const auto parts = split(side, ':');
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string_view part = parts[i];
            if (i + 1 == parts.size() && part.find('.') != std::string_view::npos) {
                if (!isIpv4(part)) return false;
                count += 2;
                continue;
            }
            if (part.empty() || part.size() > 4 || !std::all_of(part.begin(), part.end(), isHex)) return false;
            ++count;
        }
        return true;
    };
    int count = 0;
    if (gap == std::string_view::npos) return groupsOf(text, count) && count == 8;
    int after = 0;
    // An IPv4 tail belongs only at the very end, so only the right side may hold one.
    if (text.substr(0, gap).find('.') != std::string_view::npos) return false;
    // The gap must stand for at least one group, so "1:2:3:4::5:6:7:8" with its eight written
    // groups is refused.
    return groupsOf(text.substr(0, gap), count) && groupsOf(text.substr(gap + 2), after) && count + after <= 7;
}

// A DNS name of ASCII labels (an international one in its "xn--" form); all-digit labels only as
// an IPv4 address.
bool isHostName(std::string_view text) {
    if (text.empty() || text.size() > MAX_HOST_LENGTH) return false;
    const auto labels = split(text, '.');
    // Decided before the label rules, which would let "1.2.3" through as a name. A mixed name such
    // as "1.2.example" goes on to them.
    if (std::all_of(labels.begin(), labels.end(), allDigits)) return isIpv4(text);
    return std::all_of(labels.begin(), labels.end(), [](std::string_view label) {
        // The empty-label test also refuses a trailing dot, as in "example.com.".
        if (label.empty() || label.size() > MAX_LABEL_LENGTH || label.front() == '-' || label.back() == '-') return false;
        return std::all_of(label.begin(), label.end(), [](char c) { return isAlpha(c) || isDigit(c) || c == '-'; });
    });
}

// The characters a path, query or fragment may hold as they are; a '#' starts the fragment once.
bool isRest(std::string_view text) {
    static constexpr std::string_view PLAIN = "-._~!$&'()*+,;=:@/?";
    bool inFragment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isAlpha(c) || isDigit(c) || PLAIN.find(c) != std::string_view::npos) continue;
        if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end fails, while "%20" passes and
            // is skipped whole.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (c == '#' && !inFragment) {
            inFragment = true;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

std::optional<WebAddress> parseWebAddress(std::string_view address) {
    if (address.empty() || address.size() > MAX_ADDRESS_LENGTH) return std::nullopt;
    WebAddress parsed;
    const size_t colon = address.find(':');
    if (colon == 0 || colon == std::string_view::npos || !isAlpha(address[0])) return std::nullopt;
    for (const char c : address.substr(0, colon)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        parsed.scheme += lower(c);
    }
    // Once this holds, at least three characters follow the scheme, so the substr below cannot
    // start past the end.
    if (address.substr(colon + 1, 2) != "//") return std::nullopt;
    const std::string_view afterScheme = address.substr(colon + 3);
    const size_t authorityEnd = afterScheme.find_first_of("/?#");
    const std::string_view authority = afterScheme.substr(0, authorityEnd);
    const std::string_view rest = authorityEnd == std::string_view::npos ? std::string_view() : afterScheme.substr(authorityEnd);
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // The bracket is matched before any port is sought, since the address itself holds colons:
    // "[::1]:8080" gives "::1" and "8080".
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            hasPort = true;
            port = after.substr(1);
        }
        if (!isIpv6(host)) return std::nullopt;
    } else {
        // A user part fails on either side of this cut: "bank@evil" is no host name, and in
        // "user:pw@host" the port would be "pw@host".
        const size_t portColon = authority.find(':');
        if (portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
            hasPort = true;
        }
        if (!isHostName(host)) return std::nullopt;
    }
    if (hasPort) {
        // Five digits at most keep std::stoi in range. "host:" with nothing after the colon is
        // refused, while "00080" is read as 80.
        if (!allDigits(port) || port.size() > 5) return std::nullopt;
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) return std::nullopt;
        parsed.port = number;
    }
    if (!isRest(rest)) return std::nullopt;
    parsed.host = std::string(host);
    parsed.rest = std::string(rest);
    return parsed;
}

bool isWebAddress(std::string_view address) {
    const auto parsed = parseWebAddress(address);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https");
}

bool isStoreAddress(std::string_view address, std::string_view scheme) {
    if (scheme.empty()) return false;
    const auto parsed = parseWebAddress(address);
    if (!parsed || parsed->scheme.size() != scheme.size()) return false;
    // The lengths are known to match, so the walk stays inside both. Only the caller's scheme
    // needs lowering; the parsed one already is.
    return std::equal(scheme.begin(), scheme.end(), parsed->scheme.begin(), [](char a, char b) { return lower(a) == b; });
}

}  // namespace zeplara
