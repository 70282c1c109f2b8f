/*
 * Fills two slots of the shared reader registry with lambdas, so code that holds the registry can
 * decode a log store or load screens into the log document it passes in.
 */
#include "app/LogStoreDecoders.h"

#include "decoders/AnalyserFileReaders.h"
#include "decoders/LogStoreReader.h"
#include "model/LogDocument.h"

void InstallLogStoreDecoders()
{
    decoders::AnalyserFileReaders& readers = decoders::AnalyserFileReaders::installed();
    readers.readLogStore = [](const std::filesystem::path& path, LogDocument& log) {
        // Whatever model and firmware the caller has put in the log beforehand go along as the
        // identity.
        const decoders::LogStoreIdentity identity { log.Config.model, log.Config.firmware };
        const auto result = decoders::ReadLogStoreFile(path, log, identity);
        return decoders::DecodeResult { static_cast<bool>(result), result.error, result.notice };
    };
    readers.loadScreenBitmap = [](const std::filesystem::path& path, LogDocument& log) {
        decoders::LoadScreenBitmap(path, log.Screens);
    };
}
