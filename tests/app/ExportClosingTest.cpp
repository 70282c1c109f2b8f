// A log window, or the main window, closed while an export reads the log: the export stops
// and removes its file before the log goes (the sanitizer build reports any read after it).
#include "OpenLogMainWindowTest.h"

#include "app/ExportCommand.h"
#include "export/TDlgExport.h"
#include "tests/support/MadeLogs.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ExportClosingTest : public OpenLogMainWindowTest {
protected:
    // Voltages and currents, and active power, over a year: an export that lasts a while.
    TVen* openLargeLog()
    {
        wzdgen::LogSpec spec;
        spec.count = 50000;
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
            TDlgExport* dialog = logs.exportCommand().Dialog();
            dialog->BotonAll->click();
            dialog->EditFilename->setText(out() + QStringLiteral("/export.txt"));
            dialog->BotonOKClick();
            started = dialog->Running();
            close();
        });
        window.FileExport->trigger();
        EXPECT_TRUE(started);
        EXPECT_FALSE(logs.exportCommand().Dialog()->Running());
    }

    QStringList leftInOut() const
    {
        return QDir(out()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString out() const { return TempPath() + QStringLiteral("/out"); }
};

TEST_F(ExportClosingTest, ClosingTheLogWindowStopsTheExportThatReadsIt)
{
    ASSERT_NE(openLargeLog(), nullptr);
    exportAndClose([this] { window.MdiArea->currentSubWindow()->close(); });
    EXPECT_TRUE(WaitUntil([this] { return logs.logWindows().isEmpty(); }));
    EXPECT_EQ(leftInOut(), QStringList());
}

TEST_F(ExportClosingTest, ClosingTheMainWindowStopsTheExportFirst)
{
    ASSERT_NE(openLargeLog(), nullptr);
    exportAndClose([this] { EXPECT_TRUE(window.close()); });
    EXPECT_TRUE(WaitUntil([this] { return logs.logWindows().isEmpty(); }));
    EXPECT_EQ(leftInOut(), QStringList());
}

} // namespace
