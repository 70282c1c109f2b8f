#pragma once
#include <cstdint>
#include <functional>

namespace logfile {

// Told now and then how far a read is (entries or bytes of the file); false stops the read.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

} // namespace logfile
