// The main window's start and close: the temporary folder and the serial-port selector.
#include "AppTestSupport.h"

#include "LogOpeningTestData.h"
#include "app/PortSelector.h"
#include "app/SaveLedger.h"
#include "app/TVP.h"
#include "logfile/AtomicFileWriter.h"
#include "platform/TempFolder.h"
#include "tests/support/KilledSave.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QToolBar>

#include <cstdlib>

namespace {

using platform::TempFolder;

TEST_F(MainWindowTest, TemporaryFolderIsEmptiedAtStartAndRemovedAtClose)
{
    ASSERT_TRUE(QDir().mkpath(TempFolder::Path() + "old/inner"));
    QFile leftover(TempFolder::Path() + "Data1.dat");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    TVP window;
    EXPECT_TRUE(QDir(TempFolder::Path()).exists());
    EXPECT_TRUE(
        QDir(TempFolder::Path())
            .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));

    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(QDir(TempFolder::Path()).exists());
}

// A run killed during a save leaves the save's full-size scratch copy, hidden, beside the
// target; the next start removes it, and leaves the copy of a save still running alone.
TEST_F(MainWindowTest, AStartRemovesTheScratchCopyOfASaveAKilledRunLeft)
{
    const QString logs = TempPath() + QStringLiteral("/logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const std::string target = QFile::encodeName(logs + QStringLiteral("/site.wzd")).toStdString();
    const auto hidden = [&] {
        return QDir(logs).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
    };
    {
        TVP killed;
        testsupport::KilledSave("wzd", target, SaveLedgerFolder());
        ASSERT_EQ(hidden().size(), 1);
    }
    logfile::AtomicFileWriter running(target + "x");
    ASSERT_EQ(hidden().size(), 2);
    TVP next;
    EXPECT_EQ(hidden().size(), 1) << hidden().join(' ').toStdString();
    running.commit();
    EXPECT_EQ(hidden(), QStringList());
}

// The list of saves in progress outlives the temporary folder, which a restart of the machine
// empties: the next start still finds the copy (and journal) a killed wzdx save left.
TEST_F(MainWindowTest, AStartAfterTheTemporaryFolderWasEmptiedRemovesAKilledSavesCopy)
{
    const QString logs = TempPath() + QStringLiteral("/logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const auto hidden = [&] {
        return QDir(logs).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
    };
    {
        TVP killed;
        testsupport::KilledSave("wzdx",
            QFile::encodeName(logs + QStringLiteral("/site.wzdx")).toStdString(),
            SaveLedgerFolder());
    }
    ASSERT_FALSE(hidden().isEmpty());
    TempFolder::Remove();
    TVP next;
    EXPECT_EQ(hidden(), QStringList());
}

// A printed report to a PDF file and an EN50160 report saved as an RTF file, each killed before
// it ended: the earlier file at the name is whole, and the next start removes what the run
// wrote beside it.
TEST_F(MainWindowTest, AReportKilledPartWayLeavesTheEarlierFileAndTheNextStartTidiesUp)
{
    const QString reports = TempPath() + QStringLiteral("/reports");
    ASSERT_TRUE(QDir().mkpath(reports));
    for (const char* what : { "report", "en50160" }) {
        const QString name = QString::fromLatin1(what) + QStringLiteral(".file");
        const QString path = reports + QLatin1Char('/') + name;
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        {
            TVP killed;
            testsupport::KilledSave(
                what, QFile::encodeName(path).toStdString(), SaveLedgerFolder());
        }
        TVP next;
        EXPECT_EQ(QDir(reports).entryList(QDir::Files | QDir::Hidden), QStringList { name })
            << what;
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "earlier") << what;
        earlier.close();
        ASSERT_TRUE(earlier.remove());
    }
}

// A check killed while it saves (here by a limit on the size of the files it may write, whose
// signal ends it in the middle of its first save) leaves its scratch copy beside the log; the
// program's next start removes it, as it removes those of its own killed saves.
TEST_F(MainWindowTest, AStartRemovesTheScratchCopyABatchRunKilledWhileSavingLeft)
{
    const QString logs = TempPath() + QStringLiteral("/logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const QString path = logs + QStringLiteral("/site.wzd");
    ASSERT_TRUE(QFile::copy(WzdFixture("families_v42.wzd"), path));
    QProcess program;
    program.setProgram(QStringLiteral("/bin/sh"));
    program.setArguments({ QStringLiteral("-c"),
        QStringLiteral("ulimit -c 0; ulimit -f 2; exec \"$0\" \"$1\" -batch"),
        QStringLiteral(LUMARIX_PROGRAM), path });
    program.start();
    ASSERT_TRUE(program.waitForFinished(60000));
    const auto hidden = [&] {
        return QDir(logs).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(hidden().size(), 1);
    EXPECT_TRUE(hidden().front().startsWith(QStringLiteral(".site_test.wzd.")));
    TVP next;
    EXPECT_EQ(hidden(), QStringList());
}

// A port lister that reports two present ports.
void TwoPorts(QStringList& texts, QStringList& devices)
{
    texts = { "ttyUSB0", "DREXO KS6250" };
    devices = { "/dev/ttyUSB0", "/dev/ttyUSB1" };
}

QStringList Items(const TVP& window)
{
    QStringList items;
    for (int i = 0; i < window.SelectorPserie->count(); ++i)
        items << window.SelectorPserie->itemText(i);
    return items;
}

TEST_F(MainWindowTest, FixedPortsAreAppendedLineByLine)
{
    struct Case {
        const char* stored;
        QStringList appended;
    };
    const Case cases[] = {
        { "COM20\r\nCOM21\r\n", { "COM20", "COM21" } },
        { "COM20\r\nCOM21", { "COM20" } }, // an unfinished last line is no port
        { "\r\nCOM20\r\n\r\n", { "COM20" } },
        { "", {} },
    };
    for (const Case& c : cases) {
        platform::OpenSettings()->setValue(platform::FixedPortsValue, QString(c.stored));
        TVP window;
        EXPECT_EQ(Items(window).mid(window.PortDeviceNames.size()), c.appended) << c.stored;
    }
}

TEST_F(MainWindowTest, FixedPortsStayAfterTheSelectorDropsDown)
{
    platform::OpenSettings()->setValue(platform::FixedPortsValue, "/dev/ttyS20\r\n");
    TVP window;
    window.ListPorts = TwoPorts;
    window.SelectorPserieDropDown();
    window.SelectorPserie->setCurrentIndex(2);
    window.SelectorPserieDropDown();

    EXPECT_EQ(Items(window), QStringList({ "ttyUSB0", "DREXO KS6250", "/dev/ttyS20" }));
    EXPECT_EQ(window.SelectorPserie->currentText(), "/dev/ttyS20");
    // A fixed port has no enumerated device: its own text is the device.
    EXPECT_EQ(window.PortDeviceName(1), "/dev/ttyUSB1");
    EXPECT_EQ(window.PortDeviceName(2), "/dev/ttyS20");
    EXPECT_EQ(window.PortDeviceName(3), QString());
    EXPECT_EQ(window.PortDeviceName(-1), QString());
}

TEST_F(MainWindowTest, ChoosingAPortStoresItAndEnablesRecorderSettingsOnlyForTheRecorder)
{
    TVP window;
    window.ListPorts = TwoPorts;
    window.SelectorPserieDropDown();
    for (int index : { 1, 0, 1 }) {
        window.SelectorPserie->setCurrentIndex(index);
        window.SelectorPserieChange();
        const bool recorder = index == 1;
        EXPECT_EQ(window.BotonSettings6250->isEnabled(), recorder);
        EXPECT_EQ(window.FileSettings->isEnabled(), recorder);
        EXPECT_EQ(platform::OpenSettings()->value(platform::SerialPortValue).toInt(), index);
    }
}

// The recorder settings button, a grey list, looked the same enabled and disabled: the
// toolkit's disabled look only greys a picture. Every tool-bar button, disabled, is drawn with
// under half the ink it has enabled.
TEST_F(MainWindowTest, ToolBarButtonsLookDisabledWhenTheirCommandIs)
{
    TVP window;
    window.show();
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        bar->show();
    QCoreApplication::processEvents();
    // Distance of every pixel from the bar's background, in colour steps.
    const auto ink = [](const QImage& image) {
        const QRgb ground = image.pixel(0, 0);
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
                    std::abs(qBlue(p) - qBlue(ground));
            }
        return sum;
    };
    int buttons = 0;
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (action->icon().isNull() || !button)
                continue;
            const bool was = action->isEnabled();
            action->setEnabled(true);
            const double enabled = ink(button->grab().toImage());
            action->setEnabled(false);
            const double disabled = ink(button->grab().toImage());
            action->setEnabled(was);
            EXPECT_LT(disabled, 0.5 * enabled) << action->objectName().toStdString();
            ++buttons;
        }
    EXPECT_GE(buttons, 10);
}

TEST_F(MainWindowTest, RebuiltPortListsHoldCom1ToCom9AtTheirIndexes)
{
    TVP window;
    window.ListPorts = [](QStringList& texts, QStringList& devices) {
        texts = { "COM3" };
        devices = { "COM3" };
    };
    window.RebuildPortLists();
    const QStringList expected { "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8",
        "COM9" };
    EXPECT_EQ(Items(window), expected);
    EXPECT_EQ(window.PortDeviceNames, expected);
}

TEST_F(MainWindowTest, CommandLineOpensOnlyWzdLogs)
{
    struct Case {
        QStringList arguments;
        QString opened;
        bool batch;
    };
    const Case cases[] = {
        { { "prog", "/logs/a.WZD" }, "/logs/a.WZD", false },
        { { "prog", "/logs/a.wzd", "-batch" }, "/logs/a.wzd", true },
        { { "prog", "/logs/a.wzdx" }, {}, false },
        { { "prog", "-wifi" }, {}, false },
        { { "prog" }, {}, false },
    };
    for (const Case& c : cases) {
        TVP window;
        window.ProgramArguments = c.arguments;
        QString opened;
        QObject::connect(
            &window, &TVP::LogFileRequested, [&](const QString& path) { opened = path; });
        window.OpenFromCommandLine();
        EXPECT_EQ(opened, c.opened) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(window.BatchMode, c.batch);
        EXPECT_EQ(window.SplashPending, c.opened.isEmpty());
    }
}

TEST_F(MainWindowTest, IdentityStartsUnknown)
{
    TVP window;
    for (const QString& text : window.InstrumentIdentity)
        EXPECT_EQ(text, "X");
    EXPECT_FALSE(window.UpdateAvailable->isVisible());
}

} // namespace
