// Feeds arbitrary bytes to the log-store reader: it must read or refuse them, never crash,
// overrun or index a record with an unchecked id, index or count.
#include "decoders/LogStoreReader.h"
#include "model/LogDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LogDocument log;
    const auto result = decoders::ReadLogStoreImage(data, size, log, { "Q57", "3.04" });
    // A file read to its end closes with the identity record.
    if (result && (log.Records.IsEmpty() || log.Records.Last()->kindTag != 'l'))
        std::abort();
    return 0;
}
