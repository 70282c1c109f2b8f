#include "app/LogStoreDecoders.h"

#include "app/LogOpeningDecoders.h"
#include "app/Utilities.h"
#include "decoders/LogStoreReader.h"
#include "model/LogDocument.h"

#include <QFile>

void InstallLogStoreDecoders()
{
    LogOpeningDecoders& decoders = LogOpeningDecoders::installed();
    decoders.readLogStore = [](const QString& path, LogDocument& log) {
        const decoders::LogStoreIdentity identity { log.Config.model, log.Config.firmware };
        const auto result =
            decoders::ReadLogStoreFile(QFile::encodeName(path).toStdString(), log, identity);
        if (!result && !result.error.empty())
            ShowMessageBox(QString::fromStdString(result.error), QStringLiteral("Error"),
                QMessageBox::Critical);
        return static_cast<bool>(result);
    };
    decoders.loadScreenBitmap = [](const QString& path, LogDocument& log) {
        decoders::LoadScreenBitmap(QFile::encodeName(path).toStdString(), log.Screens);
    };
}
