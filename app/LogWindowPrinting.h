#pragma once
// Entry points from the main window's print commands into the printouts: one page of a log
// window on a printer the command has set up, and a report from the report dialog.
#include "print/PrintTexts.h"
#include "print/ReportPrinter.h"

#include <QPageLayout>

class LogWindowHost;
class QPrinter;
class TVen;
namespace print {
class TDlgReport;
}

// The main window's texts that appear on paper and the desktop's date formats; `now` is the
// time of printing.
print::PrintTexts printTextsOf(const LogWindowHost& host);

// Portrait for the Summary page, landscape for every other.
QPageLayout::Orientation printOrientationOf(int page);

// Begins a document on `printer`, prints the page and ends the document. False for the
// Screens page (the command prints its picture) or when the printer would not start.
bool printLogWindowPage(TVen& window, int page, QPrinter& printer, const print::PrintTexts& texts);

// A report of the window on `printer`; empty, or what failed (the document is aborted then).
QString printLogWindowReport(TVen& window, QPrinter& printer, const print::ReportChoices& choices,
    const print::PrintTexts& texts, const QImage* logo, print::TDlgReport* dialog);
