// Feeds arbitrary bytes to the wzd reader: it must refuse or read them, never crash, overrun
// or allocate without bound.
#include "logfile/WzdReader.h"
#include "model/LogDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LogDocument log;
    logfile::LoadWzdImage(data, size, log);
    return 0;
}
