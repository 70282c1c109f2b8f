/*
 * Opens the settings for one user; the caller owns the object, whose keys are then relative to the
 * group.
 */
#include "platform/SettingsStore.h"

namespace platform {

std::unique_ptr<QSettings> OpenSettings(const QString& group)
{
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QString::fromLatin1(SettingsOrganisation), QString::fromLatin1(SettingsApplication));
    if (!group.isEmpty())
        settings->beginGroup(group);
    return settings;
}

} // namespace platform
