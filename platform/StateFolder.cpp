#include "platform/StateFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString StateFolder::Path()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The specification asks for an absolute path and has relative ones ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) +
            QStringLiteral("/.local/state");
    return base + QStringLiteral("/DREXO/Lumarix Classic/");
}

bool StateFolder::Make()
{
    return QDir().mkpath(Path());
}

} // namespace platform
