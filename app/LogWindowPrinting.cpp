/*
 * Puts a log window on paper in two ways: one page drawn on a canvas over the caller's printer, or
 * a report handed to the report job. Both take texts gathered beforehand, keep a busy cursor up
 * for the whole run and give the print code an adapter around the window to read from. Callbacks
 * carry progress out and bring a stop request back; a page print that is stopped is aborted on its
 * canvas instead of finished.
 */
#include "app/LogWindowPrinting.h"

#include "app/PrintedLogWindow.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/SpreadsheetPrintLog.h"
#include "logwindow/SpreadsheetPrintout.h"
#include "logwindow/TVen.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/core/PrintedDates.h"
#include "print/PageFrame.h"
#include "print/PagePrinter.h"
#include "print/PainterCanvas.h"
#include "print/ReportJob.h"
#include "print/TDlgReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPalette>
#include <QPrinter>

namespace {

// The hourglass while a printout runs; beside the pointer when the printout shows its progress
// and listens for Cancel meanwhile.
class PrintingBusyCursor {
public:
    explicit PrintingBusyCursor(bool listening = false)
    {
        QGuiApplication::setOverrideCursor(listening ? Qt::BusyCursor : Qt::WaitCursor);
    }
    // Qt keeps override cursors on a stack, so the one set by the constructor needs exactly one
    // restore, given here on whichever path the print returns.
    ~PrintingBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore twice what was set once.
    PrintingBusyCursor(const PrintingBusyCursor&) = delete;
    PrintingBusyCursor& operator=(const PrintingBusyCursor&) = delete;
};

double nowAsDateTime()
{
    // Date and time come from one reading of the clock, so midnight cannot fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // Whole days plus the fraction of the day: 1900-01-01 at noon is 2 days and 43200000 /
    // 86400000, which gives 2.5.
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

print::PrintTexts printTextsOf(const LogWindowHost& host)
{
    print::PrintTexts texts;
    const auto take = [&host](std::string_view name, QString& into) {
        const QString text = host.text(name);
        // An empty host text leaves what the structure already holds.
        if (!text.isEmpty())
            into = text;
    };
    take("CadenaReportDateTime", texts.frame.reportDateTime);
    take("CadenaPage", texts.frame.page);
    take("CadenaFrom", texts.from);
    take("CadenaToConEspacio", texts.toWithBlanks);
    take("CadenaSummary", texts.summary);
    take("CadenaPowQualMonReport", texts.jobTitle);
    texts.frame.fileLabel = QObject::tr("Filename");
    texts.formats = platform::withFourDigitYear(platform::systemRegionalFormats());
    // The stamp is made by `texts` itself, so it comes after the formats are in place.
    texts.frame.now = texts.dateTime(nowAsDateTime());
    return texts;
}

QPageLayout::Orientation printOrientationOf(int page)
{
    return print::PagePrinter::isPortrait(page) ? QPageLayout::Portrait : QPageLayout::Landscape;
}

bool printLogWindowPage(TVen& window, int page, QPrinter& printer, const print::PrintTexts& texts,
    QString* writeFailure, const PagePrintSteps& steps)
{
    // These refusals come before the canvas is built, so none of them starts a document on the
    // printer.
    if (page == LogPage::Screens || page < 0 || page >= LogPage::Count ||
        (page == LogPage::Spreadsheet && !window.Spreadsheet))
        return false;
    PrintingBusyCursor busy(bool(steps.progress));
    // The canvas starts the document when it is built, so the name has to be set before it.
    printer.setDocName(texts.jobTitle);
    print::PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return false;
    canvas.setFontFamily(QStringLiteral("Arial"));
    if (page == LogPage::Spreadsheet) {
        print::PageFrame frame(canvas, texts.frame);
        // Both lambdas note a refusal here as well as returning it, because the page count alone
        // need not show that the run was broken off.
        bool stopped = false;
        const auto confirm = [&](int pages) {
            // A missing callback counts as consent: `stopped` stays false and the printing goes
            // on.
            stopped = steps.confirmPages && !steps.confirmPages(pages);
            return !stopped;
        };
        const auto pump = [&](const sheet::SheetPrintProgress& at) {
            stopped = steps.progress && !steps.progress(at);
            return !stopped;
        };
        const int pages = PrintSpreadsheetPage(SpreadsheetPrintLog(window), frame, confirm, pump);
        // A range without records prints no page: the document is dropped, not ended blank
        // over the user's file.
        if (stopped || pages == 0) {
            canvas.abort();
            return false;
        }
    } else {
        PrintedLogWindow log(window);
        print::PagePrinter printout(canvas, log, texts);
        printout.setMenuColor(QApplication::palette().color(QPalette::Window));
        printout.printPage(page);
    }
    if (canvas.finish())
        return true;
    // Only a document that failed to finish fills in the text. The earlier returns of false leave
    // it untouched, so the caller can tell a write failure from a stop.
    if (writeFailure)
        *writeFailure = canvas.writeFailure();
    return false;
}

print::ReportOutcome printLogWindowReport(TVen& window, QPrinter& printer,
    const print::ReportChoices& choices, const print::PrintTexts& texts, const QImage* logo,
    print::TDlgReport* dialog)
{
    PrintingBusyCursor busy;
    PrintedLogWindow log(window);
    print::ReportPrinter::StatusSink status;
    print::ReportPrinter::Pump pump;
    if (dialog) {
        // Both callbacks keep the bare dialog pointer, so the dialog has to live until the job
        // returns. Without a dialog they stay empty.
        status = [dialog](const QString& text) { dialog->setStatus(text); };
        // Back to the event loop between the cells: the window repaints, the status shows
        // the page, and the dialog's Cancel is heard.
        pump = [dialog] {
            // Events run before the flag is read, so a click on Cancel that is already waiting
            // counts in this same call.
            QCoreApplication::processEvents();
            return !dialog->cancelRequested();
        };
    }
    print::ReportTexts reportTexts;
    const auto take = [&window](std::string_view name, QString& into) {
        const QString text = window.host().text(name);
        if (!text.isEmpty())
            into = text;
    };
    take("CadenaFrequency", reportTexts.frequency);
    take("CadenaUnbalance", reportTexts.unbalance);
    const print::ReportJobResult result = print::runReportJob(
        printer, log, choices, texts, reportTexts, logo, std::move(status), std::move(pump));
    // Tested before `ok`, so a cancelled job is not reported as a failure.
    if (result.cancelled)
        return { print::ReportOutcome::Cancelled };
    return result.ok ? print::ReportOutcome {}
                     : print::ReportOutcome { print::ReportOutcome::Failed, result.failure };
}
