// A clamp-meter download as the user runs it: the download dialog on a fixed port naming the
// clamp simulator's terminal, through the identification, the area question and the download
// into a new log window.
#include "AppTestSupport.h"
#include "ClampSimulator.h"

#include "app/LogOpeningMainWindow.h"
#include "app/PortSelector.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "logwindow/TVen.h"
#include "model/Info.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

using Fault = clamp::Simulator::Fault;

// Twelve voltage records in area 1 and three in area 3: the user is asked for the area.
clamp::Image TwoAreas()
{
    return clamp::VoltageRecording(12, 12, 3, [](int n) { return 2300 + n; });
}

class ClampDownloadTest : public MainWindowTest {
protected:
    ClampDownloadTest() { SetBatchMessages(true); }
    ~ClampDownloadTest() override
    {
        if (logs) {
            for (TVen* log : logs->logWindows())
                log->Modified = 0;
            window->MdiArea->closeAllSubWindows();
        }
        SetBatchMessages(false);
    }

    // `realBoxes`: the program's own message boxes instead of noting their texts.
    void Start(bool realBoxes = false)
    {
        auto settings = platform::OpenSettings();
        settings->setValue(
            platform::FixedPortsValue, QString::fromStdString(sim.SlavePath()) + "\r\n");
        settings.reset();
        window = std::make_unique<TVP>();
        logs = std::make_unique<LogOpeningMainWindow>(*window);
        window->ListPorts = [](QStringList& texts, QStringList& devices) { texts = devices = {}; };
        window->RefreshPortSelector();
        window->AppendFixedPorts();
        window->SelectorPserie->setCurrentIndex(0);
        dialog = window->DialDescarga.get();
        if (!realBoxes)
            dialog->ShowMessage = [this](const QString& text, const QString&, QMessageBox::Icon) {
                messages << text;
            };
        dialog->AnalyserPath = [](TDialDescarga&, std::function<void(bool)> done) { done(false); };
        window->FileDownloadClick();
    }
    bool Finished(int ms = 30000)
    {
        return WaitUntil(
            [this] { return !dialog->isVisible() && !dialog->Closing() && window->isEnabled(); },
            ms);
    }

    clamp::Simulator sim { TwoAreas() };
    std::unique_ptr<TVP> window;
    std::unique_ptr<LogOpeningMainWindow> logs;
    TDialDescarga* dialog = nullptr;
    QStringList messages;
};

TEST_F(ClampDownloadTest, ChosenAreaDownloadsIntoANewLogAndABadFrameIsAskedAgain)
{
    sim.Inject("{250,rec,rec0,rec4}", Fault::BadCheck, 2);
    Start();
    ASSERT_TRUE(WaitUntil([this] { return dialog->BotonArea3->isVisible(); }, 30000))
        << dialog->Memo->toPlainText().toStdString();
    EXPECT_TRUE(dialog->LabelSelectArea->isVisible());
    EXPECT_TRUE(dialog->BotonArea1->isVisible());
    EXPECT_FALSE(dialog->BotonArea2->isVisible());
    dialog->BotonArea3->click();
    EXPECT_FALSE(dialog->LabelSelectArea->isVisible());
    ASSERT_TRUE(Finished()) << dialog->Memo->toPlainText().toStdString();

    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(sim.Received("{250,hdr,rec3,hdr1}"), 1);
    EXPECT_EQ(sim.Received("{250,rec,rec2,rec6}"), 1);
    EXPECT_EQ(dialog->InstrumentTypeText, "Drexo 582");
    EXPECT_EQ(window->InstrumentIdentity,
        (std::array<QString, 3> { clamp::Simulator::Name, "V2.05", "58200042" }));

    ASSERT_EQ(logs->logWindows().size(), 1);
    const LogDocument& log = logs->logWindows().front()->Document;
    EXPECT_EQ(log.Config.instrumentType, Instrument::ClampMeter582);
    ASSERT_EQ(log.Records.Count(), 12u * 3 + 1);
    const auto& identity = *static_cast<const Info*>(log.Records.Last());
    EXPECT_EQ(std::string(identity.serial.data(), 8), "58200042");
}

// A stray reply to the first probe raises "try downloading again"; the meter answers the
// retry and downloads. That box once stayed open over the log the download opened.
TEST_F(ClampDownloadTest, AdviceToTryAgainGoesWhenTheMeterAnswersAfterAll)
{
    SetBatchMessages(false);
    sim.Inject("", Fault::Fail, 0, 1);
    bool adviceSeen = false;
    QStringList overTheLog;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dialog && dialog->BotonArea1->isVisible())
            dialog->BotonArea1->click();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible())
                continue;
            adviceSeen = adviceSeen || box->text() == window->Text("T_IncorrectResponse");
            // Left open until the download is over: only then is it answered here.
            if (!logs->logWindows().isEmpty() || !dialog->isVisible()) {
                overTheLog << box->text();
                box->accept();
            }
        }
    });
    watch.start(50);
    Start(true);
    ASSERT_TRUE(Finished()) << dialog->Memo->toPlainText().toStdString();
    watch.stop();
    EXPECT_TRUE(adviceSeen);
    EXPECT_TRUE(overTheLog.isEmpty()) << overTheLog.join('|').toStdString();
    EXPECT_EQ(logs->logWindows().size(), 1);
}

// One box with one piece of advice: the meter's own, not the connection message after it.
TEST_F(ClampDownloadTest, SilentInstrumentEndsInOneNotRespondingBox)
{
    sim.Inject("VC?", Fault::Silence, 0, -1);
    Start();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(sim.Received("VC?"), 4);
    EXPECT_EQ(messages, QStringList { window->Text("Cadena582NotResponding") });
    EXPECT_TRUE(logs->logWindows().isEmpty());
}

// Silent later on, the meter has had no box of its own: the connection message is the one.
TEST_F(ClampDownloadTest, InstrumentSilentAfterItsVersionEndsInTheConnectionMessage)
{
    sim.Inject("ID?", Fault::Silence, 0, -1);
    Start();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(messages, QStringList { window->Text("CadenaConnectionBroke") });
    EXPECT_TRUE(logs->logWindows().isEmpty());
}

} // namespace
