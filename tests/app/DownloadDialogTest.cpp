// The download dialog against an instrument simulator on a pseudo-terminal, reached as the
// user reaches it: a fixed port naming the terminal, or an instrument's entry of the selector.
#include "AppTestSupport.h"
#include "FinishingProtocol.h"
#include "IdentificationSimulator.h"

#include "app/PortSelector.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "model/Configuration.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>

#include <memory>

namespace {

using Sim = test_support::IdentificationSimulator;

class DownloadDialogTest : public MainWindowTest {
protected:
    // Boxes of other windows (the splash screen's hint for a remembered logger) must not
    // stop the test.
    DownloadDialogTest() { SetBatchMessages(true); }
    ~DownloadDialogTest() override { SetBatchMessages(false); }

    Sim sim;
    std::unique_ptr<TVP> window;
    TDialDescarga* dialog = nullptr;
    QStringList messages;
    // The program's own message boxes instead of noting the texts.
    bool realBoxes = false;
    // Calls of the analyser path, each with the number of "\r" the instrument had seen then.
    std::vector<int> analyserCalls;

    // `entry`: the selector text of an instrument's port on the terminal; empty for a fixed
    // port naming the terminal.
    void Start(const QString& rememberedType, const QString& entry = {})
    {
        const QString pty = QString::fromStdString(sim.SlavePath());
        auto settings = platform::OpenSettings();
        settings->setValue(platform::InstrumentTypeValue, rememberedType);
        settings->setValue(platform::FixedPortsValue, entry.isEmpty() ? pty + "\r\n" : QString());
        settings.reset();
        window = std::make_unique<TVP>();
        window->ListPorts = [entry, pty](QStringList& texts, QStringList& devices) {
            texts = entry.isEmpty() ? QStringList() : QStringList { entry };
            devices = entry.isEmpty() ? QStringList() : QStringList { pty };
        };
        window->RefreshPortSelector();
        window->AppendFixedPorts();
        window->SelectorPserie->setCurrentIndex(0);
        dialog = window->DialDescarga.get();
        // The simulator answers at once: the dialog's own pauses need not last their seconds.
        dialog->Session().Waits.identified = 20;
        dialog->Session().Waits.close = 100;
        dialog->InstrumentTypeText = rememberedType;
        if (!realBoxes)
            dialog->ShowMessage = [this](const QString& text, const QString&, QMessageBox::Icon) {
                messages << text;
            };
        dialog->AnalyserPath = [this](TDialDescarga&, std::function<void(bool)> done) {
            analyserCalls.push_back(sim.Received(""));
            done(false);
        };
        // As without an open log; the download must not enable it.
        window->MenuView->menuAction()->setEnabled(false);
        window->InstrumentIdentity = { "earlier", "download", "left" };
        window->FileDownloadClick();
    }
    bool Finished(int ms = 15000)
    {
        return WaitUntil(
            [this] { return !dialog->isVisible() && !dialog->Closing() && window->isEnabled(); },
            ms);
    }
    QString Text(const char* name) const { return window->Text(name); }
    QString Log() const { return dialog->Memo->toPlainText(); }
    // The instrument stays recognised, its download answered "not supported".
    void DropDownload(Instrument instrument)
    {
        instruments::InstrumentRow* row = Row(instrument);
        ASSERT_NE(row, nullptr);
        row->createDownload = nullptr;
    }
    // The instrument's row, its download replaced by one that finishes with `code`.
    void FinishWith(Instrument instrument, int code, bool throws = false)
    {
        instruments::InstrumentRow* row = Row(instrument);
        ASSERT_NE(row, nullptr);
        row->createDownload = [code, throws](instruments::DownloadSession&) {
            return std::make_unique<FinishingProtocol>(code, throws);
        };
    }
    instruments::InstrumentRow* Row(Instrument instrument)
    {
        for (instruments::InstrumentRow& row : dialog->Instruments)
            if (row.instrument == instrument)
                return &row;
        return nullptr;
    }
    // What the dialog handed over to be opened.
    QByteArray handedImage;
};

TEST_F(DownloadDialogTest, FirstStartStoresPortZeroAndTheAnalyserType)
{
    TVP first;
    auto settings = platform::OpenSettings();
    EXPECT_EQ(settings->value(platform::SerialPortValue).toInt(), 0);
    EXPECT_EQ(settings->value(platform::InstrumentTypeValue).toString(), "Q5x");
    EXPECT_EQ(first.DialDescarga->InstrumentTypeText, "Q5x");
}

TEST_F(DownloadDialogTest, FirstStartOffersTheRecordersSettingsOnlyOnTheRecordersPort)
{
    TVP first;
    const bool recorder = first.IsRecorderEntry(first.SelectorPserie->currentIndex());
    EXPECT_EQ(first.FileSettings->isEnabled(), recorder);
    EXPECT_EQ(first.BotonSettings6250->isEnabled(), recorder);
}

// Without a selected port, or on the Q56-II's entry, the main window answers before any
// dialog shows and stays usable.
TEST_F(DownloadDialogTest, NoPortOrTheNewerAnalyserIsAnsweredByTheMainWindow)
{
    struct Row {
        QStringList entries;
        int selected;
        const char* message;
    };
    for (const Row& row :
        { Row { {}, -1, "CadenaNoInstrDetected" }, Row { { "COM1" }, -1, "CadenaNoInstrDetected" },
            Row { { "DREXO Q56-II (ttyACM1)" }, 0, "T_UseAdvanced" } }) {
        window = std::make_unique<TVP>();
        window->ListPorts = [&row](QStringList& texts, QStringList& devices) {
            texts = devices = row.entries;
        };
        window->RefreshPortSelector();
        window->SelectorPserie->setCurrentIndex(row.selected);
        window->InstrumentIdentity = { "earlier", "download", "left" };
        testing::internal::CaptureStderr();
        window->FileDownloadClick();
        const QString shown = QString::fromStdString(testing::internal::GetCapturedStderr());
        SCOPED_TRACE(row.message);
        EXPECT_TRUE(shown.contains(Text(row.message))) << shown.toStdString();
        EXPECT_FALSE(window->DialDescarga->isVisible());
        EXPECT_TRUE(window->isEnabled());
        // Only a download that got as far as a port forgets the last identity.
        EXPECT_EQ(window->InstrumentIdentity[0] == "earlier", row.selected < 0);
    }
}

struct DispatchCase {
    const char* name;
    Sim::Kind kind;
    std::array<std::uint8_t, 3> recorderBytes;
    const char* versionReply;
    const char* entry; // "" for the fixed port
    const char* message; // the text's name
    const char* remembered; // the instrument type stored afterwards
};

void PrintTo(const DispatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class DispatchTest : public DownloadDialogTest,
                     public ::testing::WithParamInterface<DispatchCase> { };

TEST_P(DispatchTest, EachIdentifiedInstrumentGetsItsAnswer)
{
    const DispatchCase& c = GetParam();
    sim.SetKind(c.kind);
    sim.SetRecorderBytes(c.recorderBytes);
    if (c.versionReply)
        sim.SetVersionReply(c.versionReply);
    Start("Q5x", c.entry);
    // The recorder's own download runs against its own simulator.
    DropDownload(Instrument::Recorder6250);
    ASSERT_TRUE(Finished());
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString() << Log().toStdString();
    EXPECT_TRUE(messages[0].contains(Text(c.message))) << messages[0].toStdString();
    EXPECT_EQ(dialog->InstrumentTypeText, c.remembered);
    EXPECT_EQ(
        platform::OpenSettings()->value(platform::InstrumentTypeValue).toString(), c.remembered);
    EXPECT_FALSE(dialog->ComPort->isOpen());
    EXPECT_FALSE(window->MenuView->menuAction()->isEnabled());
}

// An identified recorder without its download protocol is answered "Instrument not
// supported" after its type is remembered; the logger's download finds no directory frame in
// the identification simulator's replies and ends as a broken connection.
INSTANTIATE_TEST_SUITE_P(Rows, DispatchTest,
    ::testing::Values(DispatchCase { "LoggerOnFixedPort", Sim::Kind::Logger, {}, nullptr, "",
                          "CadenaConnectionBroke", "6280" },
        DispatchCase { "LoggerOnItsUsbEntry", Sim::Kind::Logger, {}, nullptr, "DREXO 6280",
            "CadenaConnectionBroke", "6280USB" },
        DispatchCase { "OldLoggerFirmware", Sim::Kind::Logger, {},
            "Drexo 6280, PQ logger, V01.09\r\n", "", "CadenaFW6280_1", "Q5x" },
        DispatchCase { "Busy", Sim::Kind::Busy, {}, nullptr, "", "CadenaPleaseSetThe", "Q5x" },
        DispatchCase { "Recorder6250", Sim::Kind::Recorder, { 0x80, 0, 0 }, nullptr, "DREXO KS6250",
            "CadenaInstrNotSupp", "6250" },
        DispatchCase { "RecognisedRecorderWithoutProtocol", Sim::Kind::Recorder, { 0x40, 0, 0 },
            nullptr, "DREXO KS6250", "CadenaInstrNotSupp", "Q5x" },
        DispatchCase { "RecorderNt", Sim::Kind::Recorder, { 0x40, 0, 0x40 }, nullptr,
            "DREXO KS6250", "CadenaNoInstrDetected", "Q5x" },
        DispatchCase { "RecorderSt", Sim::Kind::Recorder, { 0x40, 0, 0xC0 }, nullptr,
            "DREXO KS6250", "CadenaNoInstrDetected", "Q5x" },
        DispatchCase { "RecorderThatAnswersNothingKnown", Sim::Kind::Recorder, { 0xC0, 0, 0 },
            nullptr, "DREXO KS6250", "CadenaNoInstrDetected", "Q5x" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadDialogTest, LoggerIdentityReachesTheMainWindow)
{
    sim.SetKind(Sim::Kind::Logger);
    Start("Q5x");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(window->InstrumentIdentity[0], "PQ logger");
    EXPECT_EQ(window->InstrumentIdentity[1], "V01.10");
    EXPECT_EQ(window->InstrumentIdentity[2], "6280A1234567");
    EXPECT_TRUE(Log().contains("DX6280 Detected"));
    // The analyser was tried first, before the logger probe sent anything.
    EXPECT_EQ(analyserCalls, std::vector<int> { 0 });
    EXPECT_EQ(sim.Received("?"), 0); // no recorder probe on a plain port
}

// A recorder behind an adapter the port naming does not know: the user marks its typed port
// as the recorder's among the fixed ports, and it is reached as through its own entry.
TEST_F(DownloadDialogTest, FixedPortMarkedAsTheRecordersIsProbedAsARecorder)
{
    sim.SetKind(Sim::Kind::Recorder);
    sim.SetRecorderBytes({ 0x80, 0, 0 });
    platform::OpenSettings()->setValue(
        platform::RecorderPortsValue, QString::fromStdString(sim.SlavePath()) + "\r\n");
    Start("Q5x");
    DropDownload(Instrument::Recorder6250);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(messages, QStringList { Text("CadenaInstrNotSupp") });
    EXPECT_EQ(dialog->InstrumentTypeText, "6250");
    EXPECT_TRUE(analyserCalls.empty());
    EXPECT_GE(sim.Received("?"), 1);
    window->SelectorPserieChange();
    EXPECT_TRUE(window->BotonSettings6250->isEnabled());
    EXPECT_TRUE(window->FileSettings->isEnabled());
}

TEST_F(DownloadDialogTest, ClampMeterEntryRunsNoIdentification)
{
    Start("Q5x", "DREXO 582");
    // Each download starts without the identity of the last instrument.
    EXPECT_EQ(window->InstrumentIdentity, (std::array<QString, 3> { "X", "X", "X" }));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(sim.Received(""), 0);
    EXPECT_EQ(sim.Received("?"), 0);
    EXPECT_TRUE(analyserCalls.empty());
}

TEST_F(DownloadDialogTest, RememberedLoggerIsProbedBeforeTheAnalyser)
{
    Start("6280");
    ASSERT_TRUE(Finished(20000));
    // Five unanswered "\r" first, then the analyser path, then the message.
    EXPECT_EQ(analyserCalls, std::vector<int> { 5 });
    EXPECT_EQ(messages, QStringList { Text("CadenaNoInstrDetected") });
    for (int attempt = 1; attempt <= 5; ++attempt)
        EXPECT_TRUE(Log().contains(QString("No response on attempt %1").arg(attempt)));
}

TEST_F(DownloadDialogTest, StrayRepliesShowOneMessageAndLogEach)
{
    sim.SetKind(Sim::Kind::Stray);
    Start("6280");
    ASSERT_TRUE(WaitUntil([this] { return sim.Received("") >= 3; }));
    ASSERT_TRUE(WaitUntil([this] { return Log().count(Text("T_IncorrectResponse")) >= 3; }));
    dialog->close();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(messages, QStringList { Text("T_IncorrectResponse") });
}

TEST_F(DownloadDialogTest, CancelAndCloseBoxInTheMiddleOfAProbe)
{
    for (const bool cancel : { true, false }) {
        SCOPED_TRACE(cancel ? "Cancel" : "close box");
        messages.clear();
        Start("6280");
        ASSERT_TRUE(WaitUntil([this] { return sim.Received("") >= 1; }));
        if (cancel)
            dialog->BotonCancel->click();
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        // The line stays open a moment for the instrument to finish, the main window
        // disabled meanwhile.
        EXPECT_TRUE(dialog->Closing());
        EXPECT_FALSE(window->isEnabled());
        ASSERT_TRUE(Finished(3000));
        EXPECT_FALSE(dialog->ComPort->isOpen());
        EXPECT_EQ(dialog->Session().Current(), nullptr);
        const int sent = sim.Received("");
        WaitUntil([] { return false; }, 1500);
        EXPECT_EQ(sim.Received(""), sent); // no retry after the close
        EXPECT_TRUE(messages.isEmpty());
    }
}

// The dialog stays on top: a box without it as parent would open behind it, and the user
// would face a dialog that looks frozen.
TEST_F(DownloadDialogTest, BoxesRaisedDuringADownloadOpenAsChildrenOfTheDialog)
{
    SetBatchMessages(false);
    realBoxes = true;
    sim.SetKind(Sim::Kind::Busy);
    QList<QPair<QString, QWidget*>> boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                boxes.append({ box->text(), box->parentWidget() });
                box->accept();
            }
    });
    answer.start(50);
    Start("6280");
    ASSERT_TRUE(Finished());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].first, Text("CadenaPleaseSetThe"));
    EXPECT_EQ(boxes[0].second, dialog);
}

// ---- Download protocols plugged in by a table row ----

struct FinishCase {
    const char* name;
    int code;
    bool throws;
    int opened; // what opening the hand-over returns
    const char* message; // nullptr: none; otherwise a text name, or the text itself
};

void PrintTo(const FinishCase& c, std::ostream* out)
{
    *out << c.name;
}

class DownloadFinishTest : public DownloadDialogTest,
                           public ::testing::WithParamInterface<FinishCase> { };

TEST_P(DownloadFinishTest, FinishedDownloadIsHandedOverOrExplained)
{
    const FinishCase& c = GetParam();
    sim.SetKind(Sim::Kind::Logger);
    int handOvers = 0;
    Configuration handedOver;
    Start("6280");
    FinishWith(Instrument::Logger6280, c.code, c.throws);
    dialog->OpenDownloadedLog = [&](const Configuration& config,
                                    const decoders::DownloadImage& image) {
        ++handOvers;
        handedOver = config;
        handedImage = QByteArray(
            reinterpret_cast<const char*>(image.bytes.data()), qsizetype(image.bytes.size()));
        return c.opened;
    };
    ASSERT_TRUE(Finished());
    const QString expected = !c.message    ? QString()
        : window->Texts.HasText(c.message) ? Text(c.message)
                                           : QString(c.message);
    EXPECT_EQ(messages, expected.isEmpty() ? QStringList() : QStringList { expected });
    if (c.code == 'F' && !c.throws) {
        EXPECT_EQ(handOvers, 1);
        EXPECT_EQ(handedOver.instrumentType, Instrument::Logger6280);
        EXPECT_EQ(handedImage, QByteArray("\x62\x80\x00", 3));
        EXPECT_TRUE(Log().contains("Download complete. Received Code=F"));
    } else {
        EXPECT_EQ(handOvers, 0);
    }
    EXPECT_EQ(dialog->Session().Current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Codes, DownloadFinishTest,
    ::testing::Values(FinishCase { "Logger", 'F', false, 1, nullptr },
        FinishCase { "DecoderRefuses", 'F', false, 0, "The downloaded data could not be opened." },
        FinishCase { "ConnectionBroke", 0, false, 1, "CadenaConnectionBroke" },
        FinishCase { "UnknownCode", 'Z', false, 1, "CadenaSorryThisInstr" },
        FinishCase { "ErrorInsideTheProtocol", 'F', true, 1, "CadenaConnectionBroke" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadDialogTest, RecorderDownloadAsksWhetherToKeepMeasuring)
{
    sim.SetKind(Sim::Kind::Recorder);
    int handOvers = 0;
    Start("Q5x", "DREXO KS6250");
    FinishWith(Instrument::Recorder6250, '1');
    dialog->OpenDownloadedLog = [&](const Configuration&, const decoders::DownloadImage&) {
        return ++handOvers;
    };
    ASSERT_TRUE(WaitUntil([this] { return dialog->BotonNo->isVisible(); }));
    EXPECT_TRUE(dialog->LabelDownloadComplete->isVisible());
    EXPECT_FALSE(dialog->BotonCancel->isVisible());
    EXPECT_EQ(handOvers, 0);
    dialog->BotonNo->click();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(Log().contains("XMODEM device"));
    EXPECT_TRUE(Log().contains("Measurement restarted. Received Code=N"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dialog->InstrumentTypeText, "6250");
}

} // namespace
