// The recorder settings dialog against the recorder simulator: read, apply by steps, erase,
// and a recorder that does not answer its identification.
#include "AppTestSupport.h"
#include "RecorderPorts.h"
#include "RecorderSimulator.h"

#include "app/PortSelector.h"
#include "app/TSettings6250.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace {

using test_support::RecorderSimulator;
using test_support::RecorderState;

// Fixture that ties one simulated recorder to a main window and its settings dialog. Open has to
// run first, since it sets the dialog pointer that ReadDone, Closed, Status and ChooseInterval
// use. The dialog's messages are collected in a list, so a test can check both their wording and
// that none came.
class Settings6250Test : public MainWindowTest {
protected:
    // Held for the life of the fixture and switched off again by the destructor, so that it does
    // not carry over into the tests that follow.
    Settings6250Test() { SetBatchMessages(true); }
    ~Settings6250Test() override { SetBatchMessages(false); }

    // Opens the dialog as the tool button does, on the recorder's entry after COM1 to COM9.
    // `entries`: the selector's texts as the system lists them, the recorder's named
    // "DREXO KS6250"; empty for the list with COM1 to COM9 in front.
    void Open(RecorderState state, int replyTimeoutMs = 5000, const QStringList& entries = {})
    {
        // The state is in place before the dialog sends its first request, so the opening read
        // already meets the recorder that the test describes.
        sim.SetState(std::move(state));
        const QString pty = QString::fromStdString(sim.SlavePath());
        window = std::make_unique<TVP>();
        // Replaced before RefreshPortSelector runs, so that the refresh lists these ports. The
        // path and the entries are captured by value because the function stays in the window
        // after Open has returned.
        window->ListPorts = [pty, entries](QStringList& texts, QStringList& devices) {
            if (entries.isEmpty()) {
                test_support::ListRecorderPorts(pty, texts, devices);
                return;
            }
            texts = entries;
            devices.clear();
            // Devices run parallel to the texts, index by index: the recorder's entry stands for
            // the simulator's terminal, any other one for a path under /dev.
            for (const QString& entry : entries)
                devices << (entry == "DREXO KS6250" ? pty : "/dev/" + entry);
        };
        window->RefreshPortSelector();
        window->SelectorPserie->setCurrentIndex(entries.isEmpty()
                ? test_support::RecorderPortIndex
                : int(entries.indexOf("DREXO KS6250")));
        // Called by hand after the index is set, so that the window takes up the chosen port
        // before the test looks at the settings button.
        window->SelectorPserieChange();
        // ASSERT_TRUE can only stand in a function that returns void, which is why Open reports
        // failure through the test framework and not by a return value.
        ASSERT_TRUE(window->BotonSettings6250->isEnabled());
        // Borrowed from the window. Another Open replaces the window, so the pointer is fetched
        // anew each time and must not be kept across calls.
        dialog = window->Settings6250.get();
        // These hooks and the reply time-out are set before the trigger, because the trigger
        // starts the reading. Every question is answered with Yes, so an erase goes ahead without
        // a message box that would block the test.
        dialog->ShowMessage = [this](const QString& text) { messages << text; };
        dialog->AskYesNo = [](const QString&) { return true; };
        dialog->ReplyTimeoutMs = replyTimeoutMs;
        window->BotonSettings6250->trigger();
    }
    bool ReadDone(int ms = 20000)
    {
        // The Apply button serves as the sign of a finished reading. It stays off when the
        // recorder gives no answer at all, so a test of that case has to wait for the Read button
        // instead.
        return WaitUntil([this] { return dialog->BotonApply->isEnabled(); }, ms);
    }
    bool Closed(int ms = 20000)
    {
        // Both halves are needed: a hidden dialog with the main window still disabled would leave
        // the user with nothing to click.
        return WaitUntil([this] { return !dialog->isVisible() && window->isEnabled(); }, ms);
    }
    QString Status() const { return dialog->StatusBar6250->currentMessage(); }
    // As the user picks it from the list.
    void ChooseInterval(const char* text)
    {
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. It is therefore emitted by hand, after the index, so that the dialog's handler
        // sees the new choice.
        dialog->cb_MainRecordingInterval->setCurrentIndex(
            dialog->cb_MainRecordingInterval->findText(text));
        Q_EMIT dialog->cb_MainRecordingInterval->activated(
            dialog->cb_MainRecordingInterval->currentIndex());
    }

    // Declared before the window and so destroyed after it: the terminal is still there while the
    // window and its dialog are torn down.
    RecorderSimulator sim;
    std::unique_ptr<TVP> window;
    TSettings6250* dialog = nullptr;
    QStringList messages;
};

TEST_F(Settings6250Test, ReadFillsTheControlsAndTheEstimate)
{
    RecorderState state;
    // Half of the memory: the 50 % expected below puts the whole at 2097152 bytes.
    state.memory.assign(1048576, 0);
    Open(state);
    ASSERT_TRUE(ReadDone()) << dialog->Memo->toPlainText().toStdString();
    EXPECT_EQ(dialog->cb_MainRecordingInterval->currentText(), "10m");
    EXPECT_EQ(dialog->cb_FlickerRecordingInterval->currentText(), "10m");
    // At an interval of 10 minutes this is 384090 minutes, or 38409 intervals. The units are
    // translated one by one, so the expected text is put together in the same way.
    EXPECT_EQ(dialog->LabelTimeTypical->text(),
        "266" + TranslateText(" days ") + "17" + TranslateText(" hours ") + "30" +
            TranslateText(" minutes"));
    EXPECT_EQ(dialog->LabelMemoriaUsada->text(), "50 %");
    EXPECT_EQ(dialog->EditDipLevel->text(), "200");
    EXPECT_EQ(dialog->EditSwellLevel->text(), "250");
    EXPECT_EQ(dialog->EditTransient->text(), "5");
    EXPECT_TRUE(dialog->CheckBoxCircular->isChecked());
    EXPECT_FALSE(dialog->CheckBoxTransient->isChecked());
    EXPECT_EQ(dialog->SNlabel->text(), "1234567");
    EXPECT_TRUE(dialog->FWlabel->text().contains("V1.25"));
    EXPECT_EQ(Status(), window->Text("CadenaInstOnHold"));
    EXPECT_EQ(dialog->SettingsMode, 1);
    // The main window stays disabled as long as the dialog is open; Closed relies on its being
    // enabled again.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(messages.isEmpty());

    dialog->BotonCancel->click();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(dialog->ComPort->isOpen());
}

TEST_F(Settings6250Test, ApplySendsOneStepPerUnitOfDifference)
{
    Open({});
    // The reading must be over before anything is edited, since the steps are counted from the
    // values read.
    ASSERT_TRUE(ReadDone());
    // 10 minutes read, 1 minute wanted; swell 250 to 252, transients 5 V to 6 V.
    ChooseInterval("1m");
    dialog->EditSwellLevel->setText("252");
    dialog->EditTransient->setText("6");
    dialog->BotonApply->click();
    ASSERT_TRUE(Closed()) << dialog->Memo->toPlainText().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // The last step goes out as the dialog closes.
    EXPECT_TRUE(WaitUntil([this] { return sim.Received("?K1") == 10; }, 2000));
    // From 10 minutes to 1 takes nine steps down, and none up may be mixed in. Swell needs two
    // steps for its 2 V, while the transient threshold needs ten for a single volt.
    EXPECT_EQ(sim.Received("?t"), 9);
    EXPECT_EQ(sim.Received("?T"), 0);
    EXPECT_EQ(sim.Received("?U") + sim.Received("?u"), 0);
    EXPECT_EQ(sim.Received("?Q1"), 2);
    // One snapshot for the three checks, so that they all speak of the same moment.
    const RecorderState after = sim.State();
    EXPECT_EQ(after.minutes, 1);
    EXPECT_EQ(after.swell, 252);
    // The recorder's own figure, not volts: 6 V in the dialog stands as 142 here.
    EXPECT_EQ(after.transient, 142);
    EXPECT_FALSE(dialog->ComPort->isOpen());
}

TEST_F(Settings6250Test, ApplyRefusesWantedSettingsThatFailACheck)
{
    struct Case {
        const char* dip;
        const char* swell;
        const char* transient;
        const char* message;
    };
    // Each row breaks one rule and leaves the other fields valid, so exactly one message is due.
    // In the first, 204 is only 4 V above the dip threshold of 200, one short of the 5 V required.
    const Case cases[] = {
        { "200", "204", "5",
            "Swell threshold must be at least 5 Volts greater than Dip threshold" },
        { "200", "250", "2.5", "Transient Sensitivity must be an integer value between 2 and 20V" },
        { "", "250", "5", "There are not enough parameters" },
        // Once read as 0 V: 200 steps down were sent.
        { "abc", "250", "5", "Dip Threshold must be an integer value between 0 and 300V" },
    };
    Open({});
    ASSERT_TRUE(ReadDone());
    // One dialog and one reading serve all the cases, because a refusal leaves the dialog open.
    // The messages are cleared so that each case is judged by its own.
    for (const Case& c : cases) {
        messages.clear();
        dialog->EditDipLevel->setText(c.dip);
        dialog->EditSwellLevel->setText(c.swell);
        dialog->EditTransient->setText(c.transient);
        dialog->BotonApply->click();
        EXPECT_EQ(messages, QStringList { TranslateText(c.message) });
        EXPECT_TRUE(dialog->isVisible());
    }
    // Refusal has to come before the first step. The swell of 204, for one, lies 46 V below the
    // 250 read and would otherwise have set off a run of steps.
    EXPECT_EQ(sim.Received("?P1") + sim.Received("?p1") + sim.Received("?q1"), 0);
}

// The dialog once took the memory as erased on Yes: a recorder that kept its data then had
// its interval changed under it.
TEST_F(Settings6250Test, EraseTheRecorderDidNotDoIsSaidAndStillGuardsTheInterval)
{
    RecorderState state;
    // The simulator takes the erase command but keeps its data.
    state.erases = false;
    state.memory.assign(37446, 1);
    Open(state);
    ASSERT_TRUE(ReadDone());
    dialog->BotonErase->click();
    // The opening read sent the first ?I, so a second one shows that the reading after the erase
    // is under way. Without this wait, ReadDone could be satisfied by the reading before.
    ASSERT_TRUE(WaitUntil([this] { return sim.Received("?I") == 2; }));
    ASSERT_TRUE(ReadDone());
    EXPECT_EQ(sim.Received("?B"), 1);
    EXPECT_EQ(messages,
        QStringList {
            TranslateText("The recorder did not erase its memory: it still holds %1 bytes.")
                .arg(37446) });
    // 37446 of 2097152 bytes is 1.7856 %, shown with two decimals. The figure comes from the new
    // reading and not from the Yes given to the question.
    EXPECT_EQ(dialog->LabelMemoriaUsada->text(), "1.79 %");

    messages.clear();
    ChooseInterval("1m");
    dialog->BotonApply->click();
    EXPECT_EQ(messages,
        QStringList { TranslateText("Memory must be erased before changing circular memory or "
                                    "applying a different recording interval.") });
    // The refusal leaves the dialog ready for use, with Apply enabled again.
    ASSERT_TRUE(ReadDone());
    EXPECT_EQ(sim.Received("?t") + sim.Received("?T"), 0);
    EXPECT_EQ(sim.State().minutes, 10);
    dialog->BotonCancel->click();
    ASSERT_TRUE(Closed());
}

// Unplugged in the middle of Apply, the dialog once waited for ever with every button off.
TEST_F(Settings6250Test, RecorderGoneDuringApplyIsGivenUpWithWhatWasApplied)
{
    // A short reply time-out, so that the silence set up later is noticed soon.
    Open({}, 300);
    ASSERT_TRUE(ReadDone());
    ChooseInterval("5m");
    dialog->EditDipLevel->setText("150");
    dialog->EditSwellLevel->setText("260");
    dialog->BotonApply->click();
    // Three dip steps prove that the interval is finished and the dip threshold is under way. With
    // 50 steps due from 200 to 150, there is ample room to go silent before the swell threshold
    // has its turn.
    ASSERT_TRUE(WaitUntil([this] { return sim.Received("?p1") >= 3; }));
    EXPECT_TRUE(dialog->BotonCancel->isEnabled());
    EXPECT_FALSE(dialog->BotonApply->isEnabled());
    // Copied from the present state so that the steps already taken are kept. A fresh state would
    // put the interval back and spoil the check for 5 minutes at the end.
    RecorderState gone = sim.State();
    gone.silent = true;
    sim.SetState(gone);

    ASSERT_TRUE(WaitUntil([this] { return !messages.isEmpty(); }, 10000))
        << dialog->Memo->toPlainText().toStdString();
    ASSERT_EQ(messages.size(), 1);
    const QString report = messages.front();
    const QStringList lines = report.split('\n');
    // One line for the cause, one for what was applied and one for what was not.
    ASSERT_EQ(lines.size(), 3) << report.toStdString();
    EXPECT_EQ(
        lines[0], TranslateText("The recorder stopped answering while the settings were applied."));
    EXPECT_EQ(lines[1], TranslateText("Applied: %1").arg(TranslateText("Main Interval")));
    // How many dip steps got through depends on timing, so only the text around that number is
    // checked. The swell threshold stands without a count, as none of its steps had begun.
    EXPECT_TRUE(lines[2].startsWith(
        TranslateText("Not applied: %1").arg(TranslateText("Dip Threshold") + " (")))
        << report.toStdString();
    EXPECT_TRUE(lines[2].endsWith(" of 50 steps), " + TranslateText("Swell Threshold")))
        << report.toStdString();
    EXPECT_EQ(Status(), TranslateText("The recorder does not answer"));
    EXPECT_EQ(dialog->SettingsMode, 1); // no reading without identification begun
    EXPECT_TRUE(dialog->BotonCancel->isEnabled());
    EXPECT_TRUE(dialog->BotonRead->isEnabled());
    // A timer still running would go on to report time-outs for a request that has been given up.
    EXPECT_FALSE(dialog->RelojRespuesta->isActive());
    EXPECT_EQ(sim.State().minutes, 5);
    dialog->BotonCancel->click();
    ASSERT_TRUE(Closed());
    // Cancelling after the report must not tell the user the same thing a second time.
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
}

// Every way out while the steps go: they stop, the port closes, and the user hears what the
// recorder has taken.
TEST_F(Settings6250Test, LeavingDuringApplyStopsTheStepsAndSaysWhatWasApplied)
{
    enum class Way { Cancel, Escape, CloseBox };
    for (const Way way : { Way::Cancel, Way::Escape, Way::CloseBox }) {
        SCOPED_TRACE(static_cast<int>(way));
        messages.clear();
        Open({});
        ASSERT_TRUE(ReadDone());
        dialog->EditDipLevel->setText("100");
        // The simulator is shared by the three rounds, so the steps are counted from where the
        // round before left off.
        const int before = sim.Received("?p1");
        dialog->BotonApply->click();
        // Going from 200 to 100 takes 100 steps, so after three of them the dialog is surely still
        // applying when it is left.
        ASSERT_TRUE(WaitUntil([&] { return sim.Received("?p1") >= before + 3; }));
        switch (way) {
        case Way::Cancel:
            dialog->BotonCancel->click();
            break;
        case Way::Escape: {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent straight to the dialog and handled before the call returns, so the test does
            // not depend on which window has the keyboard focus.
            QApplication::sendEvent(dialog, &escape);
            break;
        }
        case Way::CloseBox:
            dialog->close();
            break;
        }
        ASSERT_TRUE(Closed(3000));
        EXPECT_FALSE(dialog->ComPort->isOpen());
        EXPECT_FALSE(dialog->RelojRespuesta->isActive());
        const int sent = sim.Received("?p1");
        // The condition never holds, so this only runs the event loop for half a second, time
        // enough for a step still pending to show up in the count.
        WaitUntil([] { return false; }, 500);
        EXPECT_EQ(sim.Received("?p1"), sent);
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        EXPECT_TRUE(messages.front().startsWith(TranslateText("Applying was stopped.") + '\n' +
            TranslateText("Not applied: %1").arg(TranslateText("Dip Threshold") + " (")))
            << messages.front().toStdString();
        EXPECT_TRUE(messages.front().endsWith(" of 100 steps)")) << messages.front().toStdString();
        // Some steps did reach the recorder, so the report speaks of a setting left halfway.
        EXPECT_LT(sim.State().dip, 200);
    }
}

TEST_F(Settings6250Test, DisabledTransientsAndEraseThenReadAgain)
{
    RecorderState state;
    // The dialog shows this value as transients switched off: the box is ticked, and the field is
    // empty and disabled.
    state.transient = 300;
    state.circular = false;
    // Data to lose, so that the empty memory further down can only come from the erase.
    state.memory.assign(4096, 1);
    Open(state);
    ASSERT_TRUE(ReadDone());
    EXPECT_TRUE(dialog->CheckBoxTransient->isChecked());
    EXPECT_TRUE(dialog->EditTransient->text().isEmpty());
    EXPECT_FALSE(dialog->EditTransient->isEnabled());
    EXPECT_FALSE(dialog->CheckBoxCircular->isChecked());
    EXPECT_EQ(sim.Received("?I"), 1);

    dialog->BotonErase->click();
    ASSERT_TRUE(WaitUntil([this] { return sim.Received("?I") == 2; }));
    ASSERT_TRUE(ReadDone());
    EXPECT_EQ(sim.Received("?B"), 1);
    EXPECT_TRUE(sim.State().memory.empty());
    EXPECT_EQ(dialog->LabelMemoriaUsada->text(), "0 %");
    EXPECT_EQ(sim.Received("?X0"), 1); // the read after the erase starts at the interval
}

// Linux names no port COMn: the settings command must keep the recorder's entry chosen
// wherever it stands, and read and apply through it.
TEST_F(Settings6250Test, RecorderEntryStaysChosenWhereverTheSystemListsIt)
{
    // The entry stands once at index 0 and once at index 2, so neither a fixed position nor the
    // first entry would serve for both.
    for (const QStringList& entries :
        { QStringList { "DREXO KS6250" }, QStringList { "ttyS0", "ttyUSB0", "DREXO KS6250" } }) {
        SCOPED_TRACE(entries.join(',').toStdString());
        messages.clear();
        Open({}, 5000, entries);
        ASSERT_TRUE(ReadDone()) << dialog->Memo->toPlainText().toStdString();
        // Checked after the reading, since opening the dialog may refresh the list and must not
        // move the choice to another port.
        EXPECT_EQ(window->SelectorPserie->currentText(), "DREXO KS6250");
        EXPECT_EQ(dialog->EditSwellLevel->text(), "250");
        dialog->EditSwellLevel->setText("251");
        dialog->BotonApply->click();
        ASSERT_TRUE(Closed()) << dialog->Memo->toPlainText().toStdString();
        // Closing does not wait for the last step to arrive, so the recorder's state is polled.
        EXPECT_TRUE(WaitUntil([this] { return sim.State().swell == 251; }, 3000));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
}

// Escape and the close box once only hid the dialog: the port stayed open, the main window
// disabled, and the program had to be killed. Each way ends as Cancel does, and the dialog
// opens again on the freed port.
TEST_F(Settings6250Test, EveryWayOfClosingFreesThePortAndTheMainWindow)
{
    struct Case {
        const char* name;
        bool afterRead;
        bool escape; // otherwise the close box
    };
    // The two ways of closing, each tried in the middle of a reading and after it: a request may
    // still be open in the one and not in the other.
    const Case cases[] = {
        { "Escape while reading", false, true },
        { "Escape after reading", true, true },
        { "close box while reading", false, false },
        { "close box after reading", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Open({});
        if (c.afterRead)
            ASSERT_TRUE(ReadDone()) << dialog->Memo->toPlainText().toStdString();
        else
            ASSERT_TRUE(WaitUntil([this] { return sim.Received("?X0") >= 1; }));
        if (c.escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        } else {
            dialog->close();
        }
        ASSERT_TRUE(Closed(3000));
        EXPECT_FALSE(dialog->ComPort->isOpen());
        EXPECT_FALSE(dialog->RelojRespuesta->isActive());

        // The same dialog is opened again in the same window. A full reading succeeds only if the
        // port was really released.
        window->BotonSettings6250->trigger();
        ASSERT_TRUE(ReadDone()) << dialog->Memo->toPlainText().toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        dialog->BotonCancel->click();
        ASSERT_TRUE(Closed());
    }
}

// A dialog moved off the screen came back there; a recorder silent at its identification
// showed the firmware and serial number of the one read before.
TEST_F(Settings6250Test, ReopenedDialogIsCentredAndShowsNoEarlierIdentity)
{
    Open({}, 1000);
    ASSERT_TRUE(ReadDone());
    ASSERT_FALSE(dialog->FWlabel->text().isEmpty());
    ASSERT_EQ(dialog->SNlabel->text(), "1234567");
    dialog->move(-400, -300);
    dialog->BotonCancel->click();
    ASSERT_TRUE(Closed());

    // Swapped in while the dialog is closed, so the second opening meets a recorder that does not
    // identify itself, and any firmware or serial number shown could only be left over from the
    // first.
    RecorderState silentIdentification;
    silentIdentification.answersIdentification = false;
    sim.SetState(silentIdentification);
    window->BotonSettings6250->trigger();
    const QRect screen = window->screen()->availableGeometry();
    // Measured as the horizontal plus the vertical distance between the centres; up to 4 pixels
    // are allowed for rounding and the window's frame.
    const QPoint offCentre = dialog->geometry().center() - screen.center();
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
    ASSERT_TRUE(ReadDone()) << dialog->Memo->toPlainText().toStdString();
    EXPECT_EQ(dialog->SettingsMode, 2);
    EXPECT_TRUE(dialog->FWlabel->text().isEmpty()) << dialog->FWlabel->text().toStdString();
    EXPECT_TRUE(dialog->SNlabel->text().isEmpty()) << dialog->SNlabel->text().toStdString();
    dialog->BotonCancel->click();
    ASSERT_TRUE(Closed());
}

TEST_F(Settings6250Test, SilentIdentificationSwitchesToTheOlderReading)
{
    RecorderState state;
    state.answersIdentification = false;
    Open(state, 1000);
    ASSERT_TRUE(ReadDone()) << dialog->Memo->toPlainText().toStdString();
    // Two time-outs resend; the third switches (under load a resend may not be whole).
    EXPECT_EQ(dialog->Memo->toPlainText().count("Timeout"), TSettings6250::TimeoutsBeforeMode2 - 1);
    EXPECT_GE(sim.Received("?X0"), 1);
    EXPECT_EQ(dialog->SettingsMode, 2);
    // The older reading leaves both switches disabled, although the thresholds are still read.
    EXPECT_FALSE(dialog->CheckBoxCircular->isEnabled());
    EXPECT_FALSE(dialog->CheckBoxTransient->isEnabled());
    EXPECT_EQ(dialog->EditDipLevel->text(), "200");
    EXPECT_EQ(sim.Received("?r1"), 0); // firmware unknown: no transient threshold
    dialog->close();
    ASSERT_TRUE(Closed());
}

TEST_F(Settings6250Test, SilentRecorderIsGivenUpAndClosingStopsTheRequests)
{
    RecorderState state;
    // Unlike a recorder that only withholds its identification, this one answers nothing, so the
    // older reading fails as well.
    state.silent = true;
    Open(state, 200);
    // Apply never comes on here, so the end is told by the Read button, which is enabled again
    // once the dialog gives up.
    ASSERT_TRUE(WaitUntil([this] { return dialog->BotonRead->isEnabled(); }))
        << dialog->Memo->toPlainText().toStdString();
    EXPECT_EQ(Status(), TranslateText("The recorder does not answer"));
    // The dialog had gone over to the older reading before it gave up.
    EXPECT_EQ(dialog->SettingsMode, 2);
    EXPECT_FALSE(dialog->BotonApply->isEnabled());
    EXPECT_FALSE(dialog->RelojRespuesta->isActive());

    // Read again, and close the dialog in the middle of the request.
    dialog->BotonRead->click();
    // A running reply timer shows that a request is open, which is the moment the close has to
    // deal with.
    ASSERT_TRUE(dialog->RelojRespuesta->isActive());
    dialog->close();
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(dialog->ComPort->isOpen());
    EXPECT_FALSE(dialog->RelojRespuesta->isActive());
    WaitUntil([] { return false; }, 500); // a pending pause or time-out would fire meanwhile
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
