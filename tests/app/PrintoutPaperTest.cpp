// Every printout on A5, A4 and Letter, in English and German, printed to PDF as the print
// commands print it and read back as word boxes: no word over another (no axis number even
// touching another), none outside the page border or inside the header's boxes, and chart
// legends no smaller than 6 points.
#include "OpenLogMainWindowTest.h"
#include "TestPaths.h"

#include "app/CatalogueTranslator.h"
#include "app/LogWindowPrinting.h"
#include "app/PageFileCommands.h"
#include "charts/GraficosPanel.h"
#include "logview/PageTable.h"
#include "logwindow/DipsSwellsSheet.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "print/PageFrame.h"
#include "print/ReportPrinter.h"
#include "stats/StatsPage.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

enum class Language { English, German };

// German before the windows exist: they translate their texts when they are built.
struct PaperLanguageFirst {
    PaperLanguageFirst()
    {
        if (testing::WithParamInterface<Language>::GetParam() == Language::German) {
            german.emplace(QStringLiteral(LUMARIX_PROGRAM_LOCALE_DIR));
            QCoreApplication::installTranslator(&translator);
        }
    }
    ~PaperLanguageFirst() { QCoreApplication::removeTranslator(&translator); }

    CatalogueTranslator translator;
    std::optional<GermanMessages> german;
};

struct Paper {
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    const char* name;
};

constexpr Paper kPapers[] = {
    { QPageSize::A5, QPageLayout::Landscape, "A5 landscape" },
    { QPageSize::A5, QPageLayout::Portrait, "A5 portrait" },
    { QPageSize::A4, QPageLayout::Landscape, "A4 landscape" },
    { QPageSize::A4, QPageLayout::Portrait, "A4 portrait" },
    { QPageSize::Letter, QPageLayout::Landscape, "Letter landscape" },
    { QPageSize::Letter, QPageLayout::Portrait, "Letter portrait" },
};

// What a printout's words are checked against.
struct Expected {
    // The words the page header prints itself; its boxes lie round them.
    std::set<QString> headerWords;
    QString pageWord;
    // A word of the header printed at 8 points, which gives the height of a point.
    QString eightPointWord;
    // The words of the charts' legends, when legends are checked.
    std::set<QString> legendWords;
    QString stem_;
};

QString describe(const testsupport::PdfWord& word)
{
    return QStringLiteral("'%1' (%2, %3, %4 x %5)")
        .arg(word.text)
        .arg(word.box.left(), 0, 'f', 1)
        .arg(word.box.top(), 0, 'f', 1)
        .arg(word.box.width(), 0, 'f', 1)
        .arg(word.box.height(), 0, 'f', 1);
}

// A tick label: a number, perhaps negative, with a decimal point or comma or a power of ten.
bool isNumber(const QString& word)
{
    static const QRegularExpression number(QStringLiteral(
        "^[-\u2212]?[0-9]+([.,][0-9]+)?[\u2070\u00B9\u00B2\u00B3\u2074-\u207B]*$"));
    return number.match(word).hasMatch();
}

// The faults of one PDF, one a line (at most a few per page); empty when there are none.
QString faultsOf(const QString& path, const Expected& expected)
{
    const std::vector<testsupport::PdfPage> pages = testsupport::readPdfWords(path);
    if (pages.empty())
        return QStringLiteral("no pages read");
    QStringList faults;
    for (const testsupport::PdfPage& page : pages) {
        const double W = page.size.width(), H = page.size.height();
        const std::vector<testsupport::PdfWord>& words = page.words;
        QStringList pageFaults;
        // The header's own words: those of its texts near the top, and the page's number
        // after its word.
        std::vector<bool> inHeader(words.size(), false);
        QRectF header;
        double pointHeight = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const testsupport::PdfWord& w = words[i];
            if (w.box.top() > 0.15 * H)
                continue;
            const bool number = i > 0 && words[i - 1].text == expected.pageWord &&
                std::abs(words[i - 1].box.top() - w.box.top()) < 1 &&
                w.text.toInt() == page.words.front().page;
            if (!number && !expected.headerWords.count(w.text))
                continue;
            inHeader[i] = true;
            header = header.isNull() ? w.box : header.united(w.box);
            if (w.text == expected.eightPointWord)
                pointHeight = w.box.height() / 8;
        }
        if (header.isNull()) {
            pageFaults << QStringLiteral("no header");
        } else {
            // The boxes stand a little left of their texts and reach the border.
            header.setLeft(header.left() - 0.015 * W);
            header.setTop(0);
            header.setRight(W);
        }
        const QRectF border(0.02 * W - 0.5, 0.02 * H - 0.5, 0.96 * W + 1, 0.96 * H + 1);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const testsupport::PdfWord& a = words[i];
            if (!border.contains(a.box))
                pageFaults << QStringLiteral("outside the border: ") + describe(a);
            if (!inHeader[i] && header.intersects(a.box))
                pageFaults << QStringLiteral("in the header: ") + describe(a);
            if (pointHeight > 0 && expected.legendWords.count(a.text) &&
                a.box.height() < 6 * pointHeight - 0.05)
                pageFaults << QStringLiteral("legend smaller than 6 pt: ") + describe(a);
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const testsupport::PdfWord& b = words[j];
                const QRectF both = a.box.intersected(b.box);
                // Rows of text may share their boxes' leading; two numbers of an axis touch
                // only by a rounding step.
                const double allowed = isNumber(a.text) && isNumber(b.text) ? 0.02 : 0.25;
                if (both.width() > 0.5 &&
                    both.height() > allowed * std::min(a.box.height(), b.box.height()))
                    pageFaults << QStringLiteral("over each other: ") + describe(a) +
                            QStringLiteral(" ") + describe(b);
            }
        }
        for (int k = 0; k < std::min<int>(3, pageFaults.size()); ++k)
            faults << QStringLiteral("page %1: ").arg(words.empty() ? 0 : words.front().page) +
                    pageFaults[k];
    }
    return faults.join(QLatin1Char('\n'));
}

class PrintoutsOnPaper : public PaperLanguageFirst,
                         public OpenLogMainWindowTest,
                         public testing::WithParamInterface<Language> {
protected:
    TVen* openMade(const wzdgen::LogSpec& spec, const std::string& stem)
    {
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), stem);
        TVen* log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
        if (!log)
            return nullptr;
        stem_ = QString::fromStdString(stem);
        texts = printTextsOf(log->host());
        // A time of printing no title holds, to tell the header's words from the title's.
        texts.frame.now = QStringLiteral("29/02/2028 23:59:58");
        files.PrintPage = [this](TVen& w, int page, QPrinter& printer, QString& writeFailure,
                              const PagePrintSteps& steps) {
            return printLogWindowPage(w, page, printer, texts, &writeFailure, steps);
        };
        expected.headerWords.clear();
        const QString fileName = print::PageFrame::fileNamePart(log->windowTitle());
        for (const QString& text : { texts.frame.fileLabel, texts.frame.reportDateTime,
                 texts.frame.now, texts.frame.page, fileName })
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                expected.headerWords.insert(word);
        expected.pageWord = texts.frame.page.trimmed();
        expected.eightPointWord = texts.frame.now.section(QLatin1Char(' '), 1, 1);
        return log;
    }

    // The legends' words of every chart the window has made.
    void takeLegendWords(TVen& log)
    {
        const auto take = [this](const platform::Chart* chart) {
            for (int i = 0; chart && i < chart->seriesCount(); ++i)
                for (const QString& word :
                    chart->series(i).title().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (word.size() > 1)
                        legendWords.insert(word);
        };
        for (const charts::GraficosPanel& panel : log.Panels)
            for (const auto& chart : panel.Graficos)
                take(chart.data());
        take(log.DipsSwells ? log.DipsSwells->GrDipsSwells : nullptr);
        take(log.Statistics ? log.Statistics->GrStatistics : nullptr);
    }

    // Prints the page the way "Print current page" does, which also picks the orientation.
    QString printPage(TVen& log, int page, const Paper& paper)
    {
        log.HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QString path = TempPath() + QStringLiteral("/page.pdf");
        auto printer = testsupport::makePdfPrinter(path, paper.orientation);
        printer->setPageSize(QPageSize(paper.size));
        if (!files.PrintCurrentPage(*printer, false))
            return QStringLiteral("not printed");
        Expected e = expected;
        if (page == LogPage::Summary || page == LogPage::Spreadsheet)
            e.legendWords.clear();
        else
            e.legendWords = legendWords;
        return keep(path, QStringLiteral("page%1").arg(page), paper, faultsOf(path, e));
    }

    QString printReport(TVen& log, const print::ReportChoices& choices, const Paper& paper)
    {
        const QString path = TempPath() + QStringLiteral("/report.pdf");
        auto printer = testsupport::makePdfPrinter(path, paper.orientation);
        printer->setPageSize(QPageSize(paper.size));
        const print::ReportOutcome outcome =
            printLogWindowReport(log, *printer, choices, texts, nullptr, nullptr);
        if (outcome.kind != print::ReportOutcome::Printed)
            return QStringLiteral("not printed");
        Expected e = expected;
        e.legendWords = legendWords;
        return keep(path, QStringLiteral("report"), paper, faultsOf(path, e));
    }

    static print::ReportChoices reportOf(
        TVen& log, std::initializer_list<print::ReportSection> sections)
    {
        print::ReportChoices choices;
        for (print::ReportSection section : sections)
            choices[section] = true;
        choices.period = { std::floor(log.Records.FirstTime()), 0,
            std::floor(log.Records.LastTime()), 23, 1, false };
        return choices;
    }

    // LUMARIX_KEEP_PDF=<folder> keeps every PDF there for a look.
    QString keep(
        const QString& path, const QString& what, const Paper& paper, const QString& faults)
    {
        const QString folder = qEnvironmentVariable("LUMARIX_KEEP_PDF");
        if (!folder.isEmpty()) {
            const QString language =
                GetParam() == Language::German ? QStringLiteral("de") : QStringLiteral("en");
            const QString name =
                QStringLiteral("%1/%2-%3-%4-%5.pdf")
                    .arg(folder, language, stem_, what, QString::fromLatin1(paper.name))
                    .replace(QLatin1Char(' '), QLatin1Char('-'));
            QFile::remove(name);
            QFile::copy(path, name);
        }
        return faults;
    }

    PageFileCommands files { window, logs };
    print::PrintTexts texts;
    Expected expected;
    std::set<QString> legendWords;
    QString stem_;
};

// A logger's log of every kind (star wiring): every page's printout on each paper, and a
// report of the summary and every section in both orientations.
TEST_P(PrintoutsOnPaper, LoggerLogOfEveryKind)
{
    wzdgen::LogSpec spec;
    spec.instrument = 'F';
    spec.kinds = wzdgen::RecordKindsOfWzd();
    spec.everySetting = true;
    TVen* log = openMade(spec, "every");
    ASSERT_NE(log, nullptr);
    // Charts are made when their page is first shown.
    for (int page = 0; page < LogPage::Count; ++page)
        if (log->HojaPestanyas->isTabVisible(page))
            log->HojaPestanyas->setCurrentIndex(page);
    takeLegendWords(*log);
    ASSERT_FALSE(legendWords.empty());

    std::vector<int> pages;
    for (int page = 0; page < LogPage::Count; ++page)
        if (log->HojaPestanyas->isTabVisible(page) && page != LogPage::Screens)
            pages.push_back(page);
    // The command prints each page in its own orientation, whatever the printer's.
    for (const Paper& paper : kPapers) {
        if (paper.orientation == QPageLayout::Portrait)
            continue;
        for (const int page : pages)
            EXPECT_EQ(printPage(*log, page, paper).toStdString(), "")
                << paper.name << ", " << log->HojaPestanyas->tabText(page).toStdString();
    }

    using print::ReportSection;
    print::ReportChoices choices = reportOf(*log, {});
    for (int s = 0; s < int(ReportSection::Count); ++s)
        choices[ReportSection(s)] = true;
    choices.summary = true;
    for (const Paper& paper : kPapers)
        EXPECT_EQ(printReport(*log, choices, paper).toStdString(), "") << paper.name << ", report";
}

// The logs of the other instruments and wirings fill the summary, the spreadsheet and the
// event and statistics grids differently; on the smallest paper, in both orientations.
TEST_P(PrintoutsOnPaper, EveryInstrumentOnTheSmallestPaper)
{
    struct Made {
        char instrument;
        unsigned wiring;
        std::vector<std::uint8_t> kinds;
        const char* name;
    };
    const std::uint8_t events[] = { Dip::KindTag, Swell::KindTag, Interrupcion::KindTag };
    const auto with = [&events](std::vector<std::uint8_t> kinds) {
        kinds.insert(kinds.end(), std::begin(events), std::end(events));
        return kinds;
    };
    const Made logsOf[] = {
        { 'F', 1, with({ Medida::KindTag }), "logger delta" },
        { '1', 2, with({ Medida::KindTag, MedidaHalfCycle::KindTag }), "recorder" },
        { '5', 0, with({ RMSVoltPhN::KindTag, RMSVoltPhPh::KindTag, RMSCurrent::KindTag }),
            "analyser" },
    };
    for (const Made& made : logsOf) {
        closeLogs();
        wzdgen::LogSpec spec;
        spec.instrument = made.instrument;
        spec.wiring = made.wiring;
        spec.kinds = made.kinds;
        spec.everySetting = true;
        TVen* log = openMade(spec, made.name);
        ASSERT_NE(log, nullptr) << made.name;
        for (const int page : { LogPage::DipsSwells, LogPage::Statistics })
            log->HojaPestanyas->setCurrentIndex(page);
        takeLegendWords(*log);
        for (const Paper& paper : kPapers) {
            if (paper.size != QPageSize::A5)
                continue;
            print::ReportChoices choices = reportOf(
                *log, { print::ReportSection::VoltsAmps, print::ReportSection::DipsSwells });
            choices.summary = true;
            EXPECT_EQ(printReport(*log, choices, paper).toStdString(), "")
                << made.name << ", " << paper.name << ", report";
            if (paper.orientation == QPageLayout::Portrait)
                continue;
            for (const int page : { LogPage::Summary, LogPage::Spreadsheet, LogPage::Statistics,
                     LogPage::DipsSwells })
                EXPECT_EQ(printPage(*log, page, paper).toStdString(), "")
                    << made.name << ", " << paper.name << ", "
                    << log->HojaPestanyas->tabText(page).toStdString();
        }
    }
}

// English first: texts a process has once read in German stay German.
INSTANTIATE_TEST_SUITE_P(English, PrintoutsOnPaper, testing::Values(Language::English));
INSTANTIATE_TEST_SUITE_P(German, PrintoutsOnPaper, testing::Values(Language::German));

} // namespace
