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

#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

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

    void Start()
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

TEST_F(ClampDownloadTest, SilentInstrumentEndsInTheConnectionMessage)
{
    sim.Inject("VC?", Fault::Silence, 0, -1);
    Start();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(sim.Received("VC?"), 4);
    EXPECT_EQ(messages,
        (QStringList {
            window->Text("Cadena582NotResponding"), window->Text("CadenaConnectionBroke") }));
    EXPECT_TRUE(logs->logWindows().isEmpty());
}

} // namespace
