#pragma once
// Builds 6280 logger memory images the way the download assembles them: directory, thumbnails,
// screens, settings block, records, curve pieces. Fields are written at their byte offsets,
// independently of the decoder's sequential reads, so a shifted field shows.
#include "decoders/LoggerEventRecords.h"
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace loggertest {

using Bytes = std::vector<std::uint8_t>;

template<typename T> void Put(Bytes& bytes, std::size_t offset, T value)
{
    if (bytes.size() < offset + sizeof(T))
        bytes.resize(offset + sizeof(T));
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}
inline void Put16(Bytes& b, std::size_t offset, std::uint16_t v)
{
    Put(b, offset, v);
}
inline void Put32(Bytes& b, std::size_t offset, std::uint32_t v)
{
    Put(b, offset, v);
}

inline void PutTime(Bytes& b, std::size_t offset, const decoders::LoggerTime& t)
{
    const std::uint8_t parts[8] = { t.year, t.month, t.day, t.hour, t.minute, t.second, 0, 0 };
    for (std::size_t i = 0; i < 8; ++i)
        Put(b, offset + i, parts[i]);
}

inline decoders::LoggerTime Time(int year, int month, int day, int hour, int minute, int second)
{
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    return { u8(year), u8(month), u8(day), u8(hour), u8(minute), u8(second) };
}

// A record of the mode's size, stamped; values go in with Put16 and friends.
inline Bytes Record(int mode, const decoders::LoggerTime& time)
{
    Bytes record(decoders::LoggerRecordSize(mode).value_or(0));
    PutTime(record, 2, time);
    return record;
}

// An event record of modes 3-5: `transition` (0 dip, 1 swell, 2 interruption begins, 3 back to
// normal) of `phase` (1-3), whose curve starts `piece` pieces after record 0's of piece 0.
inline Bytes EventRecord(
    int mode, const decoders::LoggerTime& time, int transition, int phase, std::uint32_t piece)
{
    Bytes record = Record(mode, time);
    Put(record, 14, static_cast<std::int16_t>(transition));
    Put(record, 16, static_cast<std::int16_t>(phase));
    Put32(record, 18, 100000u - piece * decoders::LoggerCurvePieceSize(mode));
    return record;
}

// A curve piece of modes 3-5 with its marker: every phase the mode keeps at these counts.
inline Bytes CurvePiece(int mode, std::uint16_t minimum, std::uint16_t maximum)
{
    Bytes piece(decoders::LoggerCurvePieceSize(mode));
    const std::size_t phases = static_cast<std::size_t>(6 - mode);
    Put16(piece, 0, decoders::CurveMarker);
    for (std::size_t p = 0; p < phases; ++p) {
        Put16(piece, 2 + 2 * p, minimum);
        Put16(piece, 2 + 2 * (phases + p), maximum);
    }
    return piece;
}

// Mode 0: volts average/minimum/maximum of three phases from 10, amps of four channels from 28,
// frequency in hundredths of a hertz at 52. 17600 counts are 230 V at the default settings.
inline Bytes ThreePhaseTrendRecord(const decoders::LoggerTime& time,
    std::uint16_t voltCounts = 17600, std::uint16_t centiHz = 4998)
{
    Bytes r = Record(0, time);
    for (int v = 0; v < 3; ++v) {
        Put16(r, 10 + 2 * v, voltCounts);
        Put16(r, 16 + 2 * v, static_cast<std::uint16_t>(voltCounts - 600));
        Put16(r, 22 + 2 * v, static_cast<std::uint16_t>(voltCounts + 400));
    }
    for (int i = 0; i < 4; ++i) {
        Put16(r, 28 + 2 * i, static_cast<std::uint16_t>(1100 * (i + 1)));
        Put16(r, 36 + 2 * i, static_cast<std::uint16_t>(110 * (i + 1)));
        Put16(r, 44 + 2 * i, static_cast<std::uint16_t>(2200 * (i + 1)));
    }
    Put16(r, 52, centiHz);
    Put16(r, 54, static_cast<std::uint16_t>(centiHz - 8));
    Put16(r, 56, static_cast<std::uint16_t>(centiHz + 12));
    return r;
}

// 230 V wye, 50 Hz, 1 s interval, mode 0: what a fresh instrument records.
inline decoders::LoggerSettings DefaultSettings()
{
    decoders::LoggerSettings s;
    s.applicationMode = 0;
    s.wiring = 0;
    s.nominalVoltageCode = 41;
    s.currentRangeCode = 52;
    s.frequencyCode = 53;
    s.intervalCode = 101;
    s.probeCode = 18;
    s.probeFullScale = 3000.0f;
    s.swellCode = 10;
    s.dipCode = 14;
    s.time = Time(9, 3, 4, 10, 0, 0);
    return s;
}

inline Bytes SettingsBlock(const decoders::LoggerSettings& s)
{
    Bytes b(decoders::kLoggerSettingsBytes);
    Put(b, 2, s.applicationMode);
    Put(b, 6, s.wiring);
    Put(b, 8, s.nominalVoltageCode);
    Put(b, 10, s.currentRangeCode);
    Put(b, 12, s.frequencyCode);
    Put(b, 14, s.intervalCode);
    Put(b, 18, s.customInterval);
    Put(b, 20, s.probeCode);
    Put(b, 22, s.probeOption);
    Put(b, 26, s.probeSensitivity);
    Put(b, 28, s.voltageRatioSwitch);
    Put(b, 30, s.voltageRatio);
    Put(b, 32, s.swellCode);
    Put(b, 34, s.dipCode);
    Put(b, 40, s.swellThreshold);
    Put(b, 42, s.dipThreshold);
    Put(b, 50, s.language);
    Put(b, 60, s.probeFullScale);
    PutTime(b, 80, s.time);
    Put(b, 88, s.currentRatio);
    Put(b, 92, s.currentRatioSwitch);
    Put(b, 95, s.phaseNaming);
    return b;
}

// Byte offsets of the directory's fields, for tests that damage them.
enum DirectoryField : std::size_t {
    kMagic = 0,
    kVersion = 2,
    kThumbnailCount = 4,
    kThumbnailOffset = 6,
    kScreenCount = 10,
    kScreenOffset = 12,
    kDirectoryMode = 16,
    kSettingsOffset = 18,
    kRecordCount = 22,
    kRecordsOffset = 26,
    kCurveCount = 30,
    kCurvesOffset = 34,
};

struct LoggerImageBuilder {
    decoders::LoggerSettings settings = DefaultSettings();
    std::vector<Bytes> thumbnails; // 712 bytes each
    std::vector<Bytes> screens;
    std::vector<Bytes> records; // the settings mode's size each
    std::vector<Bytes> curvePieces;

    // A blank screen record stamped at record offset 36.
    static Bytes Screen(const decoders::LoggerTime& time)
    {
        Bytes screen(decoders::kLoggerScreenBytes);
        PutTime(screen, 36, time);
        return screen;
    }

    Bytes Build() const
    {
        const std::size_t thumbnailOffset = decoders::kLoggerDirectoryBytes;
        const std::size_t screenOffset =
            thumbnailOffset + thumbnails.size() * decoders::kLoggerScreenBytes;
        const std::size_t settingsOffset =
            screenOffset + screens.size() * decoders::kLoggerScreenBytes;
        const std::size_t recordsOffset = settingsOffset + decoders::kLoggerSettingsBytes;
        std::size_t curvesOffset = recordsOffset;
        for (const Bytes& r : records)
            curvesOffset += r.size();

        Bytes image(decoders::kLoggerDirectoryBytes);
        Put16(image, kMagic, decoders::ImageMagic);
        Put16(image, kVersion, decoders::ImageVersion);
        Put16(image, kThumbnailCount, static_cast<std::uint16_t>(thumbnails.size()));
        Put32(image, kThumbnailOffset, static_cast<std::uint32_t>(thumbnailOffset));
        Put16(image, kScreenCount, static_cast<std::uint16_t>(screens.size()));
        Put32(image, kScreenOffset, static_cast<std::uint32_t>(screenOffset));
        Put16(image, kDirectoryMode, static_cast<std::uint16_t>(settings.applicationMode));
        Put32(image, kSettingsOffset, static_cast<std::uint32_t>(settingsOffset));
        Put32(image, kRecordCount, static_cast<std::uint32_t>(records.size()));
        Put32(image, kRecordsOffset, static_cast<std::uint32_t>(recordsOffset));
        Put32(image, kCurveCount, static_cast<std::uint32_t>(curvePieces.size()));
        Put32(image, kCurvesOffset,
            curvePieces.empty() ? 0u : static_cast<std::uint32_t>(curvesOffset));
        auto append = [&image](const Bytes& part) {
            image.insert(image.end(), part.begin(), part.end());
        };
        for (const Bytes& t : thumbnails)
            append(t);
        for (const Bytes& s : screens)
            append(s);
        append(SettingsBlock(settings));
        for (const Bytes& r : records)
            append(r);
        for (const Bytes& c : curvePieces)
            append(c);
        return image;
    }
};

} // namespace loggertest
