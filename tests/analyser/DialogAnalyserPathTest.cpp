// The download dialog's analyser road with the stand-in library: the hand-over reaches the
// dialog's opener, the identity the main window, and a failed download marks the error shown.
#include "RunToItsEnd.h"
#include "TestPaths.h"
#include "app/DownloadAnalyserPath.h"
#include "app/TDialDescarga.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "platform/LibraryLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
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

} // namespace
