#pragma once
// Entry points from the main window's print commands into the printouts: one page of a log
// window on a printer the command has set up, and a report from the report dialog.
#include "print/PrintTexts.h"
#include "print/ReportPrinter.h"
#include "print/TDlgReport.h"
#include "sheet/core/SheetPrintout.h"

#include <QPageLayout>

#include <functional>

class LogWindowHost;
class QPrinter;
class TVen;

// The main window's texts that appear on paper and the desktop's date formats; `now` is the
// time of printing.
print::PrintTexts printTextsOf(const LogWindowHost& host);

// Portrait for the Summary page, landscape for every other.
QPageLayout::Orientation printOrientationOf(int page);

// What a printout of many pages asks and shows: `confirmPages` hears the page count before the
// first page is printed, `progress` how far the work is between its pieces; false from either
// drops the document, and a file printed to keeps what it held.
struct PagePrintSteps {
    std::function<bool(int pages)> confirmPages;
    sheet::SheetPrintPump progress;
};

// Begins a document on `printer`, prints the page and ends the document. False for the
// Screens page (the command prints its picture), when the printer would not start, when the
// steps stopped it, or when the document did not reach its file, which `writeFailure` then
// says.
bool printLogWindowPage(TVen& window, int page, QPrinter& printer, const print::PrintTexts& texts,
    QString* writeFailure = nullptr, const PagePrintSteps& steps = {});

// A report of the window on `printer`, printed in steps that return to the event loop; the
// dialog's Cancel stops it. A failed or cancelled document is dropped.
print::ReportOutcome printLogWindowReport(TVen& window, QPrinter& printer,
    const print::ReportChoices& choices, const print::PrintTexts& texts, const QImage* logo,
    print::TDlgReport* dialog);
