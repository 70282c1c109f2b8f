// An export while it runs: its progress, which holds the keys, and a log window or the main
// window closed meanwhile. A log window closed by the program stops the export, which removes
// its file before the log goes (the sanitizer build reports any read after it); a close of the
// main window waits for the export's end.
#include "OpenLogMainWindowTest.h"

#include "app/ExportCommand.h"
#include "app/LogOpening.h"
#include "app/ProgramRequests.h"
#include "export/TDlgExport.h"
#include "print/PrintProgressDialog.h"
#include "tests/support/MadeLogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ExportClosingTest : public OpenLogMainWindowTest {
protected:
    // Voltages and currents, and active power, over a year: an export that lasts a while.
    TVen* openLargeLog(int count = 50000)
    {
        wzdgen::LogSpec spec;
        spec.count = count;
        spec.kinds = { 77, 87 };
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "large");
        window.AcceptHandOver(QString::fromStdString(path.string()));
        return logs.logWindows().isEmpty() ? nullptr : logs.logWindows().front();
    }

    // Exports every parameter into the folder "out" and runs `close` as soon as the worker
    // has started; returns once the Export Assistant has closed.
    void exportAndClose(const std::function<void()>& close)
    {
        ASSERT_TRUE(QDir().mkpath(out()));
        bool started = false;
        QTimer::singleShot(0, &window, [&] {
            started = startExport().Running();
            close();
        });
        window.FileExport->trigger();
        EXPECT_TRUE(started);
        EXPECT_FALSE(logs.exportCommand().Dialog()->Running());
    }

    // Every parameter into "out/export.txt", by the Save As button as the file dialog leaves it.
    TDlgExport& startExport()
    {
        TDlgExport& dialog = *logs.exportCommand().Dialog();
        dialog.BotonAll->click();
        dialog.EditFilename->setText(exported());
        dialog.BotonBrowse->setFocus();
        dialog.BotonOKClick();
        return dialog;
    }

    // The progress of the running export, once it shows; null when the run ended first.
    print::PrintProgressDialog* progressShown()
    {
        print::PrintProgressDialog* progress = nullptr;
        WaitUntil([&] {
            TDlgExport* dialog = logs.exportCommand().Dialog();
            progress = dialog->findChild<print::PrintProgressDialog*>();
            return !dialog->Running() || (progress && progress->isVisible());
        });
        return progress && progress->isVisible() ? progress : nullptr;
    }

    QByteArray exportedBytes() const
    {
        QFile file(exported());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList leftInOut() const
    {
        return QDir(out()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString out() const { return TempPath() + QStringLiteral("/out"); }
    QString exported() const { return out() + QStringLiteral("/export.txt"); }

    // Progress from the run's start, as tests of saves ask for it.
    const int delay_ = std::exchange(LogOpening::SaveProgressDelayMs, 0);
    ~ExportClosingTest() override { LogOpening::SaveProgressDelayMs = delay_; }
};

TEST_F(ExportClosingTest, ClosingTheLogWindowStopsTheExportThatReadsIt)
{
    ASSERT_NE(openLargeLog(), nullptr);
    exportAndClose([this] { window.MdiArea->currentSubWindow()->close(); });
    EXPECT_TRUE(WaitUntil([this] { return logs.logWindows().isEmpty(); }));
    EXPECT_EQ(leftInOut(), QStringList());
}

// The export shows how far it has come, and its progress holds the keys as it shows: Escape
// stops the run and keeps the file it was to replace. Before, after Yes to the question whether
// to replace the file, no window held the keys and the run went to its end.
TEST_F(ExportClosingTest, TheProgressHoldsTheKeysAndEscapeKeepsTheFileItWasToReplace)
{
    ASSERT_NE(openLargeLog(200000), nullptr);
    ASSERT_TRUE(QDir().mkpath(out()));
    {
        QFile earlier(exported());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    const QString nothingYet = QStringLiteral("Exporting record 0 ");
    QString status;
    QTimer::singleShot(0, &window, [&] {
        TDlgExport& dialog = startExport();
        ASSERT_TRUE(dialog.Running());
        // Save As, which held the focus, went grey with the run: the keys that reach the
        // dialog go to Cancel.
        EXPECT_EQ(dialog.focusWidget(), dialog.BotonCancel);
        print::PrintProgressDialog* progress = progressShown();
        ASSERT_NE(progress, nullptr) << "the run ended before its progress showed";
        WaitUntil([&] { return QApplication::focusWidget() == progress->cancelButton(); });
        EXPECT_EQ(QApplication::activeWindow(), progress);
        ASSERT_EQ(QApplication::focusWidget(), progress->cancelButton());
        WaitUntil([&] { return !progress->statusLabel()->text().startsWith(nothingYet); });
        status = progress->statusLabel()->text();
        QTest::keyClick(progress->cancelButton(), Qt::Key_Escape);
    });
    window.FileExport->trigger();
    // Records of the time window: the whole log's.
    const QString total = QLocale().toString(qint64(logs.logWindows().front()->Records.Count()));
    EXPECT_TRUE(status.startsWith(QStringLiteral("Exporting record "))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" of ") + total)) << status.toStdString();
    EXPECT_FALSE(logs.exportCommand().Dialog()->Running());
    EXPECT_EQ(exportedBytes(), QByteArray("earlier"));
    EXPECT_EQ(leftInOut(), QStringList { QStringLiteral("export.txt") });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Asked by the window system while the export shows its progress (Qt drops such a close, the
// export's dialogs being modal), the close of the main window comes once the export has ended:
// the file is whole and the program ends.
TEST_F(ExportClosingTest, AClosePutToTheBusyMainWindowComesWhenTheExportHasEnded)
{
    ASSERT_NE(openLargeLog(200000), nullptr);
    ASSERT_TRUE(QDir().mkpath(out()));
    bool askedWhileShown = false;
    QTimer::singleShot(0, &window, [&] {
        startExport();
        askedWhileShown = progressShown() != nullptr;
        EXPECT_FALSE(window.Requests().Close(true));
        EXPECT_TRUE(window.isVisible());
    });
    window.FileExport->trigger();
    EXPECT_TRUE(askedWhileShown);
    EXPECT_TRUE(WaitUntil([this] { return !window.isVisible(); }));
    EXPECT_TRUE(logs.logWindows().isEmpty());
    // Written whole: the scratch copy took the file's place.
    EXPECT_EQ(leftInOut(), QStringList { QStringLiteral("export.txt") });
    EXPECT_EQ(exportedBytes().count('\n'), 200000); // one row per time stamp
}

// A close asked for while a plain dialog waits for the user is dropped, as Qt drops it.
TEST_F(ExportClosingTest, AClosePutToTheMainWindowUnderAWaitingDialogIsDropped)
{
    ASSERT_NE(openLargeLog(100), nullptr);
    QTimer::singleShot(0, &window, [&] {
        window.Requests().Close(true);
        logs.exportCommand().Dialog()->BotonCancel->click();
    });
    window.FileExport->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(logs.logWindows().size(), 1);
}

// Exit, or a close Qt lets through, given while the export runs waits for its end as well.
TEST_F(ExportClosingTest, ClosingTheMainWindowWaitsForTheExportsEnd)
{
    ASSERT_NE(openLargeLog(), nullptr);
    exportAndClose([this] { EXPECT_FALSE(window.close()); });
    EXPECT_TRUE(WaitUntil([this] { return !window.isVisible(); }));
    EXPECT_TRUE(logs.logWindows().isEmpty());
    EXPECT_EQ(leftInOut(), QStringList { QStringLiteral("export.txt") });
    EXPECT_EQ(exportedBytes().count('\n'), 50000);
}

} // namespace
