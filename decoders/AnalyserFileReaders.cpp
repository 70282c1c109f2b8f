/*
 * Holds the program's single shared set of reader callbacks, created on first use.
 */
#include "decoders/AnalyserFileReaders.h"

namespace decoders {

AnalyserFileReaders& AnalyserFileReaders::installed()
{
    static AnalyserFileReaders readers;
    return readers;
}

} // namespace decoders
