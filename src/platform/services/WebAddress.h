#pragma once

#include <string_view>

namespace zeplara {

// True for an absolute http:// or https:// address with a host and no blanks or control
// characters: the only kind of address the game hands to a browser or posts to.
bool isWebAddress(std::string_view address);

}  // namespace zeplara
