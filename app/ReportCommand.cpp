/*
 * Connects the report dialog to the log that is active when it opens. Either of two main window
 * actions reaches show(); PrepareDialog() notes the active log in window_ and fills the dialog
 * from it, and the dialog then calls back through runReport or runEn50160 to work on that log.
 * Printing is over when its callback returns, whereas an EN50160 run goes on after its call and
 * reports through Finished. When the dialog finishes, the run is abandoned and window_ cleared, so
 * both callbacks do nothing until the next PrepareDialog() finds a log.
 */
#include "app/ReportCommand.h"

#include "app/En50160Setup.h"
#include "app/LogOpeningMainWindow.h"
#include "app/LogWindowPrinting.h"
#include "app/ProgramRequests.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "logwindow/TVen.h"
#include "print/TDlgReport.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>

ReportCommand::ReportCommand(TVP& mainWindow, LogOpeningMainWindow& logs)
    : QObject(&mainWindow), vp_(mainWindow), logs_(logs),
      dialog_(new print::TDlgReport(&mainWindow))
{
    AskPrinter = [this](QPrinter& printer) {
        return QPrintDialog(&printer, dialog_).exec() == QDialog::Accepted;
    };
    print::ReportDialogTexts texts;
    // An empty answer from Text() leaves the wording that ReportDialogTexts starts with.
    const auto take = [this](std::string_view name, QString& into) {
        const QString text = vp_.Text(name);
        if (!text.isEmpty())
            into = text;
    };
    take("lblNoLogoImage", texts.noLogoImage);
    take("LabelInvFileExt", texts.invalidFileExtension);
    take("lblInvalidLogoSize", texts.invalidLogoSize);
    texts.histogram = TranslateText("Histogram");
    texts.timeEvolution = TranslateText("Time Evolution");
    texts.phaseAngle = TranslateText("Phase Angle");
    texts.nothingChosen = TranslateText("Nothing to print: choose the summary or a section.");
    texts.cancelling = TranslateText("Cancelling...");
    texts.cancelled = TranslateText("The report was cancelled; nothing was printed.");
    texts.othersWait = TranslateText("The other windows wait until the report is printed: it is "
                                     "drawn from this log's window. Cancel stops it.");
    dialog_->setTexts(texts);
    dialog_->loadLastFolder = [](const QString& key) { return LoadLastFolder(key); };
    dialog_->saveLastFolder = [](const QString& key, const QString& folder) {
        SaveLastFolder(key, folder);
    };
    dialog_->runReport = [this](const print::ReportChoices& choices, const QImage* logo,
                             print::TDlgReport&) {
        return window_ ? printReport(*window_, choices, logo) : print::ReportOutcome {};
    };
    dialog_->runEn50160 = [this](bool save, print::TDlgReport&) { startEn50160(save); };

    SetUpEn50160Run(en50160_, dialog_);
    // A report that could not be written keeps the dialog, so another folder can be chosen.
    connect(&en50160_, &En50160Run::Finished, dialog_, [this](bool written) {
        if (written)
            dialog_->accept();
        else
            dialog_->BotonOK->setEnabled(true);
    });
    // A dialog closed while the report is written: the run opens nothing and removes its file.
    connect(dialog_, &QDialog::finished, this, [this] {
        en50160_.Abandon();
        // The pointer serves one showing only: a log window closed afterwards must not be reached
        // through it.
        window_ = nullptr;
    });

    // The report prints, or its EN50160 file is written, in the dialog's own progress.
    vp_.Requests().AddLongWork(
        [this] { return dialog_->isVisible() && (dialog_->printing() || en50160_.Running()); });

    for (QAction* item : { vp_.FilePrintReport, vp_.BotonPrintReport })
        connect(item, &QAction::triggered, this, &ReportCommand::show);
}

ReportCommand::~ReportCommand() = default;

QPrinter& ReportCommand::Printer()
{
    return vp_.Printer();
}

print::TDlgReport* ReportCommand::PrepareDialog()
{
    window_ = logs_.ActiveLog();
    if (!window_)
        return nullptr;
    // The dialog is given the address of the log's records, so the log window has to outlive this
    // showing.
    dialog_->FormShow({ &window_->Records, window_->Config.interval, !window_->Profiles.empty() });
    // Starting a run turns OK off; a new showing turns it on again unless a run is still going.
    dialog_->BotonOK->setEnabled(!en50160_.Running());
    return dialog_;
}

void ReportCommand::show()
{
    // While exec() shows the dialog modally, ProgramRequests counts the program as held, so no
    // hand-over or drop is carried out while the legend item is switched for a print.
    if (PrepareDialog())
        dialog_->exec();
}

print::ReportOutcome ReportCommand::printReport(
    TVen& window, const print::ReportChoices& choices, const QImage* logo)
{
    // Asked before anything is switched, so cancelling here leaves the legend item untouched.
    if (!AskPrinter(Printer()))
        return { print::ReportOutcome::NotStarted };
    // The builders show the legends of the charts they redraw while the item is checked; its
    // handler does not run, the user's windows keep their legends.
    const bool legendShown = vp_.ViewLegend->isChecked();
    {
        // The blocker ends with this inner block, so the item's signals work again while the
        // report is drawn.
        const QSignalBlocker quiet(vp_.ViewLegend);
        vp_.ViewLegend->setChecked(true);
    }
    const print::ReportOutcome outcome = printLogWindowReport(
        window, Printer(), choices, printTextsOf(window.host()), logo, dialog_);
    // Put back as silently as it was set: an unchecked item is true during the print and false
    // again here, without a toggled signal.
    const QSignalBlocker quiet(vp_.ViewLegend);
    vp_.ViewLegend->setChecked(legendShown);
    return outcome;
}

void ReportCommand::startEn50160(bool save)
{
    if (!window_)
        return;
    // An empty log closes the dialog. A started run keeps OK off until Finished reports a failure
    // or the dialog is prepared again. The other two answers leave the dialog as it is, ready for
    // another try.
    switch (en50160_.Begin(window_->Records, window_->Config, !save)) {
    case En50160Run::Start::EmptyLog:
        dialog_->accept();
        break;
    case En50160Run::Start::Started:
        dialog_->BotonOK->setEnabled(false);
        break;
    case En50160Run::Start::Busy:
    case En50160Run::Start::ChoiceCancelled:
        break;
    }
}
