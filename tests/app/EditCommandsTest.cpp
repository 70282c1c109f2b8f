// The main window as the program builds it, with a log open: every command has a handler;
// the channel items, the Edit commands, the Summary texts' hooks and pop-up, the pop-ups'
// copy and export items and Print setup do what they say.
#include "AppTestSupport.h"

#include "LogOpeningTestData.h"
#include "app/ProgramWindow.h"
#include "app/Utilities.h"
#include "charts/GraficosPanel.h"
#include "export/TDlgExport.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/TVen.h"
#include "platform/chart/Chart.h"
#include "stats/StatsPage.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// Whether anything listens to `signal` of `object` (the query is protected in QObject).
struct SignalPeek : QObject {
    static bool connected(const QObject& object, const QMetaMethod& signal)
    {
        // Naming the protected member through SignalPeek is what makes the access legal. The
        // pointer's type still belongs to QObject, so it can be applied to an object of another
        // class, such as a plain QAction.
        return (object.*(&SignalPeek::isSignalConnected))(signal);
    }
};

// A connection to either signal counts, since a checkable command may be served through toggled
// alone. It tells that something listens, not what the listener does.
bool hasHandler(const QAction& action)
{
    return SignalPeek::connected(action, QMetaMethod::fromSignal(&QAction::triggered)) ||
        SignalPeek::connected(action, QMetaMethod::fromSignal(&QAction::toggled));
}

// Runs `inspect` on the next modal dialog of type D, then closes it with `accept`.
template<typename D> void onNextDialog(std::function<void(D&)> inspect, bool accept = false)
{
    // Must be called before the command that opens the dialog. The modal dialog blocks that
    // command in its own event loop, and this timer fires inside the loop. `inspect` is copied
    // into the timer, but whatever it holds by reference has to live until the dialog has closed.
    QTimer::singleShot(0, [inspect, accept] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
        accept ? dialog->accept() : dialog->reject();
    });
}

// Runs each test on a complete ProgramWindow that is shown at a fixed size, because the tests
// click widgets, ask for visibility and compare picture sizes with laid-out widgets. Logs are
// opened through the main window's hand-over and found again as the active log.
class EditCommandsTest : public MainWindowTest {
protected:
    EditCommandsTest()
    {
        SetBatchMessages(true);
        program.window.resize(1400, 900);
        program.window.show();
    }
    ~EditCommandsTest() override
    {
        // Clearing the mark first means no log counts as changed when its window closes. Batch
        // messages are switched back only after the closing, so the whole teardown still runs
        // under them.
        for (TVen* w : program.logs.logWindows())
            w->Modified = 0;
        program.window.MdiArea->closeAllSubWindows();
        SetBatchMessages(false);
    }

    TVen* open(const char* fixture = "families_v42.wzd")
    {
        // The test works on a copy, so edits never touch the fixture. QFile::copy does not
        // overwrite: while log.wzd exists in the temporary directory, a second call with another
        // fixture would open the first one again.
        const QString path = TempPath() + QStringLiteral("/log.wzd");
        QFile::copy(WzdFixture(fixture), path);
        return openPath(path);
    }
    // Each call passes the same name, "made", so a test that opens several made logs closes one
    // before making the next.
    TVen* openMade(const wzdgen::LogSpec& spec)
    {
        return openPath(QString::fromStdString(
            madelogs::WriteLogFile(spec, TempPath().toStdString(), "made").string()));
    }
    TVen* openPath(const QString& path)
    {
        // The active log is asked for after the hand-over, and the result may be null. Callers
        // assert on it before use.
        vp.AcceptHandOver(path);
        TVen* window = program.logs.ActiveLog();
        // The log's parent is its frame in the MDI area. Maximising it gives the pages the room of
        // the main window.
        if (window)
            window->parentWidget()->showMaximized();
        return window;
    }
    // Events are processed after the switch so that pending layout and paint work is done before a
    // test reads sizes or clicks.
    void showPage(TVen& window, int page)
    {
        window.HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }

    // Has to stay above `vp`: members are initialised in order of declaration, and `vp` refers to
    // the window inside this object.
    ProgramWindow program;
    TVP& vp = program.window;
};

TEST_F(EditCommandsTest, EveryActionOfTheWindowsHasAHandler)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    // The visible pages are shown once before the actions are collected, so an action added on
    // showing a page is checked too.
    for (int page = 0; page < LogPage::Count; ++page)
        if (log->HojaPestanyas->isTabVisible(page))
            showPage(*log, page);
    // Qt lays minimised windows out by itself.
    const QStringList ownLayout { QStringLiteral("WindowsArrange") };
    QStringList missing;
    // Separators, submenu titles and widget holders are skipped because they stand for no command
    // of their own. The rest are gathered by name, or by text when unnamed, so one failure lists
    // them all.
    for (QAction* action : vp.findChildren<QAction*>()) {
        if (action->isSeparator() || action->menu() || qobject_cast<QWidgetAction*>(action) ||
            ownLayout.contains(action->objectName()))
            continue;
        if (!hasHandler(*action))
            missing << (action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    // The check itself tells a bare action from a connected one.
    QAction bare;
    EXPECT_FALSE(hasHandler(bare));
    QObject::connect(&bare, &QAction::triggered, [] {});
    EXPECT_TRUE(hasHandler(bare));
}

TEST_F(EditCommandsTest, ChannelItemsActAsAClickOnTheirBox)
{
    wzdgen::LogSpec spec;
    spec.count = 12;
    TVen* log = openMade(spec);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->IndiceHoja(), LogPage::VoltsAmps);
    charts::GraficosPanel& panel = log->panelOf(LogPage::VoltsAmps);
    // `slot` counts from zero while the items count from one: item 3 belongs to slot 2, item 8 to
    // slot 7.
    struct Case {
        QAction* item;
        QCheckBox* box;
        int slot;
    };
    for (const Case& c : { Case { vp.ViewChannels1, vp.Canal1, 0 },
             Case { vp.ViewChannels3, vp.Canal3, 2 }, Case { vp.ViewChannels5, vp.Canal5, 4 },
             Case { vp.MenuChannels1, vp.Canal1, 0 }, Case { vp.MenuChannels8, vp.Canal8, 7 } }) {
        const std::string name = c.item->objectName().toStdString();
        ASSERT_TRUE(c.item->isEnabled()) << name;
        // Two turns switch the channel over and back, so each case leaves it as found. Channel 1
        // can therefore be tried from both menus.
        for (int turn = 0; turn < 2; ++turn) {
            const bool was = c.box->isChecked();
            c.item->trigger();
            EXPECT_EQ(c.box->isChecked(), !was) << name;
            EXPECT_EQ(panel.Visible[c.slot], !was) << name;
            // Together with the line above, this demands a chart only for a visible channel. For a
            // hidden one the left side is false whether or not a chart object remains.
            EXPECT_EQ(panel.Visible[c.slot] && panel.Graficos[c.slot] != nullptr, !was) << name;
            if (c.item->isCheckable()) {
                EXPECT_EQ(c.item->isChecked(), !was) << name;
            }
        }
    }
}

TEST_F(EditCommandsTest, SummaryTextsChooseTheEditTargetAndTheEditItemsFollow)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    showPage(*log, LogPage::Summary);
    log->EditClient->setText(QStringLiteral("Acme Ltd"));
    log->EditRecLoc->clear();
    log->MemoNotes->setPlainText(QStringLiteral("first line\nsecond line"));
    // Set before the first click, because Paste depends on the clipboard holding text and is
    // expected to be on from here.
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));

    // A click picks the target of the Edit commands: 1 for EditRecLoc, 2 for EditClient, 3 for
    // MemoNotes.
    QTest::mouseClick(log->EditClient, Qt::LeftButton);
    EXPECT_EQ(vp.SummaryEditFocus, 2);
    for (QAction* item :
        { vp.EditCut, vp.EditCopy, vp.EditPaste, vp.SummaryCut, vp.SummaryCopy, vp.SummaryPaste })
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();

    // This field was emptied above, so there is nothing to cut or copy, while Paste needs only the
    // clipboard.
    QTest::mouseClick(log->EditRecLoc, Qt::LeftButton);
    EXPECT_EQ(vp.SummaryEditFocus, 1);
    for (QAction* item : { vp.EditCut, vp.EditCopy, vp.SummaryCut, vp.SummaryCopy })
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(vp.EditPaste->isEnabled());

    // A double click selects the whole text, not a word.
    QTest::mouseDClick(log->MemoNotes->viewport(), Qt::LeftButton);
    EXPECT_EQ(vp.SummaryEditFocus, 3);
    // QTextCursor gives a line break in the selection as a paragraph separator, not as "\n".
    EXPECT_EQ(log->MemoNotes->textCursor().selectedText(),
        QStringLiteral("first line") + QChar::ParagraphSeparator + QStringLiteral("second line"));

    // Without text on the clipboard, Paste is off once the menu opens.
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    // Emitting the signal stands in for opening the menu, the moment at which Paste is judged
    // again.
    Q_EMIT vp.MenuEdit->aboutToShow();
    EXPECT_FALSE(vp.EditPaste->isEnabled());
    EXPECT_TRUE(vp.EditCopy->isEnabled());
}

TEST_F(EditCommandsTest, CutCopyAndPasteActOnTheChosenSummaryText)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    showPage(*log, LogPage::Summary);
    log->EditClient->setText(QStringLiteral("Acme Ltd"));
    // The double click both makes EditClient the target and selects its whole text, which Copy and
    // Cut below rely on.
    QTest::mouseDClick(log->EditClient, Qt::LeftButton);
    ASSERT_EQ(log->EditClient->selectedText(), QStringLiteral("Acme Ltd"));

    vp.EditCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Acme Ltd"));
    EXPECT_TRUE(vp.EditCut->isEnabled() && vp.EditCopy->isEnabled() && vp.EditPaste->isEnabled());

    // Cut comes from the pop-up and Copy came from the Edit menu: both sets act on the same
    // target. The log's configuration has to follow at once, without leaving the field.
    vp.SummaryCut->trigger();
    EXPECT_TRUE(log->EditClient->text().isEmpty());
    EXPECT_TRUE(log->Config.client.empty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Acme Ltd"));
    EXPECT_FALSE(vp.EditCut->isEnabled() || vp.SummaryCopy->isEnabled());
    EXPECT_TRUE(vp.EditPaste->isEnabled() && vp.SummaryPaste->isEnabled());

    // The second paste must append. Had the first left its text selected, the second would replace
    // it and the field would hold "Acme Ltd" once.
    vp.EditPaste->trigger();
    vp.EditPaste->trigger();
    EXPECT_EQ(log->EditClient->text(), QStringLiteral("Acme LtdAcme Ltd"));
    EXPECT_EQ(log->Config.client, "Acme LtdAcme Ltd");

    // No text on the clipboard: a message, the text stays.
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    vp.SummaryPaste->trigger();
    EXPECT_EQ(log->EditClient->text(), QStringLiteral("Acme LtdAcme Ltd"));

    vp.SummarySelectAll->trigger();
    EXPECT_EQ(log->EditClient->selectedText(), log->EditClient->text());
}

TEST_F(EditCommandsTest, SummaryTextsOfferTheSummaryPopUpMenu)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    showPage(*log, LogPage::Summary);
    for (QWidget* field :
        std::initializer_list<QWidget*> { log->EditRecLoc, log->EditClient, log->MemoNotes }) {
        ASSERT_EQ(field->contextMenuPolicy(), Qt::CustomContextMenu);
        // The menu must open without blocking, since its visibility is checked right after the
        // signal. It is hidden again so that the next field cannot pass on this field's menu.
        Q_EMIT field->customContextMenuRequested(QPoint(2, 2));
        EXPECT_TRUE(vp.PopupMenuSummary->isVisible()) << field->objectName().toStdString();
        vp.PopupMenuSummary->hide();
    }
}

TEST_F(EditCommandsTest, CopyPutsTheActivePagesPictureOnTheClipboard)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    const QString marker = QStringLiteral("left alone");
    struct Case {
        int page;
        std::function<QSize()> size; // empty: the clipboard is left as it was
        bool svg;
    };
    // Returns a function rather than a size, so the panel is measured only after its page has been
    // shown.
    const auto panelSize = [log](int page) {
        return [log, page] { return log->panelOf(page).pictureSize(); };
    };
    const Case cases[] = {
        { LogPage::VoltsAmps, panelSize(LogPage::VoltsAmps), true },
        { LogPage::Statistics,
            [log] {
                // The text area and the chart lie side by side in the picture: widths add up, the
                // height is the chart's.
                return QSize(log->Statistics->ScrollBoxStatistics->width() +
                        log->Statistics->GrStatistics->width(),
                    log->Statistics->GrStatistics->height());
            },
            true },
        { LogPage::DipsSwells,
            [log] {
                // Here the table lies below the chart: heights add up, the width is the chart's.
                return QSize(log->DipsSwells->GrDipsSwells->width(),
                    log->DipsSwells->GrDipsSwells->height() +
                        log->DipsSwells->ScrollBoxDipsSwells->height());
            },
            true },
        { LogPage::Screens, [log] { return log->BitmapPantalla->pixmap().size(); }, false },
        { LogPage::Spreadsheet, nullptr, false },
        { LogPage::PowerUnbalance, nullptr, false },
        { LogPage::RVC, nullptr, false },
    };
    for (const Case& c : cases) {
        if (!log->HojaPestanyas->isTabVisible(c.page))
            continue;
        showPage(*log, c.page);
        ASSERT_EQ(log->IndiceHoja(), c.page);
        // The fixture's stored screens are no pictures; the shown bitmap is what counts.
        if (c.page == LogPage::Screens && log->BitmapPantalla->pixmap().isNull()) {
            QPixmap screen(160, 120);
            screen.fill(Qt::darkGreen);
            log->BitmapPantalla->setPixmap(screen);
        }
        // Set afresh for each page, so neither an unchanged clipboard nor the previous page's
        // picture can pass for this page's result.
        QApplication::clipboard()->setText(marker);
        (c.page == LogPage::Screens ? vp.CopyToClipboard : vp.EditCopy)->trigger();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr) << c.page;
        if (!c.size) {
            EXPECT_EQ(QApplication::clipboard()->text(), marker) << c.page;
            continue;
        }
        const QSize expected = c.size();
        ASSERT_FALSE(expected.isEmpty()) << c.page;
        ASSERT_TRUE(mime->hasImage()) << c.page;
        EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), expected) << c.page;
        // Checks both ways: a missing format yields empty data, so the Screens page passes only
        // without an SVG.
        EXPECT_EQ(mime->data(QStringLiteral("image/svg+xml")).contains("<svg"), c.svg) << c.page;
    }
}

TEST_F(EditCommandsTest, CopyOfTheVoltageAndCurrentPageIsOnePictureForEveryInstrument)
{
    for (const madelogs::InstrumentWiring& iw : madelogs::AllInstrumentWirings()) {
        wzdgen::LogSpec spec;
        spec.instrument = iw.instrument;
        spec.wiring = iw.wiring;
        spec.count = 6;
        spec.kinds = iw.instrument == '4' || iw.instrument == '5'
            ? std::vector<std::uint8_t> { 0, 1, 2 }
            : std::vector<std::uint8_t> { 77 };
        const std::string name = madelogs::NameOf(iw);
        TVen* log = openMade(spec);
        ASSERT_NE(log, nullptr) << name;
        ASSERT_EQ(log->IndiceHoja(), LogPage::VoltsAmps) << name;
        // Emptied so that the previous instrument's picture cannot satisfy the checks when a copy
        // does nothing.
        QApplication::clipboard()->clear();
        vp.EditCopy->trigger();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr) << name;
        const QSize size = log->panelOf(LogPage::VoltsAmps).pictureSize();
        EXPECT_FALSE(size.isEmpty()) << name;
        EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), size) << name;
        // A polyline shows that the SVG holds drawn curves and not merely a frame or an embedded
        // bitmap.
        EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("<polyline")) << name;
        // Closed within the loop so that the next made log starts without this one open.
        log->Modified = 0;
        log->parentWidget()->close();
    }
}

TEST_F(EditCommandsTest, TransientsPopUpExportsTheWaveformOnly)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    bool waveformOnly = false;
    // The flag is read while the dialog is open, because it holds only for that one export. The
    // dialog is then rejected, so the last check also covers a cancelled export: the flag must not
    // carry over to the next one.
    onNextDialog<TDlgExport>([&](TDlgExport&) { waveformOnly = vp.ExportWaveformOnly; });
    vp.TransientsExportWaveform->trigger();
    EXPECT_TRUE(waveformOnly);
    EXPECT_FALSE(vp.ExportWaveformOnly);
}

TEST_F(EditCommandsTest, PrintSetupChoicesReachTheNextPagePrintAndTheReport)
{
    wzdgen::LogSpec spec;
    spec.count = 12;
    TVen* log = openMade(spec);
    ASSERT_NE(log, nullptr);
    // Both print paths must use the same printer object, otherwise a choice made in Print setup
    // would reach only one of them.
    EXPECT_EQ(&program.reportCommand.Printer(), &vp.Printer());
    const QString pdf = TempPath() + QStringLiteral("/setup.pdf");
    // Starts in portrait so that landscape below is a real change.
    testsupport::setUpPdfPrinter(vp.Printer(), pdf, QPageLayout::Portrait);

    onNextDialog<QPageSetupDialog>(
        [&](QPageSetupDialog& dialog) {
            EXPECT_EQ(dialog.printer(), &vp.Printer());
            // These are object names inside Qt's own page setup dialog. The null checks make a
            // dialog without them fail clearly.
            auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
            ASSERT_NE(sizes, nullptr);
            ASSERT_NE(landscape, nullptr);
            // Looks the size up by its data first and falls back to the visible text when that
            // finds nothing (-1).
            const int a3 = sizes->findData(QVariant::fromValue(QPageSize(QPageSize::A3)));
            sizes->setCurrentIndex(a3 >= 0 ? a3 : sizes->findText(QStringLiteral("A3")));
            landscape->click();
        },
        true);
    // Returns only after the dialog has been inspected and accepted, so the printer already
    // carries the choices.
    vp.FilePrintSetup->trigger();
    EXPECT_EQ(vp.Printer().pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(vp.Printer().pageLayout().orientation(), QPageLayout::Landscape);

    ASSERT_TRUE(program.pageCommands.PrintCurrentPage(vp.Printer(), false));
    // "Page size: 1190.55 x 841.89 pts (A3)"
    EXPECT_TRUE(testsupport::pdfInfoField(pdf, QStringLiteral("Page size"))
                    .contains(QStringLiteral("(A3)")));
    // Printing a page must not put the printer back to another size: the choice also holds for
    // later prints.
    EXPECT_EQ(vp.Printer().pageLayout().pageSize().id(), QPageSize::A3);
}

} // namespace
