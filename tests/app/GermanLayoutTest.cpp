// What a German reader sees of the windows and dialogs, offscreen: every text whole, nothing
// pushed past the edge of its window.
#include "OpenLogMainWindowTest.h"
#include "TestPaths.h"
#include "MadeEventLog.h"

#include "app/CatalogueTranslator.h"
#include "app/ExportCommand.h"
#include "app/MainTexts.h"
#include "app/Translation.h"
#include "charts/GraficosPanel.h"
#include "charts/TDialogoGraficos.h"
#include "export/TDlgExport.h"
#include "logwindow/SummarySheet.h"
#include "model/InrushCurrent.h"
#include "model/Instrument.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "print/ReportPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// German before the windows exist: they translate their texts when they are built.
struct GermanFirst {
    GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
};

class GermanLayoutTest : public GermanFirst, public OpenLogMainWindowTest { };

} // namespace

// The widest option bar (Harmonics) once widened the page control of every page.
TEST_F(GermanLayoutTest, PagesStayInsideAWindowThatIsNotMaximised)
{
    window.resize(1024, 700);
    window.show();
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    QCoreApplication::processEvents();
    const int room = window.MdiArea->viewport()->width();
    EXPECT_LE(log->HojaPestanyas->minimumSizeHint().width(), room);
    for (const int page : { LogPage::Summary, LogPage::VoltsAmps, LogPage::NuevosArmonicos,
             LogPage::VoltsAmps }) {
        log->HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const std::string name = log->HojaPestanyas->tabText(page).toStdString();
        EXPECT_FALSE(window.MdiArea->horizontalScrollBar()->isVisible()) << name;
        QWidget* sheet = log->sheet(page);
        const QRect shown = sheet->rect().translated(sheet->mapTo(window.MdiArea->viewport(), QPoint()));
        EXPECT_LE(shown.right(), room) << name;
        for (platform::Chart* chart : sheet->findChildren<platform::Chart*>())
            if (chart->isVisible()) {
                EXPECT_LE(chart->geometry().right(), sheet->width()) << name;
            }
    }
}

namespace {

// Whether every cell's text fits its column, with the cell's margins.
std::string cutCells(const QTableWidget& grid)
{
    std::string cut;
    const QFontMetrics metrics(grid.font());
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            if (const QTableWidgetItem* item = grid.item(row, column);
                item && metrics.horizontalAdvance(item->text()) + 8 > grid.columnWidth(column))
                cut += item->text().toStdString() + "; ";
    return cut;
}

} // namespace

// The Summary of an opened log writes its times and intervals in German form: each unit apart
// from its number, none of them English.
TEST_F(GermanLayoutTest, SummaryTimesAndIntervalsAreInGermanForm)
{
    TVen* log = open();
    ASSERT_NE(log, nullptr);
    log->HojaPestanyas->setCurrentIndex(LogPage::Summary);
    QCoreApplication::processEvents();
    const QTableWidget& grid = *log->Summary->grid(summary::MeasSummary);
    const QRegularExpression time(QStringLiteral("^.+ \\d\\d?:\\d\\d:\\d\\d \\d{1,3} ms$"));
    const QRegularExpression interval(QStringLiteral("^\\d+ h \\d+ min \\d+ s \\d+ ms$"));
    for (const auto& [row, form] : { std::pair { 2, &time }, std::pair { 3, &time },
             std::pair { 4, &interval } }) {
        ASSERT_TRUE(grid.item(row, 1)) << row;
        const QString text = grid.item(row, 1)->text();
        EXPECT_TRUE(form->match(text).hasMatch()) << row << ": " << text.toStdString();
    }
}

// An inrush capture's title writes its trigger level with the unit apart from the number.
TEST_F(GermanLayoutTest, InrushTitleWritesTheTriggerApartFromItsUnit)
{
    auto* log = new TVen(logs);
    logs.addLogWindow(*log);
    log->Config.interval = 1.0 / 1440;
    log->Config.instrumentType = Instrument::Logger6280;
    madelogs::AddTaggedRecords(log->Records, "M0M", 45000.0, 1.0 / 1440);
    static_cast<InrushCurrent&>(*log->Records.Get(1)).extra4 = 191.101f;
    log->PrepararVistas();
    logs.activateLogWindow(*log);
    logs.RefreshActiveLog();
    log->HojaPestanyas->setCurrentIndex(LogPage::Inrush);
    QCoreApplication::processEvents();
    const QString title = log->panelOf(LogPage::Inrush).Graficos[0]->title();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Trigger = 191[.,]101 A$")).match(title).hasMatch())
        << title.toStdString();
}

// The longest German titles and wirings the Summary can show, in its grids, on a 1600 px
// screen.
TEST_F(GermanLayoutTest, SummaryGridsShowWholeTextsAndTheirPageFitsTheScreen)
{
    MainTexts texts;
    texts.Translate(TranslateText);
    const QStringList titles = texts.Lines("CabecerasSummary");
    const QStringList wirings = texts.Lines("MemoTopologias");
    ASSERT_GE(titles.size(), 47);
    summary::SummaryTables tables;
    auto rows = [&](summary::GridIndex grid, int first, int last, const QStringList& values) {
        for (int i = first; i <= last; ++i)
            tables.grids[grid].push_back({ titles[i].toStdString(),
                values[(i - first) % values.size()].toStdString() });
    };
    rows(summary::InstInfo, 0, 2, wirings);
    rows(summary::SoftwareInfo, 3, 5, wirings);
    rows(summary::MeasSummary, 0, 21, wirings);
    rows(summary::RecSummary, 23, 34, { QStringLiteral("1234567") });
    rows(summary::EventsSummary, 35, 46, { QStringLiteral("1234567") });

    SummarySheet sheet;
    sheet.fill(tables);
    for (int grid = 0; grid < summary::GridCount; ++grid)
        EXPECT_EQ(cutCells(*sheet.grid(summary::GridIndex(grid))), "") << grid;
    // A maximised log window on a 1600 px screen leaves the page about 1580 px.
    sheet.resize(1580, 900);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_LE(sheet.minimumSizeHint().width(), 1580);
    for (QScrollArea* scroll : sheet.findChildren<QScrollArea*>())
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

namespace {

// Each caption shorter than it asks to be, or reaching past its dialog, by its text.
std::string cutCaptions(const QWidget& dialog)
{
    std::string cut;
    const QRect inside = dialog.rect();
    auto check = [&](const QWidget* w, const QString& text) {
        if (!w->isVisibleTo(&dialog) || text.isEmpty())
            return;
        const QRect at(w->mapTo(&dialog, QPoint()), w->size());
        if (w->width() < w->sizeHint().width() || !inside.contains(at))
            cut += text.toStdString() + "; ";
    };
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        check(button, button->text());
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        check(label, label->text());
    return cut;
}

} // namespace

TEST_F(GermanLayoutTest, VerticalScaleDialogShowsWholeCaptions)
{
    charts::TDialogoGraficos dialog;
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.CBApplyToAll->text(), QString::fromUtf8("Auf alle Grafiken anwenden"));
    EXPECT_EQ(cutCaptions(dialog), "");
    EXPECT_GE(dialog.width(), 201);
    EXPECT_GE(dialog.height(), 233);
    // The title bar keeps about 100 px for the icon and buttons; "Vertikale Skalierung" was
    // elided in it.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vertikale Skalierung"));
    EXPECT_GE(
        dialog.width(), QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 100);
}

// An analyser log offers every parameter: all columns of the list in sight, none cut.
TEST_F(GermanLayoutTest, ExportAssistantShowsEveryParameterColumnWhole)
{
    qz::vector records;
    TDlgExport dialog;
    TDlgExport::LogFacts facts;
    facts.view.records = &records;
    facts.view.instrument = 'F';
    facts.offers.instrument = InstrumentCode(Instrument::AnalyserLogStore);
    facts.offers.count.fill(1);
    facts.offers.voltage.fill(1);
    facts.offers.current.fill(1);
    facts.hasTrend = true;
    dialog.FormShow(facts, false);
    dialog.show();
    QCoreApplication::processEvents();
    QListWidget& list = *dialog.CLBParams;
    ASSERT_GT(list.count(), 40);
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    const QRect room = list.viewport()->rect();
    for (int i = 0; i < list.count(); ++i) {
        const QRect item = list.visualItemRect(list.item(i));
        EXPECT_TRUE(room.contains(item)) << list.item(i)->text().toStdString();
        EXPECT_GE(item.width(), list.sizeHintForIndex(list.model()->index(i, 0)).width())
            << list.item(i)->text().toStdString();
    }
}

// The Export Assistant over the main window at its default size, in a desktop's larger font, for
// a logger's, a recorder's and an analyser's log: once 1,139 px wide in German, wider than the
// window; no text of it cut.
TEST_F(GermanLayoutTest, ExportAssistantFitsTheDefaultMainWindow)
{
    // A desktop's larger font rather than the 9 pt of the offscreen platform.
    const QFont offscreen = QApplication::font();
    QFont desktop = offscreen;
    desktop.setPointSize(11);
    QApplication::setFont(desktop);
    // The recorder's own group beside a list of every kind in three columns made it 1,036 px.
    for (const char* what : { "logger", "recorder", "analyser", "recorder, every kind",
             "analyser, every kind", "delta analyser, every kind" }) {
        const std::string kind = what;
        TVen* log = nullptr;
        if (kind.find("every kind") != std::string::npos) {
            wzdgen::LogSpec spec;
            spec.instrument = kind[0] == 'r' ? '1' : kind[0] == 'd' ? '5' : '4';
            spec.wiring = kind[0] == 'r' ? 2 : kind[0] == 'd' ? 1 : 0;
            spec.kinds = wzdgen::RecordKindsOfWzd();
            spec.count = 3;
            window.resize(1024, 700);
            window.show();
            const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "every");
            log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
        } else if (kind == "analyser") {
            log = openAnalyserLog({ 77, 87 }, 20);
        } else {
            LogDocument document;
            demolog::MakeDemoDocument(document, 50, 1);
            if (kind == "recorder")
                document.Config.instrumentType = Instrument::Recorder6250;
            log = openDocument(document);
        }
        ASSERT_NE(log, nullptr) << what;
        ASSERT_EQ(window.width(), 1024);
        int width = 0;
        std::string cut;
        QTimer::singleShot(0, &window, [&] {
            TDlgExport* dialog = logs.exportCommand().Dialog();
            width = dialog->frameGeometry().width();
            for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->width() < b->sizeHint().width())
                    cut += b->text().toStdString() + "; ";
            for (const QLabel* l : dialog->findChildren<QLabel*>())
                if (l->isVisible() && !l->text().isEmpty() &&
                    (l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                   : l->width() < l->sizeHint().width()))
                    cut += l->text().toStdString() + "; ";
            dialog->reject();
        });
        window.FileExport->trigger();
        EXPECT_GT(width, 0) << what;
        EXPECT_LE(width, window.frameGeometry().width()) << what;
        EXPECT_EQ(cut, "") << what;
        closeLogs();
    }
    QApplication::setFont(offscreen);
}

// The report dialog's status while the report prints, and the interval line on its pages.
TEST(GermanReportTextsTest, EveryStatusAndPrintedCaptionIsGerman)
{
    GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
    CatalogueTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const print::ReportTexts texts;
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(texts.progress.arg(5).arg(34), QStringLiteral("Seite 5 von 34 wird gedruckt. "));
    EXPECT_EQ(texts.aggregationInterval, QStringLiteral("Aggregationsintervall:  "));
    QStringList said { texts.summary, texts.finished, texts.frequency, texts.unbalance };
    for (const QString& status : texts.status)
        if (!status.isEmpty()) {
            EXPECT_TRUE(status.endsWith(QLatin1Char(' '))) << status.toStdString();
            said << status;
        }
    for (const QString& text : said)
        EXPECT_FALSE(text.contains(QStringLiteral("Print")) ||
            text == QStringLiteral("Frequency") || text == QStringLiteral("Unbalance"))
            << text.toStdString();
}

// The recorder's special export fills the gaps with the reader's word for "not available".
TEST(GermanExportTextsTest, MissingDataIsReplacedByTheGermanMark)
{
    GermanMessages german { QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR) };
    CatalogueTranslator translator;
    QCoreApplication::installTranslator(&translator);
    TDlgExport dialog;
    EXPECT_EQ(dialog.EditReplaceMissingData->text(), QStringLiteral("n. v."));
    dialog.chkKS6250Format->setChecked(false);
    dialog.chkKS6250Format->setChecked(true);
    EXPECT_EQ(dialog.EditReplaceMissingData->text(), QStringLiteral("n. v."));
    QCoreApplication::removeTranslator(&translator);
}
