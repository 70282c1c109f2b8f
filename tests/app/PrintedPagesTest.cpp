// Pages printed on A5, A4 and Letter as "Print current page" prints them, read back from the
// PDF. Voltage and Current and Harmonics: every chart names its channel and unit whole, every
// legend entry is whole, nothing of a screen widget reaches paper, and on A4 and Letter no
// text is smaller than 6 points. The spreadsheet: 6 points at least on A4 and Letter.
#include "OpenLogMainWindowTest.h"
#include "TestPaths.h"

#include "app/LogWindowPrinting.h"
#include "app/PageFileCommands.h"
#include "charts/GraficosPanel.h"
#include "logview/PageTable.h"
#include "model/MedidaRecords.h"
#include "model/VHarm.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"
#include "print/PageFrame.h"
#include "sheet/SpreadsheetPage.h"
#include "tests/support/MadeLogs.h"
#include "tests/support/PdfTestPrinter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

struct PageOfPaper {
    QPageSize::PageSizeId size;
    const char* name;
    bool smallest;
};
constexpr PageOfPaper kPapersRead[] = { { QPageSize::A5, "A5", true },
    { QPageSize::A4, "A4", false }, { QPageSize::Letter, "Letter", false } };

QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Whether the page's words hold `text` as consecutive words.
bool holds(const std::vector<testsupport::PdfWord>& words, const QString& text)
{
    const QStringList wanted = wordsOf(text);
    if (wanted.isEmpty())
        return true;
    for (std::size_t i = 0; i + std::size_t(wanted.size()) <= words.size(); ++i) {
        bool all = true;
        for (int k = 0; k < wanted.size() && all; ++k)
            all = words[i + std::size_t(k)].text == wanted[k];
        if (all)
            return true;
    }
    return false;
}

// A word's size across its line, for text turned on its side too: a single letter's box is
// as high as its line whichever way it stands.
double heightOf(const testsupport::PdfWord& word)
{
    if (word.text.size() < 2)
        return std::max(word.box.width(), word.box.height());
    return std::min(word.box.width(), word.box.height());
}

class PrintedPagesTest : public OpenLogMainWindowTest {
protected:
    TVen* openMade(const wzdgen::LogSpec& spec)
    {
        const auto path = madelogs::WriteLogFile(spec, TempPath().toStdString(), "made");
        TVen* log = logs.opening().OpenChosenFile(QString::fromStdString(path.string()));
        if (!log)
            return nullptr;
        texts = printTextsOf(log->host());
        texts.frame.now = QStringLiteral("29/02/2028 23:59:58");
        files.PrintPage = [this](TVen& w, int page, QPrinter& printer, QString& writeFailure,
                              const PagePrintSteps& steps) {
            return printLogWindowPage(w, page, printer, texts, &writeFailure, steps);
        };
        return log;
    }

    // The faults of the page printed on the paper, one a line; empty when there are none.
    QString faultsOfPrintout(TVen& log, int page, const PageOfPaper& paper, const QString& name)
    {
        log.HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QString path = TempPath() + QStringLiteral("/page.pdf");
        auto printer = testsupport::makePdfPrinter(path);
        printer->setPageSize(QPageSize(paper.size));
        if (!files.PrintCurrentPage(*printer, false))
            return QStringLiteral("not printed");
        const QString keep = qEnvironmentVariable("LUMARIX_KEEP_PDF");
        if (!keep.isEmpty()) {
            const QString kept = QStringLiteral("%1/%2-page%3-%4.pdf")
                                     .arg(keep, name)
                                     .arg(page)
                                     .arg(QString::fromLatin1(paper.name));
            QFile::remove(kept);
            QFile::copy(path, kept);
        }

        const std::vector<testsupport::PdfPage> pages = testsupport::readPdfWords(path);
        if (pages.size() != 1)
            return QStringLiteral("%1 pages").arg(pages.size());
        const std::vector<testsupport::PdfWord>& words = pages.front().words;
        QStringList faults;
        // The date and time of printing stand at 8 points.
        const QString eightPoint = texts.frame.now.section(QLatin1Char(' '), 1, 1);
        const auto at8 = std::find_if(words.begin(), words.end(),
            [&](const testsupport::PdfWord& w) { return w.text == eightPoint; });
        if (at8 == words.end())
            return QStringLiteral("no time of printing");
        const double point = at8->box.height() / 8;

        const charts::GraficosPanel& panel = log.panelOf(page);
        for (int c = 0; c < charts::kChartsPerPanel; ++c) {
            platform::Chart* chart = panel.Graficos[c].data();
            if (!chart || !panel.Visible[c])
                continue;
            for (const QString& title : { chart->leftAxis().title(), chart->rightAxis().title() })
                if (!title.trimmed().isEmpty() && !holds(words, title))
                    faults << QStringLiteral("chart %1: title '%2' not whole").arg(c).arg(title);
            for (int s = 0; s < chart->seriesCount(); ++s) {
                const platform::ChartSeries& series = chart->series(s);
                if (series.isActive() && series.showsInLegend() && chart->legend().isVisible() &&
                    !holds(words, series.title()))
                    faults << QStringLiteral("chart %1: legend entry '%2' not whole")
                                  .arg(c)
                                  .arg(series.title());
            }
        }
        // The page frame's labels over its boxes stand at 5 points by design.
        const QStringList frameLabels =
            wordsOf(texts.frame.reportDateTime + QLatin1Char(' ') + texts.frame.fileLabel);
        if (!paper.smallest)
            for (const testsupport::PdfWord& w : words)
                if (heightOf(w) < 6 * point - 0.05 && !frameLabels.contains(w.text))
                    faults << QStringLiteral("'%1' smaller than 6 pt").arg(w.text);

        // A scroll bar's track and thumb are the only areas of these greys a chart draws:
        // solid blocks, where text drawn smooth has a grey pixel here and there.
        const QString png = TempPath() + QStringLiteral("/page");
        testsupport::runPdfTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                QStringLiteral("-singlefile"), path, png });
        const QImage image(png + QStringLiteral(".png"));
        if (image.isNull())
            return QStringLiteral("no picture of the page");
        const auto barGrey = [&image](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return p == qRgb(0xE0, 0xE0, 0xE0) || p == qRgb(0x90, 0x90, 0x90);
        };
        int blocks = 0;
        for (int y = 1; y + 1 < image.height(); ++y)
            for (int x = 1; x + 1 < image.width(); ++x) {
                bool block = true;
                for (int dy = -1; dy <= 1 && block; ++dy)
                    for (int dx = -1; dx <= 1 && block; ++dx)
                        block = barGrey(x + dx, y + dy);
                blocks += block;
            }
        if (blocks > 0)
            faults << QStringLiteral("a scroll bar drawn (%1 pixels)").arg(blocks);
        faults.removeDuplicates();
        return faults.mid(0, 12).join(QLatin1Char('\n'));
    }

    PageFileCommands files { window, logs };
    print::PrintTexts texts;
};

TEST_F(PrintedPagesTest, EveryPrintedChartNamesItsChannelAndUnitWhole)
{
    struct Made {
        char instrument;
        unsigned wiring;
        std::vector<std::uint8_t> kinds;
        int harmonicScale;
        const char* name;
    };
    const Made made[] = {
        // Eight charts on each page: voltages phase to neutral, currents, harmonics of both in
        // per cent of the RMS value, the longest titles; with the crest factors, six legend
        // entries a chart.
        { '4', 0,
            { RMSVoltPhN::KindTag, RMSCurrent::KindTag, MedidaCrestFactor::KindTag, VHarm::KindTag,
                AHarm::KindTag, THD::KindTag },
            1, "analyser" },
        { 'F', 1, { Medida::KindTag, VHarm::KindTag, AHarm::KindTag, THD::KindTag }, 0,
            "logger-delta" },
    };
    for (const Made& m : made) {
        closeLogs();
        wzdgen::LogSpec spec;
        spec.instrument = m.instrument;
        spec.wiring = m.wiring;
        spec.kinds = m.kinds;
        TVen* log = openMade(spec);
        ASSERT_NE(log, nullptr) << m.name;
        log->Config.Armon = m.harmonicScale;
        log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        if (auto* crest = log->findChild<QAbstractButton*>(QStringLiteral("CBCrestFactor"));
            crest && crest->isVisibleTo(log) && !crest->isChecked())
            crest->click();
        for (const PageOfPaper& paper : kPapersRead)
            for (const int page : { LogPage::VoltsAmps, LogPage::NuevosArmonicos })
                EXPECT_EQ(
                    faultsOfPrintout(*log, page, paper, QString::fromLatin1(m.name)).toStdString(),
                    "")
                    << m.name << ", " << paper.name << ", "
                    << log->HojaPestanyas->tabText(page).toStdString();
    }
}

// Every group and the duration checked, on the paper most users print on: the lines at 6
// points at least, the groups that do not fit beside the others on pages of their own.
TEST_F(PrintedPagesTest, SpreadsheetPrintsReadablyOnA4AndLetter)
{
    wzdgen::LogSpec spec;
    spec.kinds = wzdgen::RecordKindsOfWzd();
    spec.count = 1;
    spec.everySetting = true;
    TVen* log = openMade(spec);
    ASSERT_NE(log, nullptr);
    log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
    QCoreApplication::processEvents();
    sheet::SpreadsheetPage& sheet = *log->Spreadsheet;
    for (QCheckBox* box : { sheet.CheckPhase1, sheet.CheckPhase2, sheet.CheckPhase3,
             sheet.CheckNeutral, sheet.CheckTotal, sheet.CheckDuration })
        if (box->isEnabled() && !box->isChecked())
            box->click();
    const QString eightPoint = texts.frame.now.section(QLatin1Char(' '), 1, 1);
    const QStringList frameLabels =
        wordsOf(texts.frame.reportDateTime + QLatin1Char(' ') + texts.frame.fileLabel);
    for (const PageOfPaper& paper : kPapersRead) {
        if (paper.smallest)
            continue;
        const QString path = TempPath() + QStringLiteral("/sheet.pdf");
        auto printer = testsupport::makePdfPrinter(path);
        printer->setPageSize(QPageSize(paper.size));
        ASSERT_TRUE(files.PrintCurrentPage(*printer, false)) << paper.name;
        const std::vector<testsupport::PdfPage> pages = testsupport::readPdfWords(path);
        ASSERT_FALSE(pages.empty()) << paper.name;
        int totalHeads = 0;
        for (const testsupport::PdfPage& page : pages) {
            const auto at8 = std::find_if(page.words.begin(), page.words.end(),
                [&](const testsupport::PdfWord& w) { return w.text == eightPoint; });
            ASSERT_NE(at8, page.words.end()) << paper.name;
            const double point = at8->box.height() / 8;
            QStringList small;
            for (const testsupport::PdfWord& w : page.words) {
                if (w.box.height() < 6 * point - 0.05 && !frameLabels.contains(w.text))
                    small << w.text;
            }
            EXPECT_TRUE(small.isEmpty()) << paper.name << ", page " << page.words.front().page
                                         << ": " << small.mid(0, 8).join(' ').toStdString();
            totalHeads += int(std::count_if(page.words.begin(), page.words.end(),
                [](const testsupport::PdfWord& w) { return w.text == QStringLiteral("Total"); }));
        }
        // The last group's heads are printed too.
        EXPECT_GT(totalHeads, 0) << paper.name;
    }
}

} // namespace
