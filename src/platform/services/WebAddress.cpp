/*
 * Decides whether a string is an http or https address by ruling out, in turn, a bad length,
 * blanks and control characters, other schemes and a missing host. The host is only checked for
 * being there, not for being well formed.
 */
#include "platform/services/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zeplara {
namespace {

// Longer than any address the game uses; a guard against pasted garbage.
constexpr size_t MAX_ADDRESS_LENGTH = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool isWebAddress(std::string_view address) {
    if (address.empty() || address.size() > MAX_ADDRESS_LENGTH) return false;
    const bool blankOrControl = std::any_of(address.begin(), address.end(), [](char c) {
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and pass
        // for control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    if (blankOrControl) return false;
    size_t hostStart = 0;
    if (startsWithNoCase(address, "https://")) {
        hostStart = 8;
    } else if (startsWithNoCase(address, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    const size_t hostEnd = address.find_first_of("/?#", hostStart);
    const std::string_view host = address.substr(hostStart, hostEnd == std::string_view::npos
                                                                ? std::string_view::npos
                                                                : hostEnd - hostStart);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

}  // namespace zeplara
