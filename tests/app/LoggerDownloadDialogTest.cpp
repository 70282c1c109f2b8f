// A 6280 download through the dialog, from the logger simulator on a fixed port, into a new
// log of the main window.
#include "AppTestSupport.h"
#include "LoggerPieces.h"
#include "LoggerSimulator.h"
#include "TestPaths.h"

#include "app/LogOpeningMainWindow.h"
#include "app/PortSelector.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "instruments/SerialSession.h"
#include "logwindow/TVen.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Medida.h"
#include "model/PerfilRMS.h"
#include "platform/SystemRegionalFormats.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using loggertest::Bytes;
using LoggerFault = loggertest::LoggerSimulator::Fault;

Bytes MakeImage(int mode)
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.applicationMode = static_cast<std::int16_t>(mode);
    for (int n = 0; n < 3; ++n) {
        const auto time = loggertest::Time(9, 3, 4, 10, 0, n);
        builder.records.push_back(
            mode == 0 ? loggertest::ThreePhaseTrendRecord(time) : loggertest::Record(mode, time));
    }
    if (mode == 4)
        builder.curvePieces.assign(3, Bytes(decoders::LoggerCurvePieceSize(mode)));
    builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 1, 0)));
    return builder.Build();
}

class LoggerDownloadDialogTest : public MainWindowTest {
protected:
    LoggerDownloadDialogTest() { SetBatchMessages(true); }
    ~LoggerDownloadDialogTest() override
    {
        for (TVen* log : logs.logWindows())
            log->Modified = 0;
        window.MdiArea->closeAllSubWindows();
        SetBatchMessages(false);
    }

    void Start()
    {
        const QString pty = QString::fromStdString(sim.SlavePath());
        auto settings = platform::OpenSettings();
        settings->setValue(platform::InstrumentTypeValue, QStringLiteral("6280"));
        settings->setValue(platform::FixedPortsValue, pty + "\r\n");
        settings.reset();
        window.ListPorts = [](QStringList& texts, QStringList& devices) { texts = devices = {}; };
        window.RefreshPortSelector();
        window.AppendFixedPorts();
        window.SelectorPserie->setCurrentIndex(0);
        dialog = window.DialDescarga.get();
        // The simulator answers at once: the dialog's own pauses need not last their seconds.
        dialog->Session().Waits.identified = 20;
        dialog->Session().Waits.close = 100;
        dialog->Session().Waits.reply = replyWaitMs;
        dialog->ShowMessage = [this](const QString& text, const QString&, QMessageBox::Icon) {
            messages << text;
        };
        dialog->AnalyserPath = [](TDialDescarga&, std::function<void(bool)> done) { done(false); };
        window.FileDownloadClick();
    }
    bool Finished(int ms = 30000)
    {
        return WaitUntil(
            [this] { return !dialog->isVisible() && !dialog->Closing() && window.isEnabled(); },
            ms);
    }
    QString Log() const { return dialog->Memo->toPlainText(); }
    // Downloads `image`; what the boxes said meanwhile (on standard error in a batch run), or
    // nothing when the download did not end.
    std::optional<QString> DownloadSaying(const Bytes& image)
    {
        sim.SetImage(image);
        testing::internal::CaptureStderr();
        Start();
        const bool finished = Finished();
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        return finished ? std::optional(said) : std::nullopt;
    }
    TVen* OnlyLog() const
    {
        const auto windows = logs.logWindows();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    loggertest::LoggerSimulator sim { MakeImage(0) };
    TVP window;
    LogOpeningMainWindow logs { window };
    TDialDescarga* dialog = nullptr;
    QStringList messages;
    int replyWaitMs = instruments::SessionWaits {}.reply;
};

TEST_F(LoggerDownloadDialogTest, EveryModeGroupOpensAsANewLog)
{
    // Trends, events with their curve pieces, harmonics, power: appMode 0, 3, 1, 2.
    const std::pair<int, int> modes[] = { { 0, 0 }, { 4, 3 }, { 7, 1 }, { 11, 2 } };
    for (const auto& [mode, appMode] : modes) {
        SCOPED_TRACE(mode);
        sim.SetImage(MakeImage(mode));
        Start();
        ASSERT_TRUE(Finished()) << Log().toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_TRUE(Log().contains("DX6280"));
        EXPECT_TRUE(Log().contains("Download complete. Received Code=F"));
        TVen* log = OnlyLog();
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->Config.appMode, appMode);
        EXPECT_EQ(log->Config.instrumentType, Instrument::Logger6280);
        EXPECT_EQ(log->Config.serialNumber, "6280A1234567");
        EXPECT_EQ(log->Document.Screens.size(), 1u);
        if (mode == 0) {
            EXPECT_EQ(log->Document.Records.Count(), 6u); // volts and amps, frequency
            EXPECT_FLOAT_EQ(log->Config.VNom, 230.0f);
        }
        log->Modified = 0;
        window.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The dialog holds the main window disabled while the log opens: once it is back, the new log
// is the one Save as, the tool bars and the channel boxes speak of, with a log already open.
TEST_F(LoggerDownloadDialogTest, DownloadedLogIsTheActiveOneOnceTheDialogHasClosed)
{
    window.show();
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        Start();
        ASSERT_TRUE(Finished()) << Log().toStdString();
        const QList<TVen*> windows = logs.logWindows();
        ASSERT_EQ(windows.size(), n);
        TVen* added = windows.back();
        EXPECT_EQ(logs.ActiveLog(), added);
        ASSERT_NE(window.MdiArea->activeSubWindow(), nullptr);
        EXPECT_TRUE(window.MdiArea->activeSubWindow()->isAncestorOf(added));
        EXPECT_TRUE(added->WindowMenuItem->isChecked());
        EXPECT_FALSE(windows.front() != added && windows.front()->WindowMenuItem->isChecked());
        EXPECT_TRUE(window.FileSaveAs->isEnabled());
        EXPECT_TRUE(window.BotonSaveFile->isEnabled());
        EXPECT_TRUE(window.ChannelsToolbar->isVisible());
        EXPECT_TRUE(window.ChannelsToolbar->isEnabled());
    }
}

// Cancel stays offered while the memory comes; pressed then, it ends the transfer and no log
// opens.
TEST_F(LoggerDownloadDialogTest, CancelDuringTheTransferOpensNoLog)
{
    // The logger keeps silent at the second record: the press falls inside the transfer.
    sim.Inject("{102,rec,rec1}", LoggerFault::Silence);
    Start();
    ASSERT_TRUE(WaitUntil([this] { return sim.Received("{102,rec,rec1}") > 0; }))
        << Log().toStdString();
    ASSERT_TRUE(dialog->BotonCancel->isVisible());
    dialog->BotonCancel->click();
    ASSERT_TRUE(Finished(5000));
    WaitUntil([] { return false; }, 1500);
    EXPECT_TRUE(logs.logWindows().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(dialog->ComPort->isOpen());
}

TEST_F(LoggerDownloadDialogTest, FaultsOnTheLineAreAskedAgainAndTheLogIsWhole)
{
    sim.Inject("{102,rec,rec0}", LoggerFault::BadCrc);
    sim.Inject("{102,rec,rec1}", LoggerFault::Silence);
    sim.Inject("{102,rec,rec2}", LoggerFault::SplitFrame);
    sim.Inject("{102,rec,hdr1}", LoggerFault::Garbage);
    sim.Inject("{102,rec,scr0}", LoggerFault::ExtraBytes);
    Start();
    ASSERT_TRUE(Finished()) << Log().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(sim.Received("{102,rec,rec0}"), 2);
    EXPECT_EQ(sim.Received("{102,rec,rec1}"), 2);
    EXPECT_EQ(sim.Received("{102,rec,rec2}"), 1);
    EXPECT_EQ(sim.Received("{102,rec,hdr1}"), 1);
    EXPECT_EQ(sim.Received("{102,rec,scr0}"), 2);
    EXPECT_TRUE(Log().contains("CRC Mismatch"));
    EXPECT_TRUE(Log().contains("Too Many Bytes received"));
    TVen* log = OnlyLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Document.Records.Count(), 6u);
}

TEST_F(LoggerDownloadDialogTest, SilenceAndBusyEndWithTheirMessages)
{
    struct Case {
        LoggerFault fault;
        int times;
        const char* text;
    };
    const Case cases[] = { { LoggerFault::Silence, 5, "CadenaConnectionBroke" },
        { LoggerFault::Busy, 1, "CadenaPleaseSetThe" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        for (int n = 0; n < c.times; ++n)
            sim.Inject("{100,dir,}", c.fault);
        Start();
        ASSERT_TRUE(Finished()) << Log().toStdString();
        EXPECT_EQ(messages, QStringList { window.Text(c.text) });
        EXPECT_TRUE(logs.logWindows().isEmpty());
    }
}

TEST_F(LoggerDownloadDialogTest, DirectoryOfAnotherLengthIsReadOrRefusedWithAWord)
{
    // Longer: its first fields are the directory, and the log opens whole.
    sim.Inject("{100,dir,}", LoggerFault::LongerPayload);
    Start();
    ASSERT_TRUE(Finished()) << Log().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    TVen* log = OnlyLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Document.Records.Count(), 6u);
    log->Modified = 0;
    window.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Shorter every time: asked for five times, then a message that says so.
    for (int n = 0; n < 5; ++n)
        sim.Inject("{100,dir,}", LoggerFault::ShorterPayload);
    const int asked = sim.Received("{100,dir,}");
    Start();
    ASSERT_TRUE(Finished()) << Log().toStdString();
    EXPECT_EQ(sim.Received("{100,dir,}"), asked + 1 + 5); // the probe's, then the download's
    ASSERT_EQ(messages.size(), 1) << Log().toStdString();
    EXPECT_TRUE(messages[0].contains("directory is damaged")) << messages[0].toStdString();
    EXPECT_TRUE(Log().contains("Download ended. Received Code=-1"));
    EXPECT_TRUE(logs.logWindows().isEmpty());
}

TEST_F(LoggerDownloadDialogTest, FailuresNameWhatHappened)
{
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* message;
        const char* code;
    };
    const Case cases[] = {
        { "unknown mode",
            [](Bytes& image) { loggertest::Put16(image, loggertest::kDirectoryMode, 6); },
            "mode this program cannot read", "Code=?" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Bytes image = MakeImage(0);
        c.damage(image);
        sim.SetImage(image);
        Start();
        ASSERT_TRUE(Finished()) << Log().toStdString();
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
        EXPECT_TRUE(Log().contains(c.code)) << Log().toStdString();
        EXPECT_FALSE(Log().contains(QChar(0)));
        EXPECT_TRUE(logs.logWindows().isEmpty());
    }
}

// Settings of one recording mode, a directory of another: the download sizes the records by
// the directory's mode, smaller here, so only the first of the three records of the settings'
// mode arrives whole. It makes the log; the user is told of the two left out and why.
TEST_F(LoggerDownloadDialogTest, RecordsTheDownloadCutShortAreLeftOutAndCounted)
{
    Bytes image = MakeImage(0);
    loggertest::Put16(image, loggertest::kDirectoryMode, 2);
    const std::optional<QString> said = DownloadSaying(image);
    ASSERT_TRUE(said) << Log().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    TVen* log = OnlyLog();
    ASSERT_NE(log, nullptr) << said->toStdString();
    EXPECT_EQ(log->Document.Records.Count(), 2u); // volts and amps, frequency
    EXPECT_EQ(log->Config.appMode, 0);
    EXPECT_EQ(log->Document.Screens.size(), 1u);
    for (const char* told :
        { "recording mode 0, its memory directory mode 2", "left out of the log: 2" })
        EXPECT_TRUE(said->contains(told)) << told << "\n" << said->toStdString();
}

// The logger answers every request, yet one record always fails its check and one saved screen
// never comes: the log opens with what arrived, and the user is told which pieces were not
// received and why, the memo in sentences rather than frame bytes.
TEST_F(LoggerDownloadDialogTest, PiecesNotReceivedAreNamedAndTheRestIsKept)
{
    loggertest::LoggerImageBuilder builder;
    for (int n = 0; n < 3; ++n)
        builder.records.push_back(
            loggertest::ThreePhaseTrendRecord(loggertest::Time(9, 3, 4, 10, 0, n)));
    builder.screens.assign(2, builder.Screen(loggertest::Time(9, 3, 4, 10, 1, 0)));
    for (int n = 0; n < 5; ++n) {
        sim.Inject("{102,rec,rec1}", LoggerFault::BadCrc);
        sim.Inject("{102,rec,scr1}", LoggerFault::Silence);
    }
    const std::optional<QString> said = DownloadSaying(builder.Build());
    ASSERT_TRUE(said) << Log().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    TVen* log = OnlyLog();
    ASSERT_NE(log, nullptr) << said->toStdString() << Log().toStdString();
    EXPECT_EQ(log->Document.Records.Count(), 4u);
    EXPECT_EQ(log->Document.Screens.size(), 1u);
    for (const char* told :
        { "Records whose data from the instrument kept failing its check were left out of the "
          "log: no. 2 of 3",
            "Screens the logger did not send were left out of the log: no. 2 of 2" })
        EXPECT_TRUE(said->contains(told)) << told << "\n" << said->toStdString();
    EXPECT_TRUE(Log().contains("CRC Mismatch: record 2 of 3 is asked for again"))
        << Log().toStdString();
    EXPECT_FALSE(Log().contains("{102,dat")) << Log().toStdString();
}

// Each record of `count`, one second apart from 10:00:00, in its own voltage.
Bytes TrendImage(int count)
{
    loggertest::LoggerImageBuilder builder;
    for (int n = 0; n < count; ++n)
        builder.records.push_back(loggertest::ThreePhaseTrendRecord(
            loggertest::Time(9, 3, 4, 10, 0, n), static_cast<std::uint16_t>(17000 + n)));
    return builder.Build();
}

// Records the logger leaves unanswered in a row, every send of them, while it answers its line
// check: each is asked for, and so is every record after them; the log keeps all the others at
// their times and the notice names exactly the unanswered ones.
TEST_F(LoggerDownloadDialogTest, UnansweredRecordsInARowLoseOnlyThemselves)
{
    struct Case {
        std::vector<int> unanswered; // record numbers, from 1
        const char* told;
    };
    const Case cases[] = {
        { { 6, 7 }, "Records the logger did not send were left out of the log: no. 6-7 of 12" },
        { { 6, 7, 8 }, "Records the logger did not send were left out of the log: no. 6-8 of 12" },
    };
    replyWaitMs = 100; // each unanswered send costs the resend wait
    const auto command = [](int record) {
        return "{102,rec,rec" + std::to_string(record - 1) + "}";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        const auto silent = [&c](int record) {
            return std::count(c.unanswered.begin(), c.unanswered.end(), record) > 0;
        };
        std::vector<int> before;
        for (int record = 1; record <= 12; ++record)
            before.push_back(sim.Received(command(record)));
        for (const int record : c.unanswered)
            for (int n = 0; n < 5; ++n)
                sim.Inject(command(record), LoggerFault::Silence);
        const std::optional<QString> said = DownloadSaying(TrendImage(12));
        ASSERT_TRUE(said) << Log().toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        for (int record = 1; record <= 12; ++record)
            EXPECT_EQ(sim.Received(command(record)) - before[std::size_t(record - 1)],
                silent(record) ? 5 : 1)
                << record;
        TVen* log = OnlyLog();
        ASSERT_NE(log, nullptr) << said->toStdString() << Log().toStdString();
        std::vector<int> seconds, kept;
        for (std::uint32_t i = 0; i < log->Document.Records.Count(); ++i)
            if (log->Document.Records.Get(i)->kindTag == Medida::KindTag)
                seconds.push_back(DecodeDateTime(log->Document.Records.Get(i)->time).second);
        for (int record = 1; record <= 12; ++record)
            if (!silent(record))
                kept.push_back(record - 1);
        EXPECT_EQ(seconds, kept);
        EXPECT_TRUE(said->contains(c.told)) << said->toStdString();
        EXPECT_FALSE(said->contains("not asked for")) << said->toStdString();
        log->Modified = 0;
        window.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An event recording of `mode`: a dip on phase 1 from 12:00:00 to 12:00:02, a swell from
// 12:00:03 to 12:00:05, and 40 curve pieces, piece i at second i of the first profile. The
// minimum of every phase in piece i is `minima[i]` counts, the maximum 400 more.
Bytes EventImage(int mode, const std::vector<std::uint16_t>& minima)
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.applicationMode = static_cast<std::int16_t>(mode);
    const struct {
        int second, transition;
        std::uint32_t piece;
    } transitions[] = { { 0, 0, 0 }, { 2, 3, 2 }, { 3, 1, 3 }, { 5, 3, 5 } };
    for (const auto& t : transitions)
        builder.records.push_back(loggertest::EventRecord(
            mode, loggertest::Time(9, 3, 4, 12, 0, t.second), t.transition, 1, t.piece));
    for (const std::uint16_t minimum : minima)
        builder.curvePieces.push_back(
            loggertest::CurvePiece(mode, minimum, static_cast<std::uint16_t>(minimum + 400)));
    return builder.Build();
}

// Curve piece 21 of 40, never sent or always failing its check, lies in both events' profiles:
// each profile has a gap at that piece's second and every other sample at its own, each extreme
// is that of the samples present, and the notice names the piece and both events. In each event
// mode.
TEST_F(LoggerDownloadDialogTest, LostCurvePieceLeavesAGapAndMovesNoSample)
{
    constexpr int kLost = 20;
    std::vector<std::uint16_t> minima(40);
    for (std::size_t i = 0; i < minima.size(); ++i)
        minima[i] = static_cast<std::uint16_t>(2000 + 10 * i);
    minima[21] = 1000; // the dip's deepest second (its samples 19-21)
    minima[22] = 50; // past the dip, within the swell's samples (pieces 22-24)
    minima[25] = 6000; // past the swell
    const double scale = decoders::MakeLoggerScales(loggertest::DefaultSettings(), 0).eventVoltage;
    replyWaitMs = 100;
    const std::string lost = "{102,rec,crv" + std::to_string(kLost) + "}";
    for (const int mode : { 3, 4, 5 }) {
        for (const LoggerFault fault : { LoggerFault::Silence, LoggerFault::BadCrc }) {
            SCOPED_TRACE(
                std::to_string(mode) + (fault == LoggerFault::Silence ? " silent" : " crc"));
            for (int n = 0; n < 5; ++n)
                sim.Inject(lost, fault);
            const std::optional<QString> said = DownloadSaying(EventImage(mode, minima));
            ASSERT_TRUE(said) << Log().toStdString();
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            TVen* log = OnlyLog();
            ASSERT_NE(log, nullptr) << said->toStdString() << Log().toStdString();
            std::vector<const PerfilRMS*> profiles;
            std::vector<const Dip*> events;
            for (std::uint32_t i = 0; i < log->Document.Records.Count(); ++i) {
                const Base* record = log->Document.Records.Get(i);
                if (record->kindTag == PerfilRMS::KindTag)
                    profiles.push_back(static_cast<const PerfilRMS*>(record));
                else if (record->kindTag == Dip::KindTag || record->kindTag == Swell::KindTag)
                    events.push_back(static_cast<const Dip*>(record));
            }
            ASSERT_EQ(profiles.size(), 2u);
            ASSERT_EQ(events.size(), 2u);
            // The swell's profile starts at piece 3.
            for (const std::size_t first : { 0u, 3u }) {
                const std::vector<float>& samples = profiles[first == 0 ? 0 : 1]->minima[0];
                ASSERT_EQ(samples.size(), minima.size() - first);
                for (std::size_t k = 0; k < samples.size(); ++k) {
                    if (first + k == kLost)
                        EXPECT_TRUE(std::isnan(samples[k])) << k;
                    else
                        EXPECT_FLOAT_EQ(samples[k], float(minima[first + k] * scale)) << k;
                }
            }
            EXPECT_FLOAT_EQ(events[0]->extremeValue, float(1000 * scale));
            EXPECT_FLOAT_EQ(events[1]->extremeValue, float((2000 + 10 * 24 + 400) * scale));
            const platform::RegionalFormats& formats = platform::systemRegionalFormats();
            const std::string told[] = {
                fault == LoggerFault::Silence
                    ? "Curve pieces the logger did not send were left out of the log: no. 21 of 40"
                    : "Curve pieces whose data from the instrument kept failing its check were "
                      "left out of the log: no. 21 of 40",
                "RMS profiles with gaps where curve pieces were not received "
                "(extreme values come from the samples present): Dip on phase 1 at " +
                    platform::dateTimeText(events[0]->time, formats) + ", Swell on phase 1 at " +
                    platform::dateTimeText(events[1]->time, formats),
            };
            for (const std::string& text : told)
                EXPECT_TRUE(said->contains(QString::fromStdString(text))) << text << "\n"
                                                                          << said->toStdString();
            log->Modified = 0;
            window.MdiArea->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// German texts stay in the catalogue cache of the process: the tests that read them come last.
// A German reader is told what is wrong with the memory in German, refused or not.
TEST_F(LoggerDownloadDialogTest, DamageIsToldInTheReadersLanguage)
{
    const GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* told;
        bool opens;
    };
    const Case cases[] = {
        { "records past the end",
            [](Bytes& image) { loggertest::Put16(image, loggertest::kDirectoryMode, 2); },
            "Datensätze hinter dem Ende des heruntergeladenen Speichers wurden nicht in die "
            "Aufzeichnung übernommen: 2",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = MakeImage(0);
        c.damage(image);
        const std::optional<QString> said = DownloadSaying(image);
        ASSERT_TRUE(said) << Log().toStdString();
        EXPECT_TRUE(said->contains(QString::fromUtf8(c.told))) << said->toStdString();
        EXPECT_FALSE(said->contains("damaged")) << said->toStdString();
        EXPECT_EQ(logs.logWindows().size(), c.opens ? 1 : 0);
        for (TVen* log : logs.logWindows())
            log->Modified = 0;
        window.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Three records and two saved screens; the second of each stamped with an impossible time.
Bytes ImageWithImpossibleTimes()
{
    loggertest::LoggerImageBuilder builder;
    for (int n = 0; n < 3; ++n)
        builder.records.push_back(
            loggertest::ThreePhaseTrendRecord(loggertest::Time(9, n == 1 ? 13 : 3, 4, 10, 0, n)));
    builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 10, 1, 0)));
    builder.screens.push_back(builder.Screen(loggertest::Time(9, 13, 4, 10, 2, 0)));
    return builder.Build();
}

// A record and a saved screen with an impossible time no longer lose the download: the log
// opens with the rest, and the reader is told which were left out, by number and the time of the
// one before, and why.
TEST_F(LoggerDownloadDialogTest, ImpossibleTimesAreLeftOutAndNamedInTheReadersLanguage)
{
    const auto at = [](int minute, int second) {
        DateTimeParts parts;
        parts.year = 2009;
        parts.month = 3;
        parts.day = 4;
        parts.hour = 10;
        parts.minute = minute;
        parts.second = second;
        return platform::dateTimeText(
            EncodeDateTime(parts).value_or(0), platform::systemRegionalFormats());
    };
    struct Case {
        bool german;
        std::string records;
        std::string screens;
    };
    const Case cases[] = {
        { false,
            "Records without a valid time were left out of the log: no. 2 (after " + at(0, 0) +
                ") of 3",
            "Screens without a valid time were left out of the log: no. 2 (after " + at(1, 0) +
                ") of 2" },
        { true,
            "Datensätze ohne gültige Zeit wurden nicht in die Aufzeichnung übernommen: Nr. 2 "
            "(nach " +
                at(0, 0) + ") von 3",
            "Bildschirme ohne gültige Zeit wurden nicht in die Aufzeichnung übernommen: Nr. 2 "
            "(nach " +
                at(1, 0) + ") von 2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.german);
        std::optional<GermanMessages> german;
        if (c.german)
            german.emplace(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
        const std::optional<QString> said = DownloadSaying(ImageWithImpossibleTimes());
        ASSERT_TRUE(said) << Log().toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        TVen* log = OnlyLog();
        ASSERT_NE(log, nullptr) << said->toStdString();
        EXPECT_EQ(log->Document.Records.Count(), 4u); // two records: volts and amps, frequency
        EXPECT_EQ(log->Document.Screens.size(), 1u);
        for (const std::string& told : { c.records, c.screens })
            EXPECT_TRUE(said->contains(QString::fromStdString(told))) << told << "\n"
                                                                      << said->toStdString();
        log->Modified = 0;
        window.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// On a German desktop the memo reads German, with the numbers in their places.
TEST_F(LoggerDownloadDialogTest, MemoReadsInTheUsersLanguage)
{
    const GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
    sim.Inject("{100,dir,}", LoggerFault::LongerPayload);
    sim.Inject("{102,rec,rec0}", LoggerFault::BadCrc);
    Start();
    ASSERT_TRUE(Finished()) << Log().toStdString();
    const QStringList memo = Log().split('\n');
    const char* const german_lines[] = {
        "Drexo-Gerät erkannt",
        "DX6280 erkannt",
        "{ok} empfangen",
        "Verzeichnis wird angefordert",
        "Verzeichnisantwort empfangen",
        "Verzeichnis mit 62 Bytes: die ersten 48 gelesen",
        "Kopfdaten werden angefordert",
        "Datensätze werden angefordert",
        "CRC-Fehler: Datensatz 1 von 3 wird erneut angefordert",
        "Bildschirme werden angefordert",
        "Miniaturbilder werden angefordert",
        "Kurven werden angefordert",
        "Herunterladen abgeschlossen. Empfangener Code=F",
    };
    for (const char* line : german_lines)
        EXPECT_TRUE(memo.contains(QString::fromUtf8(line))) << line << "\n" << Log().toStdString();
    for (const char* english : { "Requesting", "Received", "Directory" })
        EXPECT_FALSE(Log().contains(english)) << english;
}

} // namespace
