#include "app/SaveLedger.h"

#include "logfile/ScratchLedger.h"
#include "platform/StateFolder.h"

#include <QFile>

std::filesystem::path SaveLedgerFolder()
{
    return QFile::encodeName(platform::StateFolder::Path() + QStringLiteral("saves")).toStdString();
}

void KeepSaveLedger()
{
    const std::filesystem::path saves = SaveLedgerFolder();
    logfile::RemoveAbandonedScratchFiles(saves);
    // Without the folder saves go unlisted: a killed one then leaves its copy until the next
    // save to the same name.
    logfile::KeepScratchLedgerIn(platform::StateFolder::Make() ? saves : std::filesystem::path());
}
