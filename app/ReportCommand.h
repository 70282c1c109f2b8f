#pragma once
// "Print report": the report dialog over the active log window. Its first tab prints the
// report through the print dialog's printer, its second runs the EN50160 report.
#include "print/En50160Run.h"

#include <QObject>

#include <functional>
#include <memory>

class LogOpeningMainWindow;
class QImage;
class QPrinter;
class TVP;
class TVen;
namespace print {
class TDlgReport;
struct ReportChoices;
struct ReportOutcome;
}

class ReportCommand : public QObject {
    Q_OBJECT
public:
    ReportCommand(TVP& mainWindow, LogOpeningMainWindow& logs);
    ~ReportCommand() override;

    // The dialog with its choices set for the active log window, as at every showing; null
    // without one. The command's items show it modally.
    print::TDlgReport* PrepareDialog();
    print::TDlgReport& Dialog() { return *dialog_; }
    En50160Run& En50160() { return en50160_; }

    // The print dialog over `printer`; false: the user cancelled. Tests answer without one.
    std::function<bool(QPrinter& printer)> AskPrinter;
    QPrinter& Printer() { return *printer_; }

private:
    void show();
    print::ReportOutcome printReport(
        TVen& window, const print::ReportChoices& choices, const QImage* logo);
    void startEn50160(bool save);

    TVP& vp_;
    LogOpeningMainWindow& logs_;
    std::unique_ptr<QPrinter> printer_;
    print::TDlgReport* dialog_;
    En50160Run en50160_;
    TVen* window_ = nullptr;
};
