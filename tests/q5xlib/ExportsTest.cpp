// The exported functions through the built library, loaded with dlopen as the program loads
// it, against the simulated analyser. The library's clock runs at real speed here, so only
// the silent-analyser case waits out a whole rate search.
#include "AnalyserContent.h"
#include "AnalyserSimulator.h"
#include "CaseName.h"
#include "CommaLocale.h"
#include "TestPaths.h"
#include "q5xlib/DrexoQ5x.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace q5x {
namespace {

using test::PrintTo;

using test::AnalyserSimulator;

// SetUp binds this number to the simulator's slave path, so library calls on port 7 reach the
// simulator instead of a real serial port.
constexpr int kLibraryPort = 7;
constexpr int kRate = 115200;

// One pointer per export used here, typed from the public header. Load fills it once and the tests
// share the same copy through a const reference.
struct Library {
    DrexoQ5x_BindPort_t BindPort;
    DrexoQ5x_InitCommunication_t InitCommunication;
    DrexoQ5x_Connect_t Connect;
    DrexoQ5x_Disconnect_t Disconnect;
    DrexoQ5x_Abort_t Abort;
    DrexoQ5x_GetLogStore_t GetLogStore;
    DrexoQ5x_QueryInstrumentMode_t QueryInstrumentMode;
    DrexoQ5x_QueryBytesReceived_t QueryBytesReceived;
    DrexoQ5x_QueryStoreSize_t QueryStoreSize;
    DrexoQ5x_DrexoQ5x_ConvertToCSV_t ConvertToCSV;
    DrexoQ5x_DrexoQ5x_ConvertEventToCSV_t ConvertEventToCSV;
    DrexoQ5x_QueryDLLDataRevisionNr_t QueryDLLDataRevisionNr;
    DrexoQ5x_QueryInstrumentDataRevisionNr_t QueryInstrumentDataRevisionNr;
    DrexoQ5x_ProgramLimits_t ProgramLimits;
    DrexoQ5x_InstrumentHold_t InstrumentHold;
    DrexoQ5x_QueryBMP_t QueryBMP;
    DrexoQ5x_QueryAllBMP_t QueryAllBMP;
    DrexoQ5x_QueryAvailableBMPInfo_t QueryAvailableBMPInfo;
};

// The pointer type is deduced from the struct member, so the cast follows the header's
// declaration. A missing export is a non-fatal failure: the search goes on, each missing name is
// reported, and the member stays null.
template<class Function> void Find(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (function == nullptr)
        ADD_FAILURE() << "export missing: " << name;
}

// Loaded once and kept, as the program keeps it.
const Library& Load()
{
    // The static initialiser runs once, at the first call. The handle is never closed, so the
    // pointers stay valid until the program ends, and the library's own state carries over from
    // one test to the next.
    static const Library library = [] {
        // The environment variable selects the library in a program folder. Without it the path
        // compiled into the test is used.
        const char* bin = std::getenv("LUMARIX_BIN_DIR");
        std::string path =
            bin != nullptr ? std::string(bin) + "/libs/libDrexo_Q5x.so" : Q5X_LIBRARY_PATH;
        // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a later call.
        // RTLD_LOCAL keeps the library's symbols from being used to resolve those of libraries
        // loaded afterwards.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            ADD_FAILURE() << ::dlerror();
            // Without a handle there is nothing to call, so the whole test program stops after
            // naming the loader's error.
            std::abort();
        }
        Library l {};
        Find(handle, "DrexoQ5x_BindPort", l.BindPort);
        Find(handle, "DrexoQ5x_InitCommunication", l.InitCommunication);
        Find(handle, "DrexoQ5x_Connect", l.Connect);
        Find(handle, "DrexoQ5x_Disconnect", l.Disconnect);
        Find(handle, "DrexoQ5x_Abort", l.Abort);
        Find(handle, "DrexoQ5x_GetLogStore", l.GetLogStore);
        Find(handle, "DrexoQ5x_QueryInstrumentMode", l.QueryInstrumentMode);
        Find(handle, "DrexoQ5x_QueryBytesReceived", l.QueryBytesReceived);
        Find(handle, "DrexoQ5x_QueryStoreSize", l.QueryStoreSize);
        // The doubled prefix belongs to the exported name. dlsym compares the whole string, so
        // shortening it would find nothing.
        Find(handle, "DrexoQ5x_DrexoQ5x_ConvertToCSV", l.ConvertToCSV);
        Find(handle, "DrexoQ5x_DrexoQ5x_ConvertEventToCSV", l.ConvertEventToCSV);
        Find(handle, "DrexoQ5x_QueryDLLDataRevisionNr", l.QueryDLLDataRevisionNr);
        Find(handle, "DrexoQ5x_QueryInstrumentDataRevisionNr", l.QueryInstrumentDataRevisionNr);
        Find(handle, "DrexoQ5x_ProgramLimits", l.ProgramLimits);
        Find(handle, "DrexoQ5x_InstrumentHold", l.InstrumentHold);
        Find(handle, "DrexoQ5x_QueryBMP", l.QueryBMP);
        Find(handle, "DrexoQ5x_QueryAllBMP", l.QueryAllBMP);
        Find(handle, "DrexoQ5x_QueryAvailableBMPInfo", l.QueryAvailableBMPInfo);
        return l;
    }();
    return library;
}

// Public: the table of result codes below calls the helpers.
class ExportsTest : public testing::Test {
public:
    // The binding comes first because every connection made by a test goes through it. A failed
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_EQ(lib_.BindPort(kLibraryPort, sim_.SlavePath().c_str()), Q5X_OK);
        // The simulator listens at the rate Connect asks for, so tests connect directly unless
        // they change the rate themselves.
        sim_.SetListenRate(kRate);
        std::string pattern = (std::filesystem::temp_directory_path() / "q5xXXXXXX").string();
        // mkdtemp writes the unique name over the six X characters, which is why it gets the
        // string's own writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The slash is stored with the folder because paths are built by plain concatenation with
        // a file name.
        folder_ = pattern + "/";
    }

    void TearDown() override
    {
        // The library outlives the fixture, and a port left open would make the next test's
        // Connect answer Q5X_PORT_UNAVAILABLE. The result is ignored since many tests end without
        // a connection.
        lib_.Disconnect();
        lib_.BindPort(kLibraryPort, nullptr);
        std::filesystem::remove_all(folder_);
    }

    int Connect() { return lib_.Connect(kLibraryPort, kRate, ""); }
    int GetLogStore(const std::string& name)
    {
        return lib_.GetLogStore(folder_.c_str(), name.c_str());
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next library call looks at it.
    void Touch(const std::string& name) { std::ofstream(folder_ + name) << "x"; }

    const Library& lib_ = Load();
    // googletest builds a new fixture for each test, so settings and send counts start afresh here
    // while the library behind lib_ stays the same.
    AnalyserSimulator sim_;
    std::string folder_;
};

// The progress counters belong to the loaded library and keep the last transfer's figures, so
// this suite comes first in the program, before any transfer.
class FreshLibrary : public ExportsTest { };

TEST_F(FreshLibrary, ProgressCountersAnswerWithoutConnection)
{
    EXPECT_EQ(lib_.QueryBytesReceived(), 0u);
    EXPECT_EQ(lib_.QueryStoreSize(), 0u);
}

// ---- One case per result code ----

struct CodeCase {
    // Used as the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Plain function pointers, so a lambda in the table fits only if it captures nothing. What it
    // needs comes in through the argument.
    void (*setup)(AnalyserSimulator&);
    int (*call)(ExportsTest&);
    Q5xErrorCode expected;
};

class ResultCode : public ExportsTest, public testing::WithParamInterface<CodeCase> { };

TEST_P(ResultCode, IsReturnedForItsCause)
{
    // The setup runs after the fixture's SetUp and can therefore override it, as AnalyserSilent
    // does when it replaces the listen rate with 0.
    GetParam().setup(sim_);
    EXPECT_EQ(GetParam().call(*this), GetParam().expected);
}

void Nothing(AnalyserSimulator&) { }
void OnHold(AnalyserSimulator& sim)
{
    // This status gets a log store past the hold check. ScopeModeAtRevisionTwoNotOnHold leaves it
    // out and is answered with Q5X_NOT_ON_HOLD.
    sim.SetStatus(0x100);
}

int Connect(ExportsTest& t)
{
    return t.Connect();
}

// Connection failures show as 100 + their code, apart from the log store's codes.
int ConnectedLogStore(ExportsTest& t, const std::string& name)
{
    int connected = t.Connect();
    return connected != Q5X_OK ? 100 + connected : t.GetLogStore(name);
}

// A separate overload, because a default argument is not part of a function's type. The table
// picks this one by the signature of CodeCase::call.
int ConnectedLogStore(ExportsTest& t)
{
    return ConnectedLogStore(t, "Data1.dat");
}

int InitCommunication(ExportsTest& t, int port, int rate)
{
    // Room for 100 characters and the terminator. The text is dropped here, since these cases look
    // only at the code.
    char identity[101] {};
    return t.lib_.InitCommunication(port, rate, identity);
}

INSTANTIATE_TEST_SUITE_P(ExportsTest, ResultCode,
    testing::Values(CodeCase { "Connected", Nothing, Connect, Q5X_OK },
        CodeCase { "PortNumberAbove255", Nothing,
            [](ExportsTest& t) { return InitCommunication(t, 300, 57600); },
            Q5X_PORT_NUMBER_UNUSABLE },
        CodeCase { "PortAlreadyOpen", Nothing,
            [](ExportsTest& t) {
                // The first call opens the port and keeps it open; the second is the one under
                // test.
                t.Connect();
                return t.Connect();
            },
            Q5X_PORT_UNAVAILABLE },
        CodeCase { "RateNotInTable", Nothing,
            [](ExportsTest& t) { return InitCommunication(t, kLibraryPort, 14400); },
            Q5X_RATE_NOT_SUPPORTED },
        CodeCase { "AnalyserSilent", [](AnalyserSimulator& sim) { sim.SetListenRate(0); },
            [](ExportsTest& t) { return InitCommunication(t, kLibraryPort, 57600); }, Q5X_NO_ANSWER },
        CodeCase { "OtherInstrument",
            [](AnalyserSimulator& sim) { sim.SetIdentity("DREXO Q49 V1.00"); }, Connect,
            Q5X_NOT_AN_ANALYSER },
        CodeCase { "ConnectionClosed", OnHold,
            [](ExportsTest& t) {
                // The simulator is on hold and the connection was made, so the Disconnect is the
                // only thing left to cause the refusal.
                t.Connect();
                t.lib_.Disconnect();
                return t.GetLogStore("Data1.dat");
            },
            Q5X_NOT_CONNECTED },
        CodeCase { "ScopeModeAtRevisionOne",
            [](AnalyserSimulator& sim) {
                // Hold is set as well, so that the mode alone can be the cause. The simulator
                // reports revision 2 unless told otherwise, and SCOPE is refused only after the
                // change to 1.
                OnHold(sim);
                sim.SetMode("SCOPE");
                sim.SetRevision(1);
            },
            ConnectedLogStore, Q5X_WRONG_MODE },
        CodeCase { "NoneModeAtRevisionTwo",
            [](AnalyserSimulator& sim) {
                OnHold(sim);
                sim.SetMode("NONE");
            },
            ConnectedLogStore, Q5X_WRONG_MODE },
        // Past the mode check the hold check answers.
        CodeCase { "ScopeModeAtRevisionTwoNotOnHold",
            [](AnalyserSimulator& sim) { sim.SetMode("SCOPE"); }, ConnectedLogStore,
            Q5X_NOT_ON_HOLD },
        CodeCase { "EmptyFileName", OnHold, [](ExportsTest& t) { return ConnectedLogStore(t, ""); },
            Q5X_NAME_EMPTY_OR_FILE_EXISTS },
        CodeCase { "OutputFileExists", OnHold,
            [](ExportsTest& t) {
                // The file is put there before the download asks for the same name, and the
                // library must refuse rather than replace it.
                t.Touch("Data1.dat");
                return ConnectedLogStore(t);
            },
            Q5X_NAME_EMPTY_OR_FILE_EXISTS },
        CodeCase { "OutputFolderMissing", OnHold,
            [](ExportsTest& t) { return ConnectedLogStore(t, "missing/Data1.dat"); },
            Q5X_CANNOT_CREATE_FILE },
        CodeCase { "StatusWordOverflows",
            [](AnalyserSimulator& sim) {
                // The acknowledgement is good, but the status text that follows is 2001 digits
                // without a closing CR. The reply must end as a communication error.
                sim.SetReply("IS", { "0\r", std::string(2001, '7') });
            },
            ConnectedLogStore, Q5X_COMMUNICATION_ERROR },
        CodeCase { "RevisionThree", [](AnalyserSimulator& sim) { sim.SetRevision(3); }, Connect,
            Q5X_REVISION_NOT_SUPPORTED },
        CodeCase { "InputMissing", Nothing,
            [](ExportsTest& t) {
                // Conversion works from files alone, so no connection is made. The folder is new
                // and empty, which makes the input missing.
                return t.lib_.ConvertToCSV(t.folder_.c_str(), "Data1.dat", t.folder_.c_str());
            },
            Q5X_CANNOT_OPEN_INPUT },
        CodeCase { "SecondGeneration",
            [](AnalyserSimulator& sim) { sim.SetIdentity("DREXO Q58-II V1.00"); }, Connect,
            Q5X_SECOND_GENERATION }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Calling order and queries ----

TEST_F(ExportsTest, InitCommunicationFindsTheAnalyserMovesItAndClosesThePort)
{
    // The analyser starts at a rate other than the one requested, so the call has to search for it
    // before it can move it to 57600.
    sim_.SetListenRate(19200);
    char identity[101] {};
    ASSERT_EQ(lib_.InitCommunication(kLibraryPort, 57600, identity), Q5X_OK);
    EXPECT_STREQ(identity, "DREXO Q57 V2.10");
    EXPECT_EQ(sim_.ListenRate(), 57600);
    // Q5X_NOT_CONNECTED shows that InitCommunication closed the port itself. The caller still
    // needs a Connect at the new rate.
    EXPECT_EQ(lib_.Disconnect(), Q5X_NOT_CONNECTED);
    EXPECT_EQ(lib_.Connect(kLibraryPort, 57600, nullptr), Q5X_OK);
    EXPECT_EQ(lib_.QueryInstrumentDataRevisionNr(), 2);
    EXPECT_EQ(lib_.Disconnect(), Q5X_OK);
}

// The program cancels a download by aborting from its own thread: a silent rate search (many
// seconds) and a log store must both end soon after, and the link work again after Disconnect.
TEST_F(ExportsTest, AbortFromAnotherThreadEndsTheRunningCallAndDisconnectClearsIt)
{
    struct Case {
        const char* name;
        void (*setup)(AnalyserSimulator&);
        int (*call)(ExportsTest&);
    };
    const Case cases[] {
        { "rate search", [](AnalyserSimulator& sim) { sim.SetListenRate(0); },
            [](ExportsTest& t) { return InitCommunication(t, kLibraryPort, 57600); } },
        { "log store",
            [](AnalyserSimulator& sim) {
                OnHold(sim);
                // With its mode replies dropped the analyser never answers the first question of
                // the log store, so the call is still waiting when the abort arrives.
                sim.DropReplies("IM", 100);
            },
            ConnectedLogStore },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test, so the rate that the rate search case set to 0 has to be
        // restored before the log store can connect.
        sim_.SetListenRate(kRate);
        c.setup(sim_);
        int result = -1;
        // The thread writes result through a reference. It is read only after join, so the two
        // threads never touch it at the same time.
        std::thread call([&] { result = c.call(*this); });
        // Gives the call time to get under way, so that the abort meets a running search or
        // download and not one that has yet to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const auto aborted = std::chrono::steady_clock::now();
        EXPECT_EQ(lib_.Abort(), Q5X_OK);
        call.join();
        EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::milliseconds(2500));
        EXPECT_NE(result, Q5X_OK);
        // Disconnect is what clears the abort. Its result is not checked, because whether a port
        // is still open depends on which call was stopped.
        lib_.Disconnect();
        sim_.SetListenRate(kRate);
        sim_.DropReplies("IM", 0);
        EXPECT_EQ(Connect(), Q5X_OK);
        // Leaves the port closed for the next case, whose own call has to open it.
        lib_.Disconnect();
    }
}

TEST_F(ExportsTest, InitCommunicationKeepsTheIdentityOfARefusedInstrument)
{
    sim_.SetListenRate(19200);
    sim_.SetIdentity("DREXO Q58-II V1.00");
    char identity[101] {};
    EXPECT_EQ(lib_.InitCommunication(kLibraryPort, 19200, identity), Q5X_SECOND_GENERATION);
    EXPECT_STREQ(identity, "DREXO Q58-II V1.00");
    // A refused InitCommunication closes the port as a successful one does, unlike a refused
    // Connect, which leaves it open.
    EXPECT_EQ(lib_.Disconnect(), Q5X_NOT_CONNECTED);
}

TEST_F(ExportsTest, RefusedConnectLeavesThePortOpenUntilDisconnect)
{
    sim_.SetIdentity("DREXO Q55-II V1.00");
    EXPECT_EQ(Connect(), Q5X_SECOND_GENERATION);
    // The second attempt fails on the open port and never gets as far as the identity. A caller
    // must disconnect after a refused Connect before trying again.
    EXPECT_EQ(Connect(), Q5X_PORT_UNAVAILABLE);
    EXPECT_EQ(lib_.Disconnect(), Q5X_OK);
    EXPECT_EQ(lib_.Disconnect(), Q5X_NOT_CONNECTED);
}

TEST_F(ExportsTest, QueryInstrumentModeWritesTheIndexOrZero)
{
    ASSERT_EQ(Connect(), Q5X_OK);
    // The whole name has to match: "FLICKER PF5" gives 8, while its beginning "FLICKER PF" counts
    // as unknown and gives 0. An unknown mode is still a successful query.
    const std::pair<const char*, int> cases[] { { "LOGGER", 15 }, { "FLICKER PF5", 8 },
        { "NONE", 0 }, { "FLICKER PF", 0 }, { "SOMETHING NEW", 0 } };
    for (auto [name, index] : cases) {
        sim_.SetMode(name);
        std::int32_t mode = -1;
        EXPECT_EQ(lib_.QueryInstrumentMode(&mode), Q5X_OK) << name;
        EXPECT_EQ(mode, index) << name;
    }
}

TEST_F(ExportsTest, QueriesWithoutConnectionFailAtOnce)
{
    // Starting from -1 shows that the 0 expected below was written by the call, even though the
    // call failed.
    std::int32_t mode = -1;
    EXPECT_EQ(lib_.QueryInstrumentMode(&mode), Q5X_COMMUNICATION_ERROR);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(lib_.QueryInstrumentDataRevisionNr(), Q5X_NOT_CONNECTED);
    EXPECT_EQ(lib_.InstrumentHold(), Q5X_COMMUNICATION_ERROR);
    EXPECT_EQ(lib_.QueryDLLDataRevisionNr(), 2);
    // Counts cannot be negative, so a sum of 0 means that neither command went out.
    EXPECT_EQ(sim_.Sends("IM") + sim_.Sends("GS"), 0);
}

TEST_F(ExportsTest, InstrumentHoldPutsTheAnalyserOnHoldAfterTheModeCheck)
{
    ASSERT_EQ(Connect(), Q5X_OK);
    sim_.SetMode("SCOPE");
    // SCOPE is a wrong mode at revision 1 only, so the mode and the revision are both changed.
    sim_.SetRevision(1);
    EXPECT_EQ(lib_.InstrumentHold(), Q5X_WRONG_MODE);
    EXPECT_EQ(sim_.Sends("HO"), 0);
    sim_.SetMode("LOGGER");
    EXPECT_EQ(lib_.InstrumentHold(), Q5X_OK);
    EXPECT_EQ(sim_.Sends("HO"), 1);
}

// Folder plus name is limited to 199 characters; longer paths are refused, never truncated.
TEST_F(ExportsTest, PathsOf200CharactersOrMoreAreRefused)
{
    sim_.SetStatus(0x100);
    ASSERT_EQ(Connect(), Q5X_OK);
    // Makes folder plus name exactly 200 characters, one over the limit. With the folder
    // /tmp/q5xAbCdEf/ of 15 characters the name gets 185, which the file system itself would
    // accept.
    std::string name(200 - folder_.size(), 'n');
    EXPECT_EQ(GetLogStore(name), Q5X_CANNOT_CREATE_FILE);
    EXPECT_FALSE(std::filesystem::exists(folder_ + name));
    // Now the input does exist, so the refusals below come from the length of the path and not
    // from a missing file.
    Touch(name);
    EXPECT_EQ(
        lib_.ConvertToCSV(folder_.c_str(), name.c_str(), folder_.c_str()), Q5X_CANNOT_OPEN_INPUT);
    EXPECT_EQ(lib_.ProgramLimits(folder_.c_str(), name.c_str(), 0), Q5X_CANNOT_OPEN_INPUT);
    // The extra letter gives a name that is not on disk, so the answer cannot be the one for an
    // existing file.
    EXPECT_EQ(lib_.QueryBMP(folder_.c_str(), (name + "b").c_str()), Q5X_CANNOT_CREATE_FILE);
}

// ---- A whole download through the library ----

TEST_F(ExportsTest, DownloadScreensAndConversionsWriteFilesOthersCanRead)
{
    sim_.SetStatus(0x100);
    // Three channels of V_RMS, gain 0.01; record r carries 23000 + r in every value.
    auto values = [](std::uint32_t r, std::size_t) {
        // Record 1 carries 23001, which at gain 0.01 is 230.01 V. The script below expects (23000
        // + r) / 100 for row r.
        auto v = static_cast<std::uint16_t>(23000 + r);
        return std::array<std::uint16_t, 4> { v, v, v, 1 };
    };
    test::OfferTrends(sim_, "WYE",
        test::TrendData("20240309120000.000", 3, 1000,
            { { 1, 0, 0, 0.01f }, { 1, 0, 1, 0.01f }, { 1, 0, 2, 0.01f } }, values),
        "20240309115900.000,20240309121000.000\r20240309120001.500,L1,DIP,00:00:00:040,180.5V\r");
    // 64 colours of three bytes each, with blue first and red last: colour 1 occupies bytes 3 to
    // 5, so its red is byte 5.
    std::array<std::uint8_t, 192> palette {};
    palette[3 * 1 + 2] = 0xFF; // colour 1 red
    palette[3 * 2 + 1] = 0xFF; // colour 2 green
    test::Bytes pixels(320 * 240, 2);
    // Only the top row of 320 pixels gets colour 1. An image stored upside down would then show
    // green at row 0 and red at row 239.
    std::fill(pixels.begin(), pixels.begin() + 320, 1);
    test::OfferScreen(sim_, "", test::ScreenStream(palette, pixels));
    test::OfferScreen(sim_, "Screen 1", test::ScreenStream(palette, test::Bytes(320 * 240, 1)));
    test::OfferScreenList(sim_, { { "Screen 1", "2024-03-09" } });

    ASSERT_EQ(Connect(), Q5X_OK);
    ASSERT_EQ(GetLogStore("Data1.dat"), Q5X_OK);
    EXPECT_EQ(lib_.QueryAvailableBMPInfo(folder_.c_str(), "Q5xInfo.txt"), Q5X_OK);
    EXPECT_EQ(lib_.QueryAllBMP(folder_.c_str(), "Q5xscreen.bmp", "ACTIVE"), Q5X_OK);
    EXPECT_EQ(lib_.QueryAllBMP(folder_.c_str(), "Q5xScreen1.bmp", "Screen 1"), Q5X_OK);
    // Never overwritten.
    EXPECT_EQ(lib_.QueryAllBMP(folder_.c_str(), "Q5xScreen1.bmp", "Screen 1"),
        Q5X_NAME_EMPTY_OR_FILE_EXISTS);

    QImage screen(QString::fromStdString(folder_ + "Q5xscreen.bmp"));
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), QSize(320, 240));
    EXPECT_EQ(screen.pixelColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(screen.pixelColor(5, 239), QColor(0, 255, 0));

    // Has no slash at the end, unlike folder_, so the library must add the separator itself.
    const std::string out = folder_ + "csv";
    std::filesystem::create_directory(out);
    {
        // A German desktop must change no number the conversion writes.
        ScopedCommaLocale german;
        // If no comma locale could be set the conversion would prove nothing, so the test fails
        // here instead of passing.
        ASSERT_TRUE(german.active());
        EXPECT_EQ(lib_.ConvertToCSV(folder_.c_str(), "Data1.dat", out.c_str()), Q5X_OK);
        EXPECT_EQ(lib_.ConvertEventToCSV(folder_.c_str(), "events.dat", out.c_str()), Q5X_OK);
    }
    ASSERT_TRUE(std::filesystem::exists(out + "/000V_RMS.csv"));
    ASSERT_TRUE(std::filesystem::exists(out + "/events.csv"));

    // Parsed back by another program's CSV reader where one is at hand.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3 to parse the CSV files";
    // Each row is a time followed by four cells per channel: the status and three values. Channel
    // 1, for example, uses cells 4 to 7. Empty cells are dropped before the count of 12 is
    // checked.
    const std::string script = R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))
assert len(rows) == 3, rows
for r, row in enumerate(rows, start=1):
    assert row[0] == '2024/03/09 12:00:%02d:000' % r, row
    cells = [c for c in row[1:] if c != '']
    assert len(cells) == 12, row
    for ch in range(3):
        assert cells[4 * ch] == '1', row
        for value in cells[4 * ch + 1:4 * ch + 4]:
            assert abs(float(value) - (23000 + r) / 100) < 1e-6, value
)";
    std::ofstream(folder_ + "check.py") << script;
    // A failed assert makes python3 exit with a non-zero status, which system passes on.
    EXPECT_EQ(std::system(("python3 " + folder_ + "check.py " + out + "/000V_RMS.csv").c_str()), 0);
}

} // namespace
} // namespace q5x
