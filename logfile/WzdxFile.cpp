#include "logfile/WzdxFile.h"

#include "logfile/WzdxStore.h"
#include "model/QzConfiguration.h"

void InstallWzdxStore(qz::vector& records)
{
    if (!records.Store())
        records.InstallStore(std::make_unique<WzdxStore>());
}

StoreResult SaveWzdx(LogDocument& log, const std::filesystem::path& path)
{
    InstallWzdxStore(log.Records);
    qz::Configuration header = BuildWzdxHeader(log.Config);
    return log.Records.Save(path, header, log.Screens);
}

StoreResult LoadWzdx(LogDocument& log, const std::filesystem::path& path)
{
    InstallWzdxStore(log.Records);
    return log.Records.Load(path, log.Config, log.Screens);
}
