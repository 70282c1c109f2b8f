#pragma once
// 8-bit texts in log files and from instruments are Windows-1252; everything inside the
// program is UTF-8. These convert at that boundary.
#include <string>
#include <string_view>

namespace platform {

std::string windows1252ToUtf8(std::string_view bytes);

// Characters with no Windows-1252 byte become `replacement`.
std::string utf8ToWindows1252(std::string_view utf8, char replacement = '?');

} // namespace platform
