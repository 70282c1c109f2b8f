#include "app/LogOpening.h"
#include "FrameHost.h"
#include "DecoderStandIn.h"
#include "LogOpeningTestData.h"
#include "MovedNominalFrequencyLog.h"
#include "app/BatchCheck.h"
#include "app/LogOpeningHost.h"
#include "app/LogStoreDecoders.h"
#include "app/Utilities.h"
#include "decoders/InstrumentDecoder.h"
#include "instruments/InstrumentTable.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "logwindow/TVen.h"
#include "model/Records.h"
#include "platform/core/LargeBlockAllocator.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/KilledSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>

#include <unistd.h>

namespace {

class LogOpeningTest : public LogOpeningFixture {
protected:
    QString copy(const char* name, const QString& as)
    {
        const QString target = dir.filePath(as);
        QFile::copy(WzdFixture(name), target);
        return target;
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A folder where a file is named: opened by no one, whoever runs the test.
    QString folder(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
};

TEST_F(LogOpeningTest, ReaderIsChosenByTheLastExtensionInAnyCase)
{
    using R = LogOpening::Reader;
    struct Case {
        const char* path;
        R reader;
    };
    for (Case c : { Case { "/a/log.wzd", R::Wzd }, Case { "/a/LOG.WZD", R::Wzd },
             Case { "/a/log.wzdx", R::Wzdx }, Case { "/a/Data1.DAT", R::LogStore },
             Case { "/a.wzd/log.txt", R::None }, Case { "/a/log", R::None },
             Case { "/a/limits.kmf", R::None } })
        EXPECT_EQ(LogOpening::ReaderForPath(QString::fromLatin1(c.path)), c.reader) << c.path;
}

TEST_F(LogOpeningTest, OpenShowsTheLogInAWindowOfItsOwn)
{
    TVen* window = opening.OpenChosenFile(copy("families_v42.wzd", "site.wzd"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.logWindows().size(), 1);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" -- site.wzd")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->ViewsReady, 1);
    EXPECT_GT(window->Records.Count(), 0U);
    EXPECT_TRUE(host.fileCommands);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(LogOpeningTest, FailedOpenShowsTheOtherWindowsAgain)
{
    TVen* first = opening.OpenChosenFile(copy("families_v42.wzd", "good.wzd"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(opening.OpenChosenFile(copy("bad_cut_body.wzd", "bad.wzd")), nullptr);
    EXPECT_EQ(host.logWindows().size(), 1);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(LogOpeningTest, DamagedWzdxIsRefusedNotShownEmpty)
{
    const QString path = dir.filePath(QStringLiteral("damaged.wzdx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a log store at all");
    file.close();
    EXPECT_EQ(opening.OpenChosenFile(path), nullptr);
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A refused file says why in one sentence a user can act on, with the detail after it; a
// file the program has no reader for is said, not passed over in silence.
TEST_F(LogOpeningTest, ARefusedFileSaysWhy)
{
    InstallLogStoreDecoders();
    // A wzdx header whose records table is missing: a wzdx log, damaged.
    QByteArray header(4096, '\0');
    header.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    header.replace(68, 4, QByteArray("WZDX"));
    // A wzdx whose change in place was killed part way: its journal lies beside it.
    const QString unfinished = dir.filePath(QStringLiteral("unfinished.wzdx"));
    LogDocument saved;
    saved.Records.Add(MakeRecord(77));
    saved.Records.Get(0)->time = 45000;
    ASSERT_TRUE(SaveWzdx(saved, QFile::encodeName(unfinished).toStdString()));
    testsupport::LeaveUnfinishedChange(QFile::encodeName(unfinished).toStdString());
    const struct {
        QString path;
        const char* said;
    } cases[] = {
        { write("text.wzdx", "not a log store at all"),
            "The file \"text.wzdx\" is not a wzdx log.\n\n" },
        { write("cut.wzdx", header),
            "The log in the file \"cut.wzdx\" is damaged and cannot be opened.\n\n" },
        { dir.filePath(QStringLiteral("gone.wzdx")), "gone.wzdx\" does not exist." },
        { write("notes.txt", "words"), "The file \"notes.txt\" cannot be opened: only logs" },
        { copy("bad_time_inf.wzd", QStringLiteral("time.wzd")),
            "Lumarix Classic: The file \"time.wzd\" cannot be read.\n\nRecord 1 has an "
            "impossible time (inf)." },
        { copy("bad_count_channels.wzd", QStringLiteral("channels.wzd")),
            "Lumarix Classic: The file \"channels.wzd\" cannot be read.\n\nRecord 1 names 9 "
            "channels, where a record has room for 8." },
        { write("empty.wzd", ""),
            "Lumarix Classic: The file \"empty.wzd\" cannot be read.\n\nThe file is empty." },
        // The reason is the system's, in the system's language.
        { folder("folder.dat"), "Lumarix Classic: The file \"folder.dat\" cannot be read.\n\n" },
        { write("byte.dat", QByteArray(1, '\0')),
            "Lumarix Classic: The file \"byte.dat\" cannot be read.\n\nThe file is cut short "
            "in its header." },
        // Said without the database's words for a file it cannot roll back.
        { unfinished,
            "Error: The file \"unfinished.wzdx\" cannot be opened: its last save did "
            "not finish.\n" },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(opening.OpenChosenFile(c.path), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A damaged analyser file that opens with what passed its checks names the file in its notice,
// as a refusal does: with several logs opened at once the user knows which one it was.
TEST_F(LogOpeningTest, ADamagedAnalyserFileThatOpensIsNamedInItsNotice)
{
    InstallLogStoreDecoders();
    QFile fixture(LogStoreFixture("trends-events.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray whole = fixture.readAll();
    constexpr int headerBytes = 104; // the header frame, its end and check word
    const struct {
        const char* name;
        int bytes;
        const char* said;
    } cases[] = {
        { "header.dat", headerBytes,
            "About the file \"header.dat\":\n\nThe file holds no records." },
        { "cut.dat", headerBytes + 20,
            "About the file \"cut.dat\":\n\nThe file fails some of its checks:\n" },
        { "end.dat", static_cast<int>(whole.size()) - 1,
            "About the file \"end.dat\":\n\nThe file fails some of its checks:\n" },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        TVen* window = opening.OpenChosenFile(write(c.name, whole.left(c.bytes)));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(window, nullptr) << c.name;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

// Ends the idle threads of the global pool and waits until the system has let them go: one
// that ends later gives its stack back whenever it does.
void EndPooledThreads()
{
    QThreadPool::globalInstance()->waitForDone();
    const auto pooledLeft = [] {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)"))
                return true;
        }
        return false;
    };
    for (int wait = 0; wait < 500 && pooledLeft(); ++wait)
        QThread::msleep(10);
}

// A sound log that the memory the program may take cannot hold: the program says so and names
// the log, rather than blaming the file.
TEST_F(LogOpeningTest, ALogTheMemoryCannotHoldIsSaidSoAndNamed)
{
    LogDocument log;
    for (int i = 0; i < 100; ++i) {
        log.Records.Add(MakeRecord(77));
        log.Records.Get(std::uint32_t(i))->time = 45000 + i / 1440.0;
    }
    const QString wzd = dir.filePath(QStringLiteral("site.wzd"));
    const QString wzdx = dir.filePath(QStringLiteral("site.wzdx"));
    ASSERT_TRUE(logfile::SaveWzdFile(QFile::encodeName(wzd).toStdString(), log));
    ASSERT_TRUE(SaveWzdx(log, QFile::encodeName(wzdx).toStdString()));
    for (const QString& path : { wzd, wzdx }) {
        SCOPED_TRACE(path.toStdString());
        // The arena the records go to asks for its first block anew, and nothing hands address
        // space back while the log opens: neither a window of an earlier test still waiting to
        // be deleted nor a pooled thread that expires.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EndPooledThreads();
        platform::releaseKeptLargeBlocks();
        testing::internal::CaptureStderr();
        {
            const testsupport::AddressSpaceLimit limit(1 << 20);
            EXPECT_EQ(opening.OpenChosenFile(path), nullptr);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string name = QFileInfo(path).fileName().toStdString();
        // Under a title, as every error box: a blank one left the title bar empty.
        EXPECT_NE(said.find("Error: There is not enough memory to open the log \"" + name + "\"."),
            std::string::npos)
            << said;
    }
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A file larger than the memory left to map it was refused in the system's bare words ("Cannot
// allocate memory"): the program says what is short, naming the file.
TEST_F(LogOpeningTest, AFileTheMemoryCannotMapIsSaidSoAndNamed)
{
    InstallLogStoreDecoders();
    const QByteArray large(4 << 20, 'x');
    const struct {
        QString path;
        std::string said;
    } cases[] = {
        { write("large.wzd", large),
            "Error: There is not enough memory to open the log \"large.wzd\"." },
        { write("Data1.dat", large),
            "The file \"Data1.dat\" cannot be read.\n\nThere is not enough memory to open a "
            "log of this size." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EndPooledThreads();
        platform::releaseKeptLargeBlocks();
        testing::internal::CaptureStderr();
        {
            const testsupport::AddressSpaceLimit limit(1 << 20);
            EXPECT_EQ(opening.OpenChosenFile(c.path), nullptr);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    EXPECT_TRUE(host.logWindows().isEmpty());
}

TEST_F(LogOpeningTest, OpeningALimitFileCreatesNoWindow)
{
    const QString path = dir.filePath(QStringLiteral("limits.kmf"));
    EXPECT_EQ(opening.OpenChosenFile(path), nullptr);
    EXPECT_EQ(host.limitFile, path);
    EXPECT_TRUE(host.logWindows().isEmpty());
}

TEST_F(LogOpeningTest, DownloadWithoutDecoderOpensNothing)
{
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    EXPECT_EQ(opening.OpenDownloadedLog(config, QByteArray(64, '\0'), 45000.0), nullptr);
    EXPECT_EQ(opening.OpenAnalyserDownload(dir.filePath("Data1.DAT"), {}, 3), nullptr);
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A logger image that fits no mode was said twice, once by the decoder and once more as "could
// not be opened": one message now says both.
TEST_F(LogOpeningTest, RefusedDownloadIsSaidOnceWithItsReason)
{
    struct RefusingDecoder : decoders::InstrumentDecoder {
        decoders::DecodeResult Decode(const decoders::DownloadImage&, LogDocument&) const override
        {
            return { false, "The instrument memory is damaged: no recording mode fits." };
        }
    } decoder;
    const DecoderStandIn standIn(Instrument::Logger6280, decoder);
    Configuration config;
    config.instrumentType = Instrument::Logger6280;
    testing::internal::CaptureStderr();
    TVen* window = opening.OpenDownloadedLog(config, QByteArray(64, '\0'), 45000.0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(host.logWindows().isEmpty());
    const std::size_t first = said.find("could not be opened.");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("could not be opened.", first + 1), std::string::npos) << said;
    EXPECT_NE(said.find("no recording mode fits"), std::string::npos) << said;
}

// The gaps a transfer left reach the decoder, which reads nothing that touches them: the
// opening once handed it the bytes alone, so a recorder read the zeros of a lost block.
TEST_F(LogOpeningTest, DownloadedLogIsDecodedWithTheGapsTheTransferLeft)
{
    struct Decoder : decoders::InstrumentDecoder {
        mutable std::vector<decoders::ImageGap> gaps;
        decoders::DecodeResult Decode(
            const decoders::DownloadImage& image, LogDocument& log) const override
        {
            gaps = image.gaps;
            AddOneChannelRecord(log);
            return { true, {} };
        }
    } decoder;
    const DecoderStandIn standIn(Instrument::Recorder6250, decoder);
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    testing::internal::CaptureStderr();
    EXPECT_NE(opening.OpenDownloadedLog(config, QByteArray(4096, '\0'), 45000.0,
                  "Memory blocks ... no. 2 of 4", { { 1024, 2048 } }),
        nullptr);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(decoder.gaps.size(), 1u);
    EXPECT_EQ(decoder.gaps[0].begin, 1024u);
    EXPECT_EQ(decoder.gaps[0].end, 2048u);
}

// The loading form, blank until the charts are drawn, stood behind the box of what the log
// lacks (the clamp meter's screens without their library) and behind a refusal.
TEST_F(LogOpeningTest, BoxesOfADownloadDoNotStandOverTheLoadingForm)
{
    struct Decoder : decoders::InstrumentDecoder {
        bool refuse = false;
        decoders::DecodeResult Decode(
            const decoders::DownloadImage&, LogDocument& log) const override
        {
            if (refuse)
                return { false, "The memory is damaged." };
            AddOneChannelRecord(log);
            return { true, {}, "The screens were not drawn." };
        }
    } decoder;
    const DecoderStandIn standIn(Instrument::Recorder6250, decoder);
    host.onLoadingForm = [](bool shown) { std::cerr << (shown ? "[form on]\n" : "[form off]\n"); };
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    for (const bool refuse : { false, true }) {
        SCOPED_TRACE(refuse ? "refused" : "opened with a notice");
        decoder.refuse = refuse;
        testing::internal::CaptureStderr();
        TVen* window = opening.OpenDownloadedLog(config, QByteArray(64, '\0'), 45000.0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(window != nullptr, !refuse);
        const std::size_t box = said.find(refuse ? "The memory is damaged." : "were not drawn");
        ASSERT_NE(box, std::string::npos) << said;
        const std::size_t form = said.rfind("[form o", box);
        ASSERT_NE(form, std::string::npos) << said;
        EXPECT_EQ(said.substr(form, 10), "[form off]") << said;
        // A notice's form comes back while the log is drawn; a refusal's does not.
        EXPECT_EQ(said.find("[form on]", box) != std::string::npos, !refuse) << said;
        EXPECT_FALSE(host.loadingShown);
    }
}

// Opening a damaged file by File > Open left the loading form standing behind the refusal, and
// the wzd reader raised its box with the form up.
TEST_F(LogOpeningTest, RefusedFilesDoNotLeaveTheLoadingFormUp)
{
    host.onLoadingForm = [](bool shown) { std::cerr << (shown ? "[form on]\n" : "[form off]\n"); };
    // As the main window installs it.
    InstallLogStoreDecoders();
    const struct {
        QString path;
        const char* said;
    } cases[] = {
        { write("text.wzdx", "not a log store at all"), "is not a wzdx log" },
        { copy("bad_time.wzd", QStringLiteral("time.wzd")), "has an impossible time" },
        { write("Data1.DAT", QByteArray(100, 'x')), "Error decoding config block" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testing::internal::CaptureStderr();
        EXPECT_EQ(opening.OpenChosenFile(c.path), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::size_t box = said.find(c.said);
        ASSERT_NE(box, std::string::npos) << said;
        // Put aside before the box, and not brought back for a log that will not come.
        const std::size_t form = said.rfind("[form o", box);
        ASSERT_NE(form, std::string::npos) << said;
        EXPECT_EQ(said.substr(form, 10), "[form off]") << said;
        EXPECT_EQ(said.find("[form on]", box), std::string::npos) << said;
        EXPECT_FALSE(host.loadingShown);
    }
}

TEST_F(LogOpeningTest, DecodedDownloadIsAnUnsavedLogTitledByItsNumber)
{
    struct OneRecordDecoder : decoders::InstrumentDecoder {
        decoders::DecodeResult Decode(
            const decoders::DownloadImage& image, LogDocument& log) const override
        {
            AddOneChannelRecord(log, image.timeBase);
            return { true, {} };
        }
    } decoder;
    const DecoderStandIn standIn(Instrument::Recorder6250, decoder);
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    config.Topol = 5;
    EXPECT_NE(opening.OpenDownloadedLog(config, QByteArray(64, '\0'), 45000.0), nullptr);
    EXPECT_NE(opening.OpenDownloadedLog(config, QByteArray(64, '\0'), 45001.0), nullptr);
    const QList<TVen*> windows = host.logWindows();
    ASSERT_EQ(windows.size(), 2);
    const QString first = windows[0]->windowTitle();
    ASSERT_TRUE(first.startsWith(QStringLiteral("Recorded data ")));
    const int number = first.mid(14).toInt();
    EXPECT_EQ(windows[1]->windowTitle(), QStringLiteral("Recorded data %1").arg(number + 1));
    for (TVen* window : windows) {
        EXPECT_EQ(window->Modified, 1);
        EXPECT_EQ(window->Config.Topol, 2) << "the recorder is single-phase";
        EXPECT_EQ(window->ViewsReady, 1);
    }
}

TEST_F(LogOpeningTest, SaveAsWritesBothFormatsAndClearsModified)
{
    TVen* window = opening.OpenChosenFile(copy("families_v42.wzd", "orig.wzd"));
    ASSERT_NE(window, nullptr);
    for (const char* name : { "copy.wzd", "copy.wzdx" }) {
        window->Modified = 1;
        const QString target = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(opening.SaveAs(*window, target)) << name;
        EXPECT_EQ(window->Modified, 0) << name;
        EXPECT_TRUE(window->windowTitle().endsWith(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(QFileInfo(target).size() > 0) << name;
    }
    window->Modified = 1;
    EXPECT_FALSE(opening.SaveAs(*window, dir.filePath(QStringLiteral("copy.txt"))));
    EXPECT_EQ(window->Modified, 1);
}

// Opening a log sets its nominal frequency from its frequency records, after its wave event was
// recorded: the log saves as a wzd that opens with every sample, straight or by way of a wzdx.
TEST_F(LogOpeningTest, AWaveEventKeepsEverySampleAfterOpeningMovedTheNominalFrequency)
{
    const MovedNominalFrequency cases[] = { { 60, 5, 900, 50, 50 }, { 50, 5, 750, 400, 400 } };
    for (const MovedNominalFrequency& moved : cases) {
        SCOPED_TRACE(std::to_string(moved.recordedUnder) + " Hz to " +
            std::to_string(moved.movedTo) + " Hz");
        const QString source = dir.filePath(QStringLiteral("recorded.wzd"));
        WriteMovedNominalFrequencyLog(QFile::encodeName(source).toStdString(), moved);
        TVen* opened = opening.OpenChosenFile(source);
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(opened->Config.FNom, moved.movedTo);
        const QString saved = dir.filePath(QStringLiteral("saved.wzd"));
        const QString wzdx = dir.filePath(QStringLiteral("saved.wzdx"));
        const QString fromWzdx = dir.filePath(QStringLiteral("from-wzdx.wzd"));
        ASSERT_TRUE(opening.SaveAs(*opened, saved));
        ASSERT_TRUE(opening.SaveAs(*opened, wzdx));
        TVen* viaWzdx = opening.OpenChosenFile(wzdx);
        ASSERT_NE(viaWzdx, nullptr);
        ASSERT_TRUE(opening.SaveAs(*viaWzdx, fromWzdx));
        for (const QString& path : { saved, fromWzdx }) {
            SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
            TVen* again = opening.OpenChosenFile(path);
            ASSERT_NE(again, nullptr);
            ExpectEverySampleOfTheMovedLog(again->Document, moved);
        }
        opening.FileCloseAllClick();
    }
}

TEST_F(LogOpeningTest, SaveAsIntoReadOnlyFolderKeepsTheLogModified)
{
    TVen* window = opening.OpenChosenFile(copy("families_v42.wzd", "orig.wzd"));
    ASSERT_NE(window, nullptr);
    const QString title = window->windowTitle();
    // /proc refuses new files even to the superuser; others get a folder without write rights.
    QString folder = QStringLiteral("/proc");
    if (geteuid() != 0) {
        folder = dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    for (const char* name : { "/log.wzd", "/log.wzdx" }) {
        window->Modified = 1;
        EXPECT_FALSE(opening.SaveAs(*window, folder + QString::fromLatin1(name))) << name;
        EXPECT_EQ(window->Modified, 1) << name;
        EXPECT_EQ(window->windowTitle(), title) << name;
    }
}

TEST_F(LogOpeningTest, CloseAllClosesEveryUnmodifiedWindow)
{
    ASSERT_NE(opening.OpenChosenFile(copy("families_v42.wzd", "a.wzd")), nullptr);
    ASSERT_NE(opening.OpenChosenFile(copy("families_v42.wzd", "b.wzd")), nullptr);
    opening.FileCloseAllClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.logWindows().isEmpty());
}

// A translated catalogue reaches these messages only through the text table.
TEST_F(LogOpeningTest, MessagesComeFromTheTextTable)
{
    QStringList six;
    for (int i = 0; i < 6; ++i)
        six << copy("families_v42.wzd", QStringLiteral("l%1.wzd").arg(i));
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* text;
    };
    const Case cases[] = {
        { "drop limit", [&] { opening.DropFiles(six); }, "[CadenaTooManyFiles]" },
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        c.act();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.text), std::string::npos) << c.name;
    }
}

TEST_F(LogOpeningTest, SaveProposalJoinsFolderAndCaptionWithOneSeparator)
{
    EXPECT_EQ(LogOpening::SaveProposal("/home/user", "site.wzd"), "/home/user/site.wzd");
    EXPECT_EQ(LogOpening::SaveProposal("/data/site/", "site.wzd"), "/data/site/site.wzd");
}

// --- batch check -------------------------------------------------------------------------------

TEST(BatchCheck, TestNamesChangeOnlyTheFilesExtension)
{
    const struct {
        const char* path;
        const char* test;
    } cases[] = {
        { "/d/a.WZD", "/d/a_test.wzd" },
        { "/d/a.wzd", "/d/a_test.wzd" },
        // A folder named like a log keeps its name, so the files land where the log is.
        { "/x.wzd/a.wzd", "/x.wzd/a_test.wzd" },
        { "/d/a.wzd.wzd", "/d/a.wzd_test.wzd" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BatchTestName(QString::fromUtf8(c.path)), QString::fromUtf8(c.test)) << c.path;
        EXPECT_EQ(BatchWzdxName(BatchTestName(QString::fromUtf8(c.path))),
            QString::fromUtf8(c.test) + QLatin1Char('x'))
            << c.path;
    }
}

// A wzd whose flicker interval is no number opens and saves as wzd; the check's wzdx keeps the
// value too, rather than failing as if the disk were at fault.
TEST(BatchCheck, ALogWhoseFlickerIntervalIsNoNumberPassesEveryStep)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flicker.wzd"));
    LogDocument log;
    log.Config.instrumentType = Instrument::Recorder6250;
    log.Config.secondInterval = std::numeric_limits<double>::quiet_NaN();
    log.Records.Add(MakeRecord(77));
    log.Records.Get(0)->time = 45000;
    ASSERT_TRUE(logfile::SaveWzdFile(QFile::encodeName(path).toStdString(), log));
    std::ostringstream out;
    testing::internal::CaptureStderr();
    const int status = RunBatchCheck(path, out);
    const std::string said = testing::internal::GetCapturedStderr();
    SetBatchMessages(false);
    EXPECT_EQ(status, 0) << out.str() << said;
    EXPECT_EQ(said.find("Can not write file."), std::string::npos) << said;
    LogDocument again;
    ASSERT_TRUE(
        LoadWzdx(again, QFile::encodeName(BatchWzdxName(BatchTestName(path))).toStdString()));
    EXPECT_TRUE(std::isnan(again.Config.secondInterval));
}

} // namespace
