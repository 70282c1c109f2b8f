// Every class of the kind table through both file formats. An entry's body follows the
// record's class in writing and in reading, so a class added to the table comes back from a
// wzd file as itself, and through a wzdx file and a wzd file again byte for byte. The few kinds
// the wzd layout reads as something else are listed with what becomes of them.
#include "WzdTestSupport.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using logfile::wzd::BodyFamily;
using wzdtest::Filled;
using wzdtest::kMinute;
using wzdtest::kT0;

enum class Fate { Dropped, Screen, Identity, Converted, Refused };

struct Exception {
    std::uint8_t tag;
    Fate fate;
};

// Outside the in/out application mode.
constexpr Exception kWzdExceptions[] = {
    { Base::KindTag, Fate::Dropped },
    { TDD::KindTag, Fate::Dropped },
    { InterWHarm::KindTag, Fate::Dropped },
    { MapaDeBits::KindTag, Fate::Screen },
    { Info::KindTag, Fate::Identity },
    { Espectro::KindTag, Fate::Converted },
    { EspectroW::KindTag, Fate::Converted },
    { EspectroF::KindTag, Fate::Converted },
    { EspectroFW::KindTag, Fate::Converted },
    { InterEspectro::KindTag, Fate::Refused },
    { Vin::KindTag, Fate::Refused },
};

std::optional<Fate> WzdExceptionOf(std::uint8_t tag)
{
    for (const Exception& e : kWzdExceptions)
        if (e.tag == tag)
            return e.fate;
    return std::nullopt;
}

std::vector<std::string> Fingerprints(const LogDocument& log)
{
    std::vector<std::string> all;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        all.push_back(wzdtest::fingerprint(*log.Records.Get(i)));
    return all;
}

class KindTableFiles : public ::testing::Test {
protected:
    void SetUp() override { dir_ = wzdtest::freshTestFolder("kinds"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A logger log of one filled record of each tag, a minute apart.
    static void FillLog(LogDocument& log, const std::vector<std::uint8_t>& tags)
    {
        log.Config.instrumentType = Instrument::Logger6280;
        for (std::size_t i = 0; i < tags.size(); ++i)
            log.Records.Add(RecordPtr(Filled(tags[i], kT0 + double(i + 1) * kMinute, tags[i])));
    }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(KindTableFiles, EveryKindComesBackFromWzdAndFromWzdxSavedAsWzd)
{
    std::vector<std::uint8_t> tags;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordKindExists(std::uint8_t(tag)) && !WzdExceptionOf(std::uint8_t(tag)))
            tags.push_back(std::uint8_t(tag));
    LogDocument made;
    FillLog(made, tags);
    const auto written = logfile::SaveWzdFile(dir_ / "made.wzd", made);
    ASSERT_TRUE(written) << written.message;

    LogDocument read;
    const auto opened = logfile::LoadWzdFile(dir_ / "made.wzd", read);
    ASSERT_TRUE(opened) << opened.reason;
    EXPECT_EQ(wzdtest::tagsOf(read), tags);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(read.Records.Count(), tags.size()); ++i)
        EXPECT_EQ(read.Records.Get(i)->time, made.Records.Get(i)->time)
            << RecordClassName(tags[i]);
    ASSERT_TRUE(logfile::SaveWzdFile(dir_ / "again.wzd", read));
    const auto bytes = wzdtest::bytesOf(dir_ / "made.wzd");
    EXPECT_EQ(wzdtest::bytesOf(dir_ / "again.wzd"), bytes);

    // What the wzd file gave, status words of positions without values included, survives a
    // wzdx file whole.
    ASSERT_TRUE(SaveWzdx(read, dir_ / "log.wzdx"));
    LogDocument viaWzdx;
    ASSERT_TRUE(LoadWzdx(viaWzdx, dir_ / "log.wzdx"));
    EXPECT_EQ(Fingerprints(viaWzdx), Fingerprints(read));
    ASSERT_TRUE(logfile::SaveWzdFile(dir_ / "via.wzd", viaWzdx));
    EXPECT_EQ(wzdtest::bytesOf(dir_ / "via.wzd"), bytes);
}

// Each listed kind before an ordinary record: the file opens (or the save is refused and no
// file is left), the ordinary record follows intact, and the kind's record becomes what the
// list says.
TEST_F(KindTableFiles, KindsTheWzdLayoutReadsAsSomethingElse)
{
    for (const Exception& e : kWzdExceptions) {
        SCOPED_TRACE(RecordClassName(e.tag));
        ASSERT_TRUE(RecordKindExists(e.tag));
        LogDocument made;
        FillLog(made, { e.tag, Frecuencia::KindTag });
        made.Records.Get(1)->channelMask = 0; // a single value has no channels to keep
        const auto path = dir_ / "one.wzd";
        std::filesystem::remove(path);
        const bool saved = static_cast<bool>(logfile::SaveWzdFile(path, made));
        EXPECT_EQ(saved, e.fate != Fate::Refused);
        if (!saved) {
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        LogDocument read;
        const auto opened = logfile::LoadWzdFile(path, read);
        ASSERT_TRUE(opened) << opened.reason;
        const std::vector<std::uint8_t> tags = wzdtest::tagsOf(read);
        const auto follower = std::find(tags.begin(), tags.end(), Frecuencia::KindTag);
        ASSERT_NE(follower, tags.end());
        EXPECT_EQ(wzdtest::fingerprint(*read.Records.Get(std::uint32_t(follower - tags.begin()))),
            wzdtest::fingerprint(*made.Records.Get(1)));
        EXPECT_EQ(read.Records.CountOfKind(e.tag), 0);
        switch (e.fate) {
        case Fate::Dropped:
        case Fate::Identity:
        case Fate::Screen:
            EXPECT_EQ(read.Records.Count(), 1u);
            EXPECT_EQ(read.Config.identityEntry.has_value(), e.fate == Fate::Identity);
            EXPECT_EQ(read.Screens.size(), e.fate == Fate::Screen ? 1u : 0u);
            break;
        case Fate::Converted:
            EXPECT_GT(read.Records.Count(), 1u);
            break;
        case Fate::Refused:
            break;
        }
    }
}

// The families of the entry codes as the layout documents them, now that they follow the
// classes: every code keeps the body its files have always had.
TEST(WzdBodyFamilies, EveryCodeKeepsTheBodyOfTheLayout)
{
    struct Family {
        BodyFamily family;
        std::vector<int> codes;
    };
    const Family families[] = {
        { BodyFamily::TimeOnly, { 4, 5, 69, 150, 152, 200, 255 } },
        { BodyFamily::PeriodValues, { 77 } },
        { BodyFamily::FourChannel, { 151 } },
        { BodyFamily::SingleValue,
            { 6, 13, 57, 70, 85, 88, 89, 90, 116, 117, 120, 121, 122, 128, 130, 131, 132, 133, 134,
                142 } },
        { BodyFamily::Flicker, { 53, 75, 76, 107 } },
        { BodyFamily::Harmonics, { 92, 93, 94, 102, 103, 112 } },
        { BodyFamily::Spectrum, { 65, 97, 98, 99, 105 } },
        { BodyFamily::Interruption, { 73, 106 } },
        { BodyFamily::DipSwell, { 68, 80 } },
        { BodyFamily::RapidChange, { 83 } },
        { BodyFamily::Transient, { 84 } },
        { BodyFamily::RmsProfile, { 82 } },
        { BodyFamily::Inrush, { 48 } },
        { BodyFamily::WaveEvent, { 95 } },
        { BodyFamily::Identification, { 108 } },
        { BodyFamily::Screen, { 66 } },
    };
    std::vector<bool> listed(152);
    for (const Family& f : families)
        for (int code : f.codes) {
            EXPECT_EQ(logfile::wzd::bodyFamilyOf(std::uint8_t(code)), f.family) << code;
            if (code < 152)
                listed[std::size_t(code)] = true;
        }
    // Every other code up to 151 carries per-channel value sets.
    for (int code = 0; code < 152; ++code) {
        if (!listed[std::size_t(code)]) {
            EXPECT_EQ(logfile::wzd::bodyFamilyOf(std::uint8_t(code)), BodyFamily::PerChannel)
                << code;
        }
    }
}
