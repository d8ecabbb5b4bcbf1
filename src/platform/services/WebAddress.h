#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeplara {

// An absolute "scheme://host[:port][/path][?query][#fragment]" address taken apart. Only what a
// browser or a store app reads the same way as the game passes: a scheme, a host that is a DNS
// name of ASCII labels, an IPv4 address or a bracketed IPv6 one, a port from 1 to 65535, and a
// rest of the characters an address may hold (anything else percent-encoded). No user part
// ("https://bank@evil"), no blanks, no control characters, nothing past 2048 bytes.
struct WebAddress {
    std::string scheme;  // lower case
    std::string host;    // as written, an IPv6 address without its brackets
    int port = 0;        // 0 when none is given
    std::string rest;    // the path, query and fragment, as written
};

std::optional<WebAddress> parseWebAddress(std::string_view address);

// True for an absolute http:// or https:// address with a host: the only kind of address the
// game hands to a browser or posts to.
bool isWebAddress(std::string_view address);

// True for an address of the store app's own `scheme` ("market://details?id=..."), parsed the
// same way; false whenever `scheme` is empty.
bool isStoreAddress(std::string_view address, std::string_view scheme);

}  // namespace zeplara
