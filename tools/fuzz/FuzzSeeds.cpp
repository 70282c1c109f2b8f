// Writes small valid inputs for the fuzz targets whose readers have no files among the test
// data, one folder per target, made with the builders the decoder tests use:
//   fuzz_seeds FOLDER
#include "AnalyserContent.h"
#include "ClampImageBuilder.h"
#include "LoggerImageBuilder.h"
#include "RecorderRecordGenerator.h"
#include "model/MapaDeBits.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::filesystem::path root;

bool Write(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path folder = root / target;
    std::filesystem::create_directories(folder);
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::vector<std::uint8_t> Text(const std::string& text)
{
    return { text.begin(), text.end() };
}

std::vector<std::uint8_t> FromHex(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Logger images, one per mode group and wiring, and their first screens alone.
bool LoggerSeeds()
{
    bool ok = true;
    const int modes[] = { 0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13 };
    for (int mode : modes) {
        loggertest::LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        builder.settings.wiring = static_cast<std::int16_t>(mode % 3);
        for (int n = 0; n < 3; ++n)
            builder.records.push_back(
                loggertest::Record(mode, loggertest::Time(9, 3, 4, 10, 0, n)));
        if (mode == 4 || mode == 5)
            for (int n = 0; n < 4; ++n)
                builder.curvePieces.push_back(
                    loggertest::Bytes(decoders::LoggerCurvePieceSize(mode), 0xF0));
        builder.thumbnails.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 0, mode)));
        const std::string name = "mode" + std::to_string(mode);
        ok &= Write("logger6280", name + ".img", builder.Build());
        ok &= Write("saved_screen", name + ".rec", builder.thumbnails.back());
    }
    // A record never received lies zero in its place: the first of an event recording, whose
    // curve address places every curve, and the second at the 0.5 s interval, one of the
    // pair that tells which records are the halves.
    for (const int mode : { 3, 0 }) {
        loggertest::LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        builder.settings.intervalCode = 100;
        for (int n = 0; n < 4; ++n) {
            loggertest::Bytes record =
                loggertest::Record(mode, loggertest::Time(9, 3, 4, 10, 0, n / 2));
            loggertest::Put16(record, 14, static_cast<std::uint16_t>(n % 2 == 0 ? 0 : 3));
            loggertest::Put16(record, 16, 1);
            loggertest::Put32(record, 18, 1000u - static_cast<std::uint32_t>(n) * 16);
            builder.records.push_back(record);
        }
        builder.records[mode == 3 ? 0 : 1].assign(builder.records[0].size(), 0);
        if (mode == 3)
            builder.curvePieces.assign(4, loggertest::Bytes(16, 0xF0));
        ok &= Write("logger6280", "record-not-received-mode" + std::to_string(mode) + ".img",
            builder.Build());
    }
    // A curve piece never received lies zero inside the profiles of a dip and a swell: a second
    // without a sample, in every event mode.
    for (const int mode : { 3, 4, 5 }) {
        loggertest::LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(mode);
        const int transitions[][3] = { { 0, 0, 0 }, { 2, 3, 2 }, { 3, 1, 3 }, { 5, 3, 5 } };
        for (const auto& [second, transition, piece] : transitions)
            builder.records.push_back(
                loggertest::EventRecord(mode, loggertest::Time(9, 3, 4, 12, 0, second), transition,
                    1, static_cast<std::uint32_t>(piece)));
        for (int n = 0; n < 40; ++n)
            builder.curvePieces.push_back(
                loggertest::CurvePiece(mode, static_cast<std::uint16_t>(2000 + n), 2400));
        // Never received: zero in its place.
        std::fill(builder.curvePieces[20].begin(), builder.curvePieces[20].end(), 0);
        ok &= Write("logger6280", "curve-piece-not-received-mode" + std::to_string(mode) + ".img",
            builder.Build());
    }
    // Every other record, a thumbnail and a screen stamped with an impossible time: more runs
    // than a notice names.
    {
        loggertest::LoggerImageBuilder builder;
        for (int n = 0; n < 48; ++n)
            builder.records.push_back(loggertest::ThreePhaseTrendRecord(
                loggertest::Time(9, n % 2 == 1 ? 13 : 3, 4, 10, 0, n)));
        builder.thumbnails.push_back(builder.Screen(loggertest::Time(9, 3, 32, 10, 0, 0)));
        builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 0, 0)));
        builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 24, 0, 0)));
        ok &= Write("logger6280", "impossible-times.img", builder.Build());
    }
    // Found by fuzzing: every record past the image end and no screens, refused after the
    // configuration had taken the settings block.
    ok &= Write("logger6280", "records-past-end.img",
        FromHex("660005000000007a000000000000000000000000000000002100000000000000000000b218050e"
                "5374313372756e74696d655f6572726f727b0000000000000000000000000000000000000000b2"
                "18050e5374313372756e74696d655f65726f727b00000000000000000000000000000000b21805"
                "0e5374313372756e74696d655f6572726f727b0000000000"));
    return ok;
}

bool RecorderSeeds()
{
    using namespace recorder_image;
    const Stamp start { 12, 3, 4, 10, 0, 0, 0 };
    Stamp later = start;
    later.minute = 30;
    Image image;
    image << TimeStamp(6, start) << HalfCycle(0, 2000, 1900, 1800) << ThreeFields(2, 1, 30, 20, 10)
          << ThreeFields(23, 0, 500, 499, 498) << Harmonics(0, 3, { 1, 2, 3, 4 })
          << Flicker(0, 1, 128) << DipOrSwell(4, 0, 1, 2, 1500, 40)
          << DipOrSwell(16, 1, 2, 3, 2600, 12) << TimeStamp(9, later, 1)
          << TransientSamples(100, 200, 300) << TimeStamp(7, later);
    Image bare;
    bare << TimeStamp(6, start) << TimeStamp(10, later) << TimeStamp(21, later);
    // Ten-minute flicker sets of two channels, enough for long-term values across lost pieces.
    Image flicker;
    for (int set = 0; set < 40; ++set) {
        Stamp at = start;
        at.hour += set / 6;
        at.minute = set % 6 * 10;
        flicker << TimeStamp(6, at) << HalfCycle(0, 2000, 1900, 1800) << TimeStamp(7, at)
                << Harmonics(0, 0, { 1, 2, 3, 4 }) << Flicker(0, 1, set) << Flicker(1, 2, set);
    }
    return Write("recorder6250", "mixed.img", image.bytes()) &&
        Write("recorder6250", "stamps.img", bare.bytes()) &&
        Write("recorder6250", "flicker-sets.img", flicker.bytes());
}

bool ClampSeeds()
{
    const auto tenths = [](int n) { return 2300 + n; };
    return Write("clamp582", "voltage.img", clamp::VoltageRecording(3, 3, 0, tenths).bytes()) &&
        Write("clamp582", "screen.img", clamp::VoltageRecording(1, 0, 1, tenths, true).bytes());
}

bool AnalyserSeeds()
{
    std::array<std::uint8_t, 192> palette {};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i * 5);
    q5x::test::Bytes pixels(320 * 240);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i / 7 + i / 320) % 64);
    q5x::test::Bytes flat(320 * 240, 9);
    bool ok = Write("analyser_screen", "pattern.rle", q5x::test::ScreenStream(palette, pixels)) &&
        Write("analyser_screen", "flat.rle", q5x::test::ScreenStream(palette, flat));

    q5x::test::LimitFileSpec narrow;
    narrow.format = 0;
    q5x::test::LimitFileSpec several;
    several.entryTypes = { 1, 3, 2, 2 };
    several.recordTags = { 0x11, 0x10 };
    ok &= Write("limit_file", "plain.kmf", q5x::test::LimitFile({})) &&
        Write("limit_file", "narrow.kmf", q5x::test::LimitFile(narrow)) &&
        Write("limit_file", "several.kmf", q5x::test::LimitFile(several));

    return ok;
}

bool UpdateSeeds()
{
    return Write("update_pointer", "classic.xml",
               Text("<?xml version=\"1.0\"?><pointer><classic><build>4601</build>"
                    "<short_message>New version</short_message><website_url>http://localhost/"
                    "</website_url><message>Get it?</message></classic></pointer>")) &&
        Write("update_pointer", "fallback.xml",
            Text("<pointer><build>4700</build><other><classic/></other>"
                 "<message><![CDATA[a & b]]></message></pointer>"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    root = argv[1];
    const bool ok = LoggerSeeds() & RecorderSeeds() & ClampSeeds() & AnalyserSeeds() & UpdateSeeds();
    return ok ? 0 : 1;
}
