#pragma once
// What a 6280 logger answers to each download command, taken from a memory image in the
// layout the download assembles: the directory, the settings block, and record, screen,
// thumbnail or curve piece n.
#include "LoggerImageBuilder.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace loggertest {

inline std::uint32_t ImageField(const Bytes& image, std::size_t offset, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | image.at(offset + i);
    return value;
}

// The payload for a command without its "\r"; nothing for an unknown command or a piece
// number past the directory's count.
inline std::optional<Bytes> PieceFor(const Bytes& image, std::string_view command)
{
    if (command == "{100,dir,}")
        return Bytes(image.begin(), image.begin() + decoders::kLoggerDirectoryBytes);
    if (command == "{102,rec,hdr1}") {
        const auto at = ImageField(image, kSettingsOffset, 4);
        return Bytes(image.begin() + at, image.begin() + at + decoders::kLoggerSettingsBytes);
    }
    constexpr std::string_view prefix = "{102,rec,";
    if (command.substr(0, prefix.size()) != prefix || command.size() < prefix.size() + 5 ||
        command.back() != '}')
        return std::nullopt;
    const std::string_view kind = command.substr(prefix.size(), 3);
    const std::string_view digits = command.substr(prefix.size() + 3);
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size() - 1, n);
    if (error != std::errc() || end != digits.data() + digits.size() - 1)
        return std::nullopt;
    const int mode = static_cast<int>(ImageField(image, kDirectoryMode, 2));
    struct Kind {
        std::string_view name;
        std::size_t count, countWidth, offset;
        std::uint32_t size;
    };
    const Kind kinds[] = {
        { "rec", kRecordCount, 4, kRecordsOffset, decoders::LoggerRecordSize(mode).value_or(0) },
        { "scr", kScreenCount, 2, kScreenOffset, decoders::kLoggerScreenBytes },
        { "thu", kThumbnailCount, 2, kThumbnailOffset, decoders::kLoggerScreenBytes },
        { "crv", kCurveCount, 4, kCurvesOffset, decoders::LoggerCurvePieceSize(mode) },
    };
    for (const Kind& k : kinds) {
        if (k.name != kind)
            continue;
        if (n >= ImageField(image, k.count, k.countWidth))
            return std::nullopt;
        const std::size_t at = ImageField(image, k.offset, 4) + std::size_t { n } * k.size;
        // A directory may list more than the image holds: the logger has nothing to send.
        if (at + k.size > image.size())
            return std::nullopt;
        return Bytes(image.begin() + at, image.begin() + at + k.size);
    }
    return std::nullopt;
}

} // namespace loggertest
