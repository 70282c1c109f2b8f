/*
 * Reads and writes the caller's colour table through one group of a QSettings, with the slot
 * catalogue deciding which slots take part and under what names. Nothing is kept here between the
 * two calls.
 */
#include "prefs/ColorTable.h"

#include "platform/SettingsStore.h"

#include <QSettings>

namespace prefs {

namespace {

QString valueKey(int slot)
{
    const std::string_view name = colorSlot(slot).valueName;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

const char* ColorValueName(int slot)
{
    const std::string_view name = colorSlot(slot).valueName;
    return name.empty() ? "" : name.data();
}

void LoadColorTable(ColorTableSpan table, QSettings& settings)
{
    settings.beginGroup(QString::fromLatin1(platform::ColorGroup));
    for (int slot = 0; slot < kColorSlotCount; ++slot) {
        if (colorSlot(slot).valueName.empty())
            continue;
        Bgr& entry = table[std::size_t(slot)];
        entry = StartColor(slot, entry);
        bool ok = false;
        // A missing value, or text that is no number, leaves ok false and the start colour set
        // above stays. 4294967296 parses, but is one past 32 bits and is ignored too.
        const qulonglong stored = settings.value(valueKey(slot)).toULongLong(&ok);
        if (ok && stored <= 0xFFFFFFFFull)
            entry = Bgr(stored);
    }
    settings.endGroup();
}

void SaveColorTable(ConstColorTableSpan table, QSettings& settings)
{
    settings.beginGroup(QString::fromLatin1(platform::ColorGroup));
    for (int slot = 0; slot < kColorSlotCount; ++slot)
        if (colorSlot(slot).saved)
            settings.setValue(valueKey(slot), qulonglong(table[std::size_t(slot)]));
    settings.endGroup();
}

} // namespace prefs
