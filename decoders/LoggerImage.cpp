/*
 * Gives bounds-checked access to the memory image of a 6280 logger. ReadLoggerDirectory comes
 * first: its offsets and counts are what LoggerSection and LoggerRecords turn into cursors.
 * LoggerSection refuses a section that does not fit by throwing, while LoggerRecords first cuts
 * the count down to the whole records present and reports the remainder. The size tables by mode
 * tie the layout of the download to the way the records are read back.
 */
#include "decoders/LoggerImage.h"

#include "model/DateTime.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>

namespace decoders {

namespace {

// Index = application mode; -1: no record layout.
constexpr std::array<std::int32_t, 17> kRecordSizeByMode { 64, 52, 40, 22, 22, 22, -1, 484, 354,
    224, -1, 296, 210, 124, -1, -1, 0 };

// The records text stands after the switch, so it also serves a value outside the enumeration and
// the function returns a text on every path.
const char* PastTheEndText(LoggerSectionName section)
{
    switch (section) {
    case LoggerSectionName::Thumbnails:
        return texts::Catalogue(
            N_("The instrument memory is damaged: thumbnails past the end of the image"));
    case LoggerSectionName::Screens:
        return texts::Catalogue(
            N_("The instrument memory is damaged: screens past the end of the image"));
    case LoggerSectionName::SettingsBlock:
        return texts::Catalogue(
            N_("The instrument memory is damaged: settings block past the end of the image"));
    case LoggerSectionName::Records:
        break;
    }
    return texts::Catalogue(
        N_("The instrument memory is damaged: records past the end of the image"));
}

} // namespace

std::optional<std::uint32_t> LoggerRecordSize(int mode)
{
    // The range test must come first, as it guards the index. Mode 6 gives nothing, whereas mode
    // 16 gives a valid size of 0, so callers must tell the two apart.
    if (mode < 0 || mode >= static_cast<int>(kRecordSizeByMode.size()) ||
        kRecordSizeByMode[mode] < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(kRecordSizeByMode[mode]);
}

std::uint32_t LoggerCurvePieceSize(int mode)
{
    switch (mode) {
    case 4:
        return 12;
    case 5:
        return 8;
    default:
        return 16;
    }
}

std::optional<LoggerDirectory> ReadLoggerDirectory(LoggerImage image)
{
    if (image.size() < kLoggerDirectoryUsedBytes)
        return std::nullopt;
    // The cursor ends with the directory, or with the image if that is shorter, so remaining()
    // below counts directory bytes only.
    logfile::BinaryCursor c(image.data(), std::min(image.size(), kLoggerDirectoryBytes));
    LoggerDirectory d;
    d.magic = c.read<std::uint16_t>();
    d.version = c.read<std::uint16_t>();
    if (d.magic != ImageMagic || d.version != ImageVersion)
        return std::nullopt;
    d.thumbnailCount = c.read<std::uint16_t>();
    d.thumbnailOffset = c.u32();
    d.screenCount = c.read<std::uint16_t>();
    d.screenOffset = c.u32();
    d.mode = c.read<std::uint16_t>();
    d.settingsOffset = c.u32();
    d.recordCount = c.u32();
    d.recordsOffset = c.u32();
    d.curveCount = c.u32();
    d.curvesOffset = c.u32();
    // The fields so far take 38 bytes. An image of 42 bytes therefore still yields reserved1 but
    // leaves reserved2 at 0.
    if (c.remaining() >= 4)
        d.reserved1 = c.u32();
    if (c.remaining() >= 4)
        d.reserved2 = c.u32();
    return d;
}

LoggerTime ReadLoggerTime(logfile::BinaryCursor& cursor)
{
    LoggerTime t;
    t.year = cursor.u8();
    t.month = cursor.u8();
    t.day = cursor.u8();
    t.hour = cursor.u8();
    t.minute = cursor.u8();
    t.second = cursor.u8();
    // Six bytes are used of the eight a stamp occupies; the skip leaves the cursor on the field
    // after it.
    cursor.skip(2);
    return t;
}

std::optional<double> LoggerDateTime(const LoggerTime& time, int milliseconds)
{
    DateTimeParts parts;
    parts.year = 2000 + time.year;
    parts.month = time.month;
    parts.day = time.day;
    parts.hour = time.hour;
    parts.minute = time.minute;
    parts.second = time.second;
    parts.millisecond = milliseconds;
    return EncodeDateTime(parts);
}

// With 1000 bytes, offset 900 and items of 22 bytes, 100 / 22 leaves room for 4: a count of 4
// passes and 5 throws. The cursor points into the image, which must outlive it.
logfile::BinaryCursor LoggerSection(LoggerImage image, std::uint64_t offset, std::uint64_t count,
    std::uint64_t itemBytes, LoggerSectionName section)
{
    const std::uint64_t size = image.size();
    if (count == 0) // an empty section is never read, wherever it points
        return logfile::BinaryCursor(image.data(), 0);
    // Compared by division, so no count times item size can wrap around.
    if (offset > size || (itemBytes != 0 && count > (size - offset) / itemBytes))
        throw LoggerImageError(PastTheEndText(section));
    return logfile::BinaryCursor(
        image.data() + offset, static_cast<std::size_t>(count * itemBytes));
}

bool LoggerRecordsSection::NeverReceived(std::string_view record) const
{
    return readAsLaidOut && LeftZero(record);
}

bool LeftZero(std::string_view bytes)
{
    // Empty input counts as zero too, since all_of holds for an empty range.
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == 0; });
}

LoggerRecordsSection LoggerRecords(
    LoggerImage image, const LoggerDirectory& directory, std::uint32_t recordBytes)
{
    const std::uint64_t size = image.size();
    const std::uint64_t offset = directory.recordsOffset;
    std::uint32_t whole = directory.recordCount;
    // Where LoggerSection would throw, a listing that runs past the end is shortened: 5 records
    // listed with room for 4 give a count of 4 and 1 left out. An offset beyond the image gives 0,
    // which LoggerSection accepts as an empty section. A record size of 0 skips this, as it would
    // divide by zero.
    if (recordBytes != 0 && whole != 0)
        whole = offset > size ? 0
                              : static_cast<std::uint32_t>(
                                    std::min<std::uint64_t>(whole, (size - offset) / recordBytes));
    // A directory mode without a layout has no size, which compares unequal to any number, so
    // readAsLaidOut is then false.
    return { LoggerSection(image, offset, whole, recordBytes, LoggerSectionName::Records), whole,
        directory.recordCount - whole, LoggerRecordSize(directory.mode) == recordBytes };
}

} // namespace decoders
