// Every class of the kind table through both file formats. An entry's body follows the
// record's class in writing and in reading, so a class added to the table comes back from a
// wzd file as itself, every field it holds, and through a wzdx file and a wzd file again byte
// for byte. The few kinds the wzd layout reads as something else are listed with what becomes of
// them.
#include "WzdTestSupport.h"
#include "logfile/WzdBodyReader.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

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

// The fields of a body's class that its entries have no place for: read from a wzd file, a
// record holds them as the reader constructs it. A wzdx file keeps them.
std::vector<std::string> FieldsTheBodyLeavesOut(BodyFamily body)
{
    switch (body) {
    case BodyFamily::PerChannel:
    case BodyFamily::PeriodValues:
    case BodyFamily::FourChannel:
    case BodyFamily::Flicker:
    case BodyFamily::Harmonics:
        return {};
    case BodyFamily::SingleValue:
    case BodyFamily::Interruption:
    case BodyFamily::RmsProfile:
        return { "channelMask" };
    case BodyFamily::DipSwell:
        return { "channelMask", "extra1", "extra2", "extra3" };
    case BodyFamily::RapidChange:
        return { "channelMask", "extra1" };
    case BodyFamily::Transient:
        return { "extra1", "sampleCount" };
    case BodyFamily::Inrush:
        return { "channelMask", "extra2" };
    case BodyFamily::WaveEvent:
        return { "channelMask", "extra" };
    case BodyFamily::TimeOnly:
    case BodyFamily::Spectrum:
    case BodyFamily::Identification:
    case BodyFamily::Screen:
    case BodyFamily::None:
        break;
    }
    ADD_FAILURE() << "no record of this body is walked through wzd";
    return {};
}

// Makes a filled record one the body holds whole: every channel it writes present, the counts
// that follow from the channels set to match. `fresh` is the record as the reader constructs
// it, before the body: what the body does not reach stays as it is there.
void HoldableBy(BodyFamily body, Base& record, const Base& fresh)
{
    switch (body) {
    case BodyFamily::PerChannel:
    case BodyFamily::PeriodValues:
    case BodyFamily::FourChannel: {
        // The body's positions are the first slots; counts and slots past them are the
        // construction's.
        auto& m = static_cast<Medida&>(record);
        const auto& f = static_cast<const Medida&>(fresh);
        const int channels = body == BodyFamily::FourChannel ? 4 : 8;
        const auto positions = std::uint8_t((1u << channels) - 1);
        m.channelMask = std::uint8_t((f.channelMask & ~positions) | positions);
        m.channelCount = std::max(f.channelCount, channels);
        for (auto [set, constructed] :
            { std::pair { &m.minValues, &f.minValues }, std::pair { &m.avgValues, &f.avgValues },
                std::pair { &m.maxValues, &f.maxValues } }) {
            set->resize(std::max(constructed->size(), std::uint32_t(channels)));
            for (std::uint32_t slot = channels; slot < set->size(); ++slot)
                (*set)[slot] = (*constructed)[slot];
        }
        m.statusFlags.resize(std::max(f.statusFlags.size(), std::uint32_t(channels)));
        for (std::uint32_t slot = channels; slot < m.statusFlags.size(); ++slot)
            m.statusFlags[slot] = f.statusFlags[slot];
        return;
    }
    case BodyFamily::Flicker: {
        auto& p = static_cast<Pst&>(record);
        p.channelMask = 0xFF;
        p.values.resize(8);
        p.statusFlags.resize(8);
        return;
    }
    case BodyFamily::Harmonics:
        record.channelMask = 0x0F;
        return;
    case BodyFamily::Transient:
        record.channelMask = 0xFF;
        return;
    case BodyFamily::RmsProfile:
        static_cast<PerfilRMS&>(record).profileMask = 0xFF;
        return;
    case BodyFamily::WaveEvent: {
        // Eight channels of as many samples as the time axis.
        auto& e = static_cast<EventoVelka&>(record);
        e.waves.resize(8);
        for (std::uint32_t ch = 0; ch < 8; ++ch) {
            e.waves[ch].samples.resize(e.timeAxis.size());
            for (std::uint32_t j = 0; j < e.timeAxis.size(); ++j)
                e.waves[ch].samples[j] = 1000.0 * ch + j + 1;
        }
        return;
    }
    case BodyFamily::SingleValue:
    case BodyFamily::Interruption:
    case BodyFamily::DipSwell:
    case BodyFamily::RapidChange:
    case BodyFamily::Inrush:
    case BodyFamily::TimeOnly:
    case BodyFamily::Spectrum:
    case BodyFamily::Identification:
    case BodyFamily::Screen:
    case BodyFamily::None:
        return;
    }
}

std::vector<std::string> Fingerprints(const LogDocument& log)
{
    std::vector<std::string> all;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        all.push_back(wzdtest::fingerprint(*log.Records.Get(i)));
    return all;
}

// The floating-point fields of a record, element by element, whose value the test holds for;
// the fields every record stores in columns (its time among them) are the caller's, not the
// filler's.
template<class Test> class FloatFieldsWhere {
public:
    explicit FloatFieldsWhere(Test test) : test_(test) { }

    std::vector<std::string> names;

    template<class T> void scalar(const char* name, const T& x)
    {
        if (columns_ > 0) {
            --columns_;
            return;
        }
        if constexpr (std::is_floating_point_v<T>) {
            if (test_(x))
                names.push_back(name);
        }
    }
    template<class A> void text(const char*, const A&) { }
    template<class A> void bounded(const char* name, const A& a) { elements(name, a); }
    template<class A> void unbounded(const char* name, const A& a) { elements(name, a); }
    void vector(const char* name, const std::vector<float>& v) { elements(name, v); }

private:
    Test test_;
    int columns_ = wzdx::ColumnFields;

    template<class A> void elements(const char* name, const A& a)
    {
        for (const auto& element : a) {
            if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(element)>>)
                scalar(name, element);
            else
                visitFields(element, *this);
        }
    }
};

// The fields of the filled records of every kind, seeded six ways, whose value the test holds
// for, by kind and seed.
template<class Test> void ExpectNoFilledFieldWhere(Test test)
{
    for (int tag = 0; tag < KindTagCount; ++tag) {
        if (!RecordKindExists(std::uint8_t(tag)))
            continue;
        for (int shift = 0; shift < 6; ++shift) {
            const RecordPtr record(Filled(std::uint8_t(tag), kT0, tag + shift, true));
            FloatFieldsWhere fields(test);
            withRecordType(std::uint8_t(tag),
                [&]<class T>() { visitFields(static_cast<const T&>(*record), fields); });
            EXPECT_EQ(wzdtest::joined(fields.names), "")
                << RecordClassName(std::uint8_t(tag)) << " seeded " << tag + shift;
        }
    }
}

class KindTableFiles : public ::testing::Test {
protected:
    void SetUp() override { dir_ = wzdtest::freshTestFolder("kinds"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A logger log of one filled record of each tag, a minute apart; with `full`, bounded arrays
    // filled to their capacity.
    static void FillLog(LogDocument& log, const std::vector<std::uint8_t>& tags, bool full = false)
    {
        log.Config.instrumentType = Instrument::Logger6280;
        for (std::size_t i = 0; i < tags.size(); ++i)
            log.Records.Add(
                RecordPtr(Filled(tags[i], kT0 + double(i + 1) * kMinute, tags[i], full)));
    }

    std::filesystem::path dir_;
};

} // namespace

// Every field of every record comes back from the wzd file as it was saved, but those its
// body has no place for, which come back as the reader constructs them; saved again, and
// through a wzdx file, the wzd file is the same byte for byte.
TEST_F(KindTableFiles, EveryKindComesBackFromWzdAndFromWzdxSavedAsWzd)
{
    std::vector<std::uint8_t> tags;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordKindExists(std::uint8_t(tag)) && !WzdExceptionOf(std::uint8_t(tag)))
            tags.push_back(std::uint8_t(tag));
    LogDocument made;
    FillLog(made, tags, true);
    // Each record as the reader constructs it before reading its body.
    RecordArena arena;
    std::vector<RecordPtr> fresh;
    for (std::uint32_t i = 0; i < made.Records.Count(); ++i) {
        fresh.push_back(logfile::wzd::constructForEntry(
            arena, tags[i], made.Config.instrumentType, unsigned(made.Config.Topol)));
        HoldableBy(logfile::wzd::bodyFamilyOf(tags[i]), *made.Records.Get(i), *fresh.back());
    }
    const auto written = logfile::SaveWzdFile(dir_ / "made.wzd", made);
    ASSERT_TRUE(written) << written.message;

    LogDocument read;
    const auto opened = logfile::LoadWzdFile(dir_ / "made.wzd", read);
    ASSERT_TRUE(opened) << opened.reason;
    ASSERT_EQ(wzdtest::tagsOf(read), tags);
    for (std::uint32_t i = 0; i < read.Records.Count(); ++i) {
        const Base& back = *read.Records.Get(i);
        const std::vector<std::string> leftOut =
            FieldsTheBodyLeavesOut(logfile::wzd::bodyFamilyOf(tags[i]));
        EXPECT_EQ(
            wzdtest::joined(wzdtest::differingFields(back, *made.Records.Get(i), leftOut)), "")
            << RecordClassName(tags[i]) << " loses these fields";
        EXPECT_EQ(wzdtest::joined(wzdtest::differingFields(back, *fresh[i], {}, &leftOut)), "")
            << RecordClassName(tags[i]) << " reads fields its body leaves out";
    }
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

// A wzdx file keeps every field of every kind of the table, those no wzd body has a place for
// included.
TEST_F(KindTableFiles, EveryKindKeepsEveryFieldThroughWzdx)
{
    std::vector<std::uint8_t> tags;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordKindExists(std::uint8_t(tag)))
            tags.push_back(std::uint8_t(tag));
    LogDocument made;
    FillLog(made, tags, true);
    ASSERT_TRUE(SaveWzdx(made, dir_ / "made.wzdx"));
    LogDocument read;
    ASSERT_TRUE(LoadWzdx(read, dir_ / "made.wzdx"));
    ASSERT_EQ(wzdtest::tagsOf(read), tags);
    for (std::uint32_t i = 0; i < read.Records.Count(); ++i)
        EXPECT_EQ(wzdtest::joined(
                      wzdtest::differingFields(*read.Records.Get(i), *made.Records.Get(i), {})),
            "")
            << RecordClassName(tags[i]) << " loses these fields";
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

// A field the walk fills without a fraction lets a writer that rounds it to whole units pass:
// every floating-point field of every kind gets one, whatever the seed its tag gives it.
TEST(KindTableFiller, EveryFloatingPointFieldHasAFractionAtThreeDecimals)
{
    ExpectNoFilledFieldWhere([](auto x) {
        const double magnitude = std::fabs(double(x));
        const double thousandths = std::round((magnitude - std::floor(magnitude)) * 1000.0);
        return thousandths == 0 || thousandths == 1000;
    });
}

// Whatever kinds are added: an entry code's body is the one its class's layout describes, but
// for the three classes whose files have always held a body of their own; a code without a
// class is a time mark. That every existing code keeps its body the fixture files of each
// version show.
TEST(WzdBodyFamilies, EveryCodeKeepsTheBodyOfTheLayout)
{
    const std::map<int, BodyFamily> ownBodies { { Medida::KindTag, BodyFamily::PeriodValues },
        { DVV::KindTag, BodyFamily::FourChannel }, { TDD::KindTag, BodyFamily::TimeOnly } };
    for (int code = 0; code < 256; ++code) {
        const auto c = std::uint8_t(code);
        const auto own = ownBodies.find(code);
        const BodyFamily expected = !RecordKindExists(c) ? BodyFamily::TimeOnly
            : own != ownBodies.end()                     ? own->second
                                                         : LayoutFactsOf(c).wzdBody;
        EXPECT_EQ(logfile::wzd::bodyFamilyOf(c), expected) << code << " " << RecordClassName(c);
    }
}

// A field the walk fills with a value a rounding keeps lets a reader or writer that rounds it
// pass: every floating-point field of every element of every kind moves under each, whatever
// the seed its tag gives it.
TEST(KindTableFiller, EveryFloatingPointFieldMovesUnderEveryRounding)
{
    ExpectNoFilledFieldWhere([]<class T>(T x) {
        const double v = x;
        return T(std::round(v * 100.0) / 100.0) == x || T(std::round(v)) == x ||
            (sizeof(T) == sizeof(double) && double(float(v)) == v);
    });
}
