// The download dialog's analyser road with the stand-in library: the hand-over reaches the
// dialog's opener, the identity the main window, and a failed download marks the error shown.
#include "RunToItsEnd.h"
#include "TestPaths.h"
#include "app/DownloadAnalyserPath.h"
#include "app/PortSelector.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "platform/LibraryLoader.h"
#include "tests/app/AppTestSupport.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using ScriptFn = void (*)(int, int, int, int, int, int, int, int);

class DialogAnalyserPathTest : public testing::Test {
protected:
    DialogAnalyserPathTest()
    {
        SetBatchMessages(true);
        platform::SetLibrarySearchFolder(QStringLiteral(FAKE_Q5X_FOLDER));
        script_ = platform::LoadLibraryByName(QStringLiteral("Drexo_Q5x"));
        window_ = std::make_unique<TVP>();
        dialog_ = window_->DialDescarga.get();
        dialog_->PortName = QStringLiteral("/dev/ttyUSB2");
        dialog_->ShowMessage = [this](const QString& text, const QString& caption,
                                   QMessageBox::Icon) { messages_ << caption + text; };
        dialog_->OpenAnalyserDownload = [this](const QString& data, const QString&, int mode) {
            opened_ << data;
            mode_ = mode;
            return 0;
        };
    }
    ~DialogAnalyserPathTest() override { SetBatchMessages(false); }

    bool Run(int logStoreCode)
    {
        reinterpret_cast<ScriptFn>(script_->resolve("FakeQ5x_Script"))(
            0, 0, logStoreCode, 0, 0, 5, 0, 0);
        return analyser::test::RunToItsEnd<bool>(
            [this](std::function<void(bool)> done) { RunAnalyserPath(*dialog_, std::move(done)); });
    }

    std::unique_ptr<QLibrary> script_;
    std::unique_ptr<TVP> window_;
    TDialDescarga* dialog_ = nullptr;
    QStringList messages_;
    QStringList opened_;
    int mode_ = -1;
};

TEST_F(DialogAnalyserPathTest, DownloadIsHandedOverWithTheModeAndTheIdentity)
{
    EXPECT_TRUE(Run(0));
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_TRUE(opened_[0].endsWith(QStringLiteral("Data1.dat")));
    EXPECT_EQ(mode_, 5);
    EXPECT_EQ(dialog_->AnalyserMode, 5);
    EXPECT_EQ(dialog_->InstrumentTypeText, QStringLiteral("Q5x"));
    EXPECT_EQ(window_->InstrumentIdentity[0], QStringLiteral("DREXO Q57"));
    EXPECT_EQ(window_->InstrumentIdentity[1], QStringLiteral("V2.10"));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(DialogAnalyserPathTest, FailedDownloadShowsTheDllErrorAndOpensNothing)
{
    EXPECT_FALSE(Run(7));
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(dialog_->AnalyserErrorShown);
    EXPECT_EQ(messages_,
        QStringList { QStringLiteral("Lumarix - DLL Error - Instrument is not in LOGGER mode.") });
}

// ---- The road as the user takes it: Download on a port, through the shown dialog ----

class DownloadThroughTheDialogTest : public DialogAnalyserPathTest {
protected:
    // The library stand-in never opens the port: a device path that does not exist shows
    // any probe that follows as an "Error while opening serial port" box.
    void Start(int logStoreCode, int connectCode, int slowMs, int initSlowMs = 0)
    {
        reinterpret_cast<ScriptFn>(script_->resolve("FakeQ5x_Script"))(
            0, connectCode, logStoreCode, 0, 0, 5, 0, slowMs);
        reinterpret_cast<void (*)(int)>(script_->resolve("FakeQ5x_SlowInit"))(initSlowMs);
        platform::OpenSettings()->setValue(platform::InstrumentTypeValue, QStringLiteral("Q5x"));
        window_->ListPorts = [](QStringList& texts, QStringList& devices) {
            texts = { QStringLiteral("ttyUSB2") };
            devices = { QStringLiteral("/dev/lumarix-missing-port") };
        };
        window_->RefreshPortSelector();
        window_->SelectorPserie->setCurrentIndex(0);
        dialog_->InstrumentTypeText = QStringLiteral("Q5x");
        window_->FileDownloadClick();
    }
    bool Finished(int ms = 10000)
    {
        return WaitUntil(
            [this] { return !dialog_->isVisible() && !dialog_->Closing() && window_->isEnabled(); },
            ms);
    }
    QString Calls() const
    {
        return QString::fromLatin1(
            reinterpret_cast<const char* (*)()>(script_->resolve("FakeQ5x_Calls"))());
    }
    QString Memo() const { return dialog_->Memo->toPlainText(); }
};

TEST_F(DownloadThroughTheDialogTest, FinishedDownloadOpensItsLogAndClosesTheDialog)
{
    Start(0, 0, 400);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_TRUE(
        Memo().contains(QStringLiteral("Looking for an analyser on /dev/lumarix-missing-port")));
    EXPECT_TRUE(Memo().contains(QStringLiteral("DREXO Q57;V2.10")));
}

// The analyser answered and then failed: its box is the only one, and nothing more goes to
// the port (a logger probe would have shown a second, unrelated box).
TEST_F(DownloadThroughTheDialogTest, AnalyserThatFailsEndsTheDownloadWithItsOwnBox)
{
    struct Case {
        const char* name;
        int logStore, connect;
        const char* text;
    };
    for (const Case& c : { Case { "connect", 0, 8, "Instrument not in HOLD mode." },
             Case { "log store", 7, 0, "Instrument is not in LOGGER mode." } }) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        Start(c.logStore, c.connect, 0);
        ASSERT_TRUE(Finished());
        EXPECT_EQ(messages_, QStringList { QStringLiteral("Lumarix - DLL Error - ") + c.text });
        EXPECT_TRUE(opened_.isEmpty());
    }
}

// Cancel (the button, Escape) during the search or the transfer: the library is told to give
// up, the main window and so the port stay out of reach until it has returned, and no log
// opens afterwards.
TEST_F(DownloadThroughTheDialogTest, CancelDuringSearchOrTransferOpensNothing)
{
    struct Case {
        const char* name;
        int slowMs, initSlowMs;
        const char* runningCall;
        bool escape;
    };
    for (const Case& c : { Case { "search, Cancel", 0, 20000, "InitCommunication", false },
             Case { "transfer, Cancel", 20000, 0, "GetLogStore", false },
             Case { "transfer, Escape", 20000, 0, "GetLogStore", true } }) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        Start(0, 0, c.slowMs, c.initSlowMs);
        // The event loop turns meanwhile: the dialog paints and takes the Cancel.
        ASSERT_TRUE(WaitUntil([&] { return Calls().contains(QLatin1String(c.runningCall)); }));
        ASSERT_TRUE(dialog_->BotonCancel->isVisible());
        if (c.escape)
            static_cast<QDialog*>(dialog_)->reject(); // Escape
        else
            dialog_->BotonCancel->click();
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_FALSE(window_->isEnabled());
        ASSERT_TRUE(Finished(3000)) << Calls().toStdString();
        EXPECT_TRUE(Calls().contains(QStringLiteral("Abort\n")));
        EXPECT_TRUE(Calls().endsWith(QStringLiteral("Disconnect\n"))) << Calls().toStdString();
        EXPECT_FALSE(Calls().contains(QStringLiteral("Connect 1")) && c.initSlowMs > 0);
        WaitUntil([] { return false; }, 300);
        EXPECT_TRUE(opened_.isEmpty());
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    }
}

TEST_F(DownloadThroughTheDialogTest, DialogOpensOverTheMiddleOfTheMainWindow)
{
    window_->setGeometry(150, 120, 1000, 700);
    window_->show();
    Start(0, 0, 0, 3000);
    ASSERT_TRUE(dialog_->isVisible());
    const QPoint offset = dialog_->frameGeometry().center() - window_->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    static_cast<QDialog*>(dialog_)->reject(); // Escape
    ASSERT_TRUE(Finished());
}

} // namespace
