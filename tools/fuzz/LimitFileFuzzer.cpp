// Reads arbitrary bytes as a limit file: its limit set is read or refused, never past the
// file or the set's bounds.
#include "q5xlib/AnalyserOperations.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0; // an empty buffer: nothing to read
    q5x::LimitSet set;
    const Q5xErrorCode result = q5x::ReadLimitSet(file, set);
    std::fclose(file);
    if (result == Q5X_OK && (set.data.size() > 2000 || set.name.size() > 11))
        std::abort();
    return 0;
}
