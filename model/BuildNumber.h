#pragma once
#include <cstdint>

// The program's build number: written into every saved log as its program-version code and
// compared with the update document.
inline constexpr std::int32_t BuildNumber = 4600;
