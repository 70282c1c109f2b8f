#pragma once
// The memory image a 6280 logger download assembles: the directory at its start, the layout
// of its sections and the time stamp shared by its records. Every section is reached through
// a cursor that is checked against the image before anything of it is read.
#include "logfile/BinaryCursor.h"
#include "texts/NumberRuns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace decoders {

using LoggerImage = std::span<const std::uint8_t>;

inline constexpr std::uint16_t ImageMagic = 102;
inline constexpr std::uint16_t ImageVersion = 5;
inline constexpr std::size_t kLoggerDirectoryBytes = 46;
// The directory's fields up to the curves offset; the two reserved ones after it are never used.
inline constexpr std::size_t kLoggerDirectoryUsedBytes = 38;
inline constexpr std::size_t kLoggerScreenBytes = 712; // thumbnails and screens alike
inline constexpr std::size_t kLoggerSettingsBytes = 96;

// Bytes of one record of an application mode; nothing for a mode without a record layout.
// Mode 16 records nothing (0 bytes). The download sizes its image with the same table.
std::optional<std::uint32_t> LoggerRecordSize(int mode);

// Bytes of one curve piece of an event mode (16 for modes without a narrower piece).
std::uint32_t LoggerCurvePieceSize(int mode);

// A damaged image; what() names the section that does not fit, in the reader's language.
class LoggerImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sections of the image a refusal names.
enum class LoggerSectionName { Thumbnails, Screens, SettingsBlock, Records };

struct LoggerTime {
    std::uint8_t year = 0; // minus 2000
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    bool SameTimeOfDay(const LoggerTime& other) const
    {
        return hour == other.hour && minute == other.minute && second == other.second;
    }
};

inline constexpr std::size_t kLoggerTimeBytes = 8;

struct LoggerDirectory {
    std::uint16_t magic = 0;
    std::uint16_t version = 0;
    std::uint16_t thumbnailCount = 0;
    std::uint32_t thumbnailOffset = 0;
    std::uint16_t screenCount = 0;
    std::uint32_t screenOffset = 0;
    std::uint16_t mode = 0; // as the instrument reports it; sizes the download's records
    std::uint32_t settingsOffset = 0;
    std::uint32_t recordCount = 0;
    std::uint32_t recordsOffset = 0;
    std::uint32_t curveCount = 0;
    std::uint32_t curvesOffset = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};

// Nothing when the image is shorter than the directory's used fields or its magic or version
// differs. A reserved field the image does not hold reads as 0.
std::optional<LoggerDirectory> ReadLoggerDirectory(LoggerImage image);

LoggerTime ReadLoggerTime(logfile::BinaryCursor& cursor);

// The time stamp as a date-time; nothing when its date or time is impossible.
std::optional<double> LoggerDateTime(const LoggerTime& time, int milliseconds);

// A cursor over `count` items of `itemBytes` each from `offset`; refuses the image, naming
// the section, when they do not all lie inside it.
logfile::BinaryCursor LoggerSection(LoggerImage image, std::uint64_t offset, std::uint64_t count,
    std::uint64_t itemBytes, LoggerSectionName section);

// The records the directory lists that lie whole inside the image: a download cut short, or
// one whose records the directory's mode sized smaller than the settings' mode reads them,
// still holds whole records before the image ends.
struct LoggerRecordsSection {
    logfile::BinaryCursor cursor;
    std::uint32_t count = 0; // whole records under the cursor
    std::uint32_t leftOut = 0; // listed records past the image's end
    // The records are read at the size the download laid them out by (its directory's mode).
    bool readAsLaidOut = true;

    // The download keeps each record in its own place, so that none moves another's
    // half-second or curve, and leaves one it never received zero: a record with a possible
    // time is never all zero. Read at another size, zeros are a damaged record like another.
    bool NeverReceived(std::string_view record) const;
};

// Records and curve pieces the download never received lie zero in their places.
bool LeftZero(std::string_view bytes);

// An event whose RMS profile lacks the seconds of curve pieces the download never received.
struct LoggerEventWithGap {
    const char* kind; // "Dip", "Swell" or "Interruption", English
    std::uint8_t phase; // 1-3
    double start;
    // A dip or swell none of whose extreme seconds has a sample: it was kept without its value.
    bool extremeLost = false;
};

// The records of the directory a log does not get, by why.
struct LoggerRecordsLeftOut {
    std::uint32_t pastEnd = 0; // listed past the image's end
    texts::NumberRuns undated = {}; // whole, but stamped with an impossible time
    // The events were kept without profiles: record 0, whose curve address the others' curves
    // are found by, was never received.
    bool profilesUnplaced = false;
    std::vector<LoggerEventWithGap> profileGaps = {};
};

LoggerRecordsSection LoggerRecords(
    LoggerImage image, const LoggerDirectory& directory, std::uint32_t recordBytes);

} // namespace decoders
