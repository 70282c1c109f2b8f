// The clamp meter's decoder as the program installs it: screens drawn through a stand-in
// library loaded from the library folder, and what the user is told when it is missing.
#include "AppTestSupport.h"
#include "ClampImageBuilder.h"
#include "TestPaths.h"

#include "app/ClampScreenLibrary.h"
#include "instruments/InstrumentTable.h"
#include "model/DateTime.h"
#include "model/Info.h"
#include "model/LogDocument.h"
#include "platform/LibraryLoader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

// The file the program looks for in a library folder, as the messages name it.
std::string LibraryFile(const QString& folder)
{
    // The path is joined as plain text, so an expected message matches only when the folder is
    // spelled exactly as it was given to SetLibrarySearchFolder.
    return (folder + QStringLiteral("/libDrexo_582.so")).toStdString();
}

std::string OpenText(const QString& folder)
{
    return "DLL582 ERROR: Unable to open " + LibraryFile(folder);
}

std::string GetText(const QString& folder)
{
    return "DLL582 ERROR: Unable to get function address from " + LibraryFile(folder);
}

// Two voltage trend records and, when asked, a drawable screen whose bytes count up.
clamp::Image ImageWithScreen(bool screen)
{
    clamp::Image image;
    // Has to equal the number of trend entries pushed below. Raise both together, or the header
    // and the body of the image disagree.
    image.areaCounts[0] = 2;
    image.interval = 60;
    for (int n = 0; n < 2; ++n) {
        clamp::Entry record(clamp::kTrendEntry);
        // The loop counter is also the second of the time stamp, so the entries are dated 10:20:00
        // and 10:20:01 and read 2300 and 2301.
        image.records.push_back(record.time(6, 2024, 3, 4, 10, 20, n).i16(16, 2300 + n));
    }
    if (screen) {
        clamp::Entry entry = clamp::ScreenEntry(10, 3);
        // Fills bytes 26 to 1685 with the low eight bits of 13 * i, so byte 26 holds 338 - 256 =
        // 82 and byte 27 holds 95. Neighbours always differ, which makes a shifted copy show up in
        // the comparison with what the library received.
        for (std::size_t i = 26; i < 1686; ++i)
            entry.u8(i, static_cast<std::uint8_t>(i * 13));
        image.screens.push_back(entry);
    }
    return image;
}

class ClampScreenLibraryTest : public ::testing::Test {
protected:
    // Decode() takes the decoder from the instrument table, so it has to be installed before a
    // test body runs.
    ClampScreenLibraryTest() { InstallClampMeterDecoder(); }
    // The search folder outlives a test, so it is cleared here. Otherwise the next test would
    // start with this one's folder.
    ~ClampScreenLibraryTest() override { platform::SetLibrarySearchFolder({}); }

    // Opens the stand-in from `variant`'s folder for the test to script and read. The test's
    // own handle keeps it loaded, with its state, while the decoder loads and frees it.
    void UseLibrary(const char* variant)
    {
        const QString folder = QString(FAKE_582_FOLDER "/") + variant;
        platform::SetLibrarySearchFolder(folder);
        // Opening the same file again yields the library already loaded, with one more reference.
        // That is why values scripted through this handle are seen by the decoder's own load.
        script_.reset(::dlopen((folder + "/libDrexo_582.so").toUtf8().constData(), RTLD_NOW));
        ASSERT_NE(script_, nullptr);
    }
    template<class Function> Function Fake(const char* name)
    {
        // The cast is unchecked: the caller must spell the exact signature of the exported
        // function, and a name that isn't exported gives a null pointer.
        return reinterpret_cast<Function>(::dlsym(script_.get(), name));
    }

    decoders::DecodeResult Decode(const std::vector<std::uint8_t>& image)
    {
        // Each call starts a fresh log and destroys the previous one, so references taken from
        // Identity() or Screens don't survive another Decode().
        log_ = std::make_unique<LogDocument>();
        // The umlaut is written as a Unicode character here, while the identity record is expected
        // to hold it as the single byte E4.
        log_->Config.model = "582 Cl\u00e4mp";
        log_->Config.firmware = "V2.05";
        log_->Config.serialNumber = "58200042";
        const decoders::InstrumentDecoder* decoder =
            instruments::InstrumentRowOf(Instrument::ClampMeter582)->decoder;
        // The decoder gets a view of the caller's bytes, not a copy. A temporary image is still
        // fine as an argument, since it lives until the calling expression ends.
        return decoder->Decode({ std::as_bytes(std::span(image)), 0 }, *log_);
    }
    // Relies on the decoder adding the identity record last. The cast doesn't check the type, so
    // call this only after a decode that succeeded.
    const Info& Identity() const { return *static_cast<const Info*>(log_->Records.Last()); }

    std::unique_ptr<LogDocument> log_;
    struct Close {
        void operator()(void* handle) const { ::dlclose(handle); }
    };
    std::unique_ptr<void, Close> script_;
    QTemporaryDir empty_;
};

TEST_F(ClampScreenLibraryTest, MissingLibraryKeepsEveryRecordAndNamesBothFailuresOnlyForScreens)
{
    // The folder exists but is empty, so opening the library fails, and the function lookup after
    // it fails too.
    platform::SetLibrarySearchFolder(empty_.path());
    for (const bool screen : { true, false }) {
        SCOPED_TRACE(screen ? "with a screen" : "without screens");
        const decoders::DecodeResult result = Decode(ImageWithScreen(screen).bytes());
        ASSERT_TRUE(result.ok);
        // A screen gives two lines, the failed opening first. Without screens the same missing
        // library must go unmentioned.
        EXPECT_EQ(
            result.notice, screen ? OpenText(empty_.path()) + "\n" + GetText(empty_.path()) : "");
        // Each of the two trend entries becomes three records and the identity adds one, so 2 * 3
        // + 1 = 7.
        EXPECT_EQ(log_->Records.Count(), 2u * 3 + 1);
        EXPECT_TRUE(log_->Screens.empty());
        // The identity record holds the texts as 8-bit characters.
        EXPECT_EQ(std::string(Identity().model.data(), 10), "582 Cl\xe4mp ");
        EXPECT_EQ(std::string(Identity().serial.data(), 8), "58200042");
    }
}

TEST_F(ClampScreenLibraryTest, LibraryWithoutTheFunctionNamesOnlyTheFunction)
{
    // This variant opens successfully, so only the function lookup can fail and the opening
    // message must be absent.
    UseLibrary("nofunction");
    const decoders::DecodeResult result = Decode(ImageWithScreen(true).bytes());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.notice, GetText(QStringLiteral(FAKE_582_FOLDER "/nofunction")));
    EXPECT_TRUE(log_->Screens.empty());
}

TEST_F(ClampScreenLibraryTest, GermanFailuresNameTheFileLookedFor)
{
    // Has to stay in scope for both decodes below, because the notices are worded while decoding.
    const GermanMessages german(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
    const std::string missing = LibraryFile(empty_.path());
    const std::string withoutFunction = LibraryFile(QStringLiteral(FAKE_582_FOLDER "/nofunction"));
    platform::SetLibrarySearchFolder(empty_.path());
    EXPECT_EQ(Decode(ImageWithScreen(true).bytes()).notice,
        "DLL582-FEHLER: " + missing + " kann nicht ge\u00f6ffnet werden\n" +
            "DLL582-FEHLER: Funktionsadresse in " + missing + " nicht gefunden");
    UseLibrary("nofunction");
    EXPECT_EQ(Decode(ImageWithScreen(true).bytes()).notice,
        "DLL582-FEHLER: Funktionsadresse in " + withoutFunction + " nicht gefunden");
}

TEST_F(ClampScreenLibraryTest, DrawingGetsTheScreenBytesAndGivesADatedBitmapOrNone)
{
    UseLibrary("drawing");
    const auto script = Fake<void (*)(std::uint16_t)>("FakeDrexo582_Script");
    const auto calls = Fake<int (*)()>("FakeDrexo582_Calls");
    const auto firstArgument = Fake<int (*)()>("FakeDrexo582_LastFirstArgument");
    const auto lastScreen = Fake<const std::uint8_t* (*)()>("FakeDrexo582_LastScreen");
    const auto bitmapByte = Fake<std::uint8_t (*)(std::uint32_t)>("FakeDrexo582_BitmapByte");
    const clamp::Image image = ImageWithScreen(true);
    const std::vector<std::uint8_t> entry = image.screens[0].bytes();

    script(0);
    decoders::DecodeResult result = Decode(image.bytes());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.notice, "");
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(firstArgument(), 0);
    // The library receives the entry from byte 8 on, 1686 - 8 = 1678 bytes, without the eight
    // bytes in front.
    EXPECT_TRUE(std::equal(entry.begin() + 8, entry.begin() + 1686, lastScreen()));
    ASSERT_EQ(log_->Screens.size(), 1u);
    const MapaDeBits& bitmap = *log_->Screens[0];
    // An assertion that ends the test, because the loop below indexes the bitmap up to this size.
    ASSERT_EQ(bitmap.bytes.size(), 38518u);
    bool same = true;
    // Stops at the first difference, so a wrong bitmap reports one failure instead of thousands.
    for (std::uint32_t i = 0; i < 38518 && same; ++i)
        same = bitmap.bytes[i] == bitmapByte(i);
    EXPECT_TRUE(same);
    // The trend entries are dated 4 March 2024, so a bitmap dated from them would fail here.
    EXPECT_EQ(bitmap.time, *EncodeDateTime({ 2024, 5, 6, 7, 8, 9, 0 }));

    script(3);
    result = Decode(image.bytes());
    ASSERT_TRUE(result.ok);
    // One call again although this is the second decode, because script() also restarts the count.
    EXPECT_EQ(calls(), 1);
    EXPECT_TRUE(log_->Screens.empty());
    EXPECT_EQ(result.notice, "") << "the library was there; a failed drawing gives no bitmap";
    EXPECT_EQ(log_->Records.Count(), 2u * 3 + 1);
}

TEST_F(ClampScreenLibraryTest, CutImageOpensWithWhatArrivedAndSaysSo)
{
    platform::SetLibrarySearchFolder(empty_.path());
    const std::vector<std::uint8_t> whole = ImageWithScreen(false).bytes();
    // Losing ten bytes damages only the second trend entry. The first still gives its three
    // records, and the identity makes four.
    const decoders::DecodeResult result = Decode({ whole.begin(), whole.end() - 10 });
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.notice,
        "The download was incomplete: the new log holds the records that arrived whole.");
    EXPECT_EQ(log_->Records.Count(), 3u + 1);

    EXPECT_FALSE(Decode({ 1, 2, 3 }).ok) << "shorter than any header";
}

} // namespace
