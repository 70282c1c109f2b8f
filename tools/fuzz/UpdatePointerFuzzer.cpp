// Reads arbitrary bytes as an update-pointer document, as the program does with what the
// network brings: it is read or refused, never past its end.
#include "app/UpdatePointer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool fallback : { false, true })
        (void)ReadUpdatePointer(document, fallback);
    return 0;
}
