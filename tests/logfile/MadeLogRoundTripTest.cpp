// Made logs of every instrument, wiring and record kind: the values the file holds reach the
// records, the record cache's copies and both file formats, and saving again changes nothing.
#include "WzdTestSupport.h"
#include "logfile/WzdWriter.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "tests/support/MadeLogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

using madelogs::InstrumentWiring;

class MadeLogTest : public ::testing::Test {
protected:
    void SetUp() override { dir = wzdtest::freshTestFolder("made"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static wzdgen::LogSpec allKinds(const InstrumentWiring& iw)
    {
        wzdgen::LogSpec spec;
        spec.instrument = iw.instrument;
        spec.wiring = iw.wiring;
        spec.count = 2;
        spec.kinds = wzdgen::RecordKindsOfWzd();
        spec.identification = iw.instrument != '5';
        return spec;
    }

    std::filesystem::path dir;
};

std::vector<std::string> fingerprints(const LogDocument& log)
{
    std::vector<std::string> all;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        all.push_back(wzdtest::fingerprint(*log.Records.Get(i)));
    return all;
}

// Every channel the file wrote holds its three values, in the records and in the cache's
// copies (which copy only the counted elements).
TEST_F(MadeLogTest, EveryKindKeepsItsValuesInRecordsAndCacheCopies)
{
    for (const InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        const wzdgen::LogSpec spec = allKinds(iw);
        LogDocument log;
        madelogs::ReadLog(spec, dir, log);
        CacheManager cache(spec.start, spec.start + 1, &log.Records);
        int checked = 0;
        for (std::uint8_t tag : spec.kinds) {
            if (!wzdgen::HasPerChannelValues(tag) || CacheFamilyOf(tag) != CacheFamily::Medida)
                continue;
            const std::span<const Medida> copies = cache.GetMedida(tag);
            ASSERT_EQ(copies.size(), std::size_t(spec.count))
                << madelogs::NameOf(iw) << ' ' << int(tag);
            const std::uint8_t mask = wzdgen::ChannelsOf(spec, tag);
            for (int i = 0; i < spec.count; ++i) {
                const Medida& r = copies[std::size_t(i)];
                EXPECT_EQ(r.channelMask, mask) << int(tag);
                for (int c = 0; c < 8; ++c) {
                    if (!((mask >> c) & 1))
                        continue;
                    const int slot = iw.instrument == '3' && tag == 77 && c == 4
                        ? 1
                        : ChannelSlot(c, r.channelMask);
                    const std::string where = madelogs::NameOf(iw) + " kind " +
                        std::to_string(tag) + " channel " + std::to_string(c);
                    ASSERT_GE(slot, 0) << where;
                    ASSERT_LT(std::uint32_t(slot), r.avgValues.size()) << where;
                    const auto s = std::size_t(slot);
                    EXPECT_EQ(r.avgValues[s], wzdgen::AverageValue(tag, c, i)) << where;
                    EXPECT_EQ(r.maxValues[s], wzdgen::MaximumValue(tag, c, i)) << where;
                    EXPECT_EQ(r.minValues[s], wzdgen::MinimumValue(tag, c, i)) << where;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 100) << madelogs::NameOf(iw);
    }
}

// Open, save as wzd, open that, save again: both saves agree byte for byte, and the first is
// the made file itself. Where the format allows a difference, the cases say so: a recorder
// log of wiring 2 keeps only the first flicker position.
TEST_F(MadeLogTest, WzdSavedTwiceIsStableAndEqualsTheOriginal)
{
    for (const InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        if (iw.instrument == '5')
            continue; // no wzd file of its own
        wzdgen::LogSpec spec = allKinds(iw);
        if (iw.instrument == '1')
            std::erase_if(spec.kinds, [](std::uint8_t t) {
                return logfile::wzd::bodyFamilyOf(t) == logfile::wzd::BodyFamily::Flicker;
            });
        const auto original = madelogs::WriteLogFile(spec, dir, "original");
        LogDocument first;
        ASSERT_TRUE(logfile::LoadWzdFile(original, first)) << madelogs::NameOf(iw);
        ASSERT_TRUE(logfile::SaveWzdFile(dir / "first.wzd", first));
        LogDocument second;
        ASSERT_TRUE(logfile::LoadWzdFile(dir / "first.wzd", second));
        ASSERT_TRUE(logfile::SaveWzdFile(dir / "second.wzd", second));
        const auto saved = wzdtest::bytesOf(dir / "first.wzd");
        EXPECT_EQ(saved, wzdtest::bytesOf(dir / "second.wzd")) << madelogs::NameOf(iw);
        EXPECT_EQ(saved, wzdtest::bytesOf(original)) << madelogs::NameOf(iw);
    }
}

// The same log through wzdx: every field of every record survives, two saves agree byte for
// byte, and saved as wzd it gives the file the wzd path gives.
TEST_F(MadeLogTest, WzdxSavedTwiceIsStableAndKeepsEveryRecordField)
{
    for (const InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        wzdgen::LogSpec spec = allKinds(iw);
        LogDocument read;
        madelogs::ReadLog(spec, dir, read);
        const std::vector<std::string> expected = fingerprints(read);
        ASSERT_TRUE(SaveWzdx(read, dir / "first.wzdx")) << madelogs::NameOf(iw);
        LogDocument first;
        ASSERT_TRUE(LoadWzdx(first, dir / "first.wzdx"));
        EXPECT_EQ(fingerprints(first), expected) << madelogs::NameOf(iw);
        ASSERT_TRUE(SaveWzdx(first, dir / "second.wzdx"));
        EXPECT_EQ(wzdtest::bytesOf(dir / "first.wzdx"), wzdtest::bytesOf(dir / "second.wzdx"))
            << madelogs::NameOf(iw);
        if (iw.instrument == '5')
            continue;
        ASSERT_TRUE(logfile::SaveWzdFile(dir / "via_wzd.wzd", read));
        ASSERT_TRUE(logfile::SaveWzdFile(dir / "via_wzdx.wzd", first));
        EXPECT_EQ(wzdtest::bytesOf(dir / "via_wzd.wzd"), wzdtest::bytesOf(dir / "via_wzdx.wzd"))
            << madelogs::NameOf(iw);
    }
}

// What a wzd file keeps survives Save as wzdx, Open, Save as wzd: every setting, the notes, the
// identification, every record and the status word of every position, those without a value
// included. Both wzd saves agree byte for byte.
TEST_F(MadeLogTest, WzdThroughWzdxKeepsSettingsRecordsAndStatusWords)
{
    for (const InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        if (iw.instrument == '5')
            continue; // no wzd file of its own
        SCOPED_TRACE(madelogs::NameOf(iw));
        wzdgen::LogSpec spec = allKinds(iw);
        spec.everySetting = true;
        spec.statusWords = 0x1000;
        LogDocument read;
        madelogs::ReadLog(spec, dir, read);
        ASSERT_EQ(read.Config.measurementName, "Feeder 7");
        ASSERT_TRUE(logfile::SaveWzdFile(dir / "direct.wzd", read));

        ASSERT_TRUE(SaveWzdx(read, dir / "log.wzdx"));
        LogDocument viaWzdx;
        ASSERT_TRUE(LoadWzdx(viaWzdx, dir / "log.wzdx"));
        EXPECT_EQ(fingerprints(viaWzdx), fingerprints(read));
        EXPECT_EQ(viaWzdx.Config.measurementName, "Feeder 7");
        EXPECT_EQ(viaWzdx.Config.curr, "\u20ac");
        EXPECT_EQ(viaWzdx.Config.dipThreshold[7], read.Config.dipThreshold[7]);
        EXPECT_EQ(viaWzdx.Config.secondInterval, 15 * wzdgen::kMinute);
        EXPECT_EQ(viaWzdx.Config.identityEntry, read.Config.identityEntry);
        ASSERT_TRUE(logfile::SaveWzdFile(dir / "via_wzdx.wzd", viaWzdx));
        EXPECT_EQ(wzdtest::bytesOf(dir / "via_wzdx.wzd"), wzdtest::bytesOf(dir / "direct.wzd"));
    }
}

TEST_F(MadeLogTest, IdentificationEntrySurvivesOpenAndSave)
{
    wzdgen::LogSpec spec;
    spec.identification = true;
    LogDocument log;
    madelogs::ReadLog(spec, dir, log);
    ASSERT_TRUE(log.Config.identityEntry);
    EXPECT_EQ(log.Config.identityEntry->programVersion, wzdgen::kIdentityVersion);
    ASSERT_TRUE(logfile::SaveWzdFile(dir / "saved.wzd", log));
    LogDocument back;
    ASSERT_TRUE(logfile::LoadWzdFile(dir / "saved.wzd", back));
    EXPECT_EQ(back.Config.model, wzdgen::kIdentityModel);
    EXPECT_EQ(back.Config.firmware, wzdgen::kIdentityFirmware);
    EXPECT_EQ(back.Config.serialNumber, wzdgen::kIdentitySerial);
    EXPECT_EQ(back.Config.identityEntry, log.Config.identityEntry);

    // A log with an identity record writes that record, not a second entry.
    LogDocument withRecord;
    madelogs::ReadLog(spec, dir, withRecord);
    auto* info = new Info();
    info->time = wzdgen::RecordTime(spec, 5);
    std::copy_n("Meter 7", 7, info->model.begin());
    withRecord.Records.Add(RecordPtr(info));
    ASSERT_TRUE(logfile::SaveWzdFile(dir / "record.wzd", withRecord));
    const auto bytes = wzdtest::bytesOf(dir / "record.wzd");
    const std::string_view text(bytes.data(), bytes.size());
    EXPECT_EQ(text.find("Logger 6280"), std::string_view::npos);
    EXPECT_NE(text.find("Meter 7"), std::string_view::npos);
}

} // namespace
