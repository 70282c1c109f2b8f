/*
 * Connects the main window's print, save and help actions to code that works on the log window
 * active when the action fires. A print goes from PrintCurrentPage, which sees to legends, print
 * dialog and empty pages, through printPage, which sets orientation and progress, to printScreen
 * or the PrintPage callback. Saving goes through QSaveFile, so an existing file is replaced only
 * when the commit succeeds. File choice, error messages and the opening of files run through
 * replaceable function members that the constructor fills with the real ones.
 */
#include "app/PageFileCommands.h"

#include "app/LogOpeningMainWindow.h"
#include "app/LogWindowPrinting.h"
#include "app/ProgramInfo.h"
#include "app/TVP.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "logfile/FileAccess.h"
#include "logwindow/SpreadsheetPrintLog.h"
#include "logwindow/TVen.h"
#include "platform/chart/ChartPicture.h"
#include "print/PainterCanvas.h"
#include "print/PrintProgressDialog.h"
#include "sheet/core/SheetPrintout.h"
#include "stats/StatsPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QUrl>

#include <memory>

namespace {

QString beside(const QString& relative)
{
    // The help commands pass "." for the folder itself, and cleanPath takes such a part out of the
    // joined path.
    return QDir::cleanPath(
        QString::fromStdString(ExeRelativePath(relative.toStdString()).string()));
}

// The current stored screen: a complete BMP file; empty without one.
QByteArray currentScreenBytes(const TVen& window)
{
    // Keeps the index in range; the empty result is what SaveScreen takes as nothing to save.
    if (window.CurrentScreen < 0 || window.CurrentScreen >= static_cast<int>(window.Screens.size()))
        return {};
    const MapaDeBits& screen = *window.Screens[std::size_t(window.CurrentScreen)];
    // The array holds its own copy of the bytes, so it does not depend on the screen afterwards.
    return QByteArray(
        reinterpret_cast<const char*>(screen.bytes.data()), qsizetype(screen.bytes.size()));
}

// In `folder`, the first readable of `pattern` for the language code and for its first two
// letters; `fallback` otherwise, untested.
QString localisedPath(const QString& folder, const QString& pattern, const QString& languageCode,
    const QString& fallback)
{
    const QDir dir(folder);
    for (const QString& code : { languageCode, languageCode.left(2) }) {
        const QString path = dir.filePath(pattern.arg(code));
        // With the code pt-BR, the readme is looked for as Readme-pt-BR.txt and then as
        // Readme-pt.txt. An empty code is passed over, as it would ask for Readme-.txt.
        if (!code.isEmpty() && QFileInfo(path).isReadable())
            return path;
    }
    return dir.filePath(fallback);
}

bool hasStatisticsSeries(const TVen& window)
{
    // Either pointer may be null, which counts as having no series.
    return window.Statistics && window.Statistics->GrStatistics &&
        window.Statistics->GrStatistics->seriesCount() > 0;
}

// The printout takes the records of the From/To range, not of the charts' window.
bool sheetRangeHoldsRecords(TVen& window)
{
    return window.Spreadsheet && sheet::FirstRecordInRange(SpreadsheetPrintLog(window));
}

} // namespace

PageFileCommands::PageFileCommands(TVP& mainWindow, LogOpeningMainWindow& logs)
    : QObject(&mainWindow), vp_(mainWindow), logs_(logs)
{
    // These defaults can be replaced after construction, because the connections below look the
    // members up when an action fires.
    ChooseSaveFile = [this](const QString& filter) {
        const QString path = QFileDialog::getSaveFileName(
            &vp_, QString(), LoadLastFolder(QStringLiteral("SaveImg")), filter);
        // A cancelled dialog gives an empty path and leaves the remembered folder as it was.
        if (!path.isEmpty())
            SaveLastFolder(QStringLiteral("SaveImg"), QFileInfo(path).absolutePath());
        return path;
    };
    ShowError = [](const QString& text) { ShowMessageBox(text, {}, QMessageBox::Critical); };
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    PrintPage = [](TVen& window, int page, QPrinter& printer, QString& writeFailure,
                    const PagePrintSteps& steps) {
        // The texts are gathered anew for each print, so the stamped time belongs to this
        // document.
        return printLogWindowPage(
            window, page, printer, printTextsOf(window.host()), &writeFailure, steps);
    };
    ConfirmPages = [this](int pages) {
        const QString text = TranslateText("The printout takes %1 pages. Print it all?")
                                 .arg(QLocale().toString(pages));
        return ShowMessageBox(text, commandTitle(), QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };

    for (QAction* item : { vp_.FilePrintPage, vp_.BotonPrintPage })
        connect(item, &QAction::triggered, this, [this] { PrintCurrentPage(vp_.Printer()); });
    connect(vp_.FilePrintSetup, &QAction::triggered, this, &PageFileCommands::FilePrintSetupClick);
    for (QAction* item : { vp_.PopupSaveEMF, vp_.TransientsSaveEMF }) {
        // The picture is SVG although the actions are named EMF, so the caption is set here.
        item->setText(TranslateText("Save chart as SVG"));
        connect(item, &QAction::triggered, this, &PageFileCommands::savePicture);
    }
    connect(vp_.PopupScreensSave, &QAction::triggered, this, &PageFileCommands::saveScreen);
    connect(vp_.HelpContents, &QAction::triggered, this,
        [this] { open(ReadmePath(beside(QStringLiteral(".")), LanguageCode)); });
    connect(vp_.LicenseAgreement, &QAction::triggered, this, [this] { help("EULA.txt"); });
    connect(vp_.DrexoWebsite, &QAction::triggered, this,
        [this] { OpenUrl(QUrl(QStringLiteral("https://www.drexo.example/"))); });
    connect(vp_.CheckforUpdates, &QAction::triggered, this,
        [this] { vp_.ShowMessage(vp_.Text("CadenaNewVersion")); });
    connect(vp_.Manual1, &QAction::triggered, this,
        [this] { open(ManualPath(beside(QStringLiteral(".")), LanguageCode)); });
}

QString PageFileCommands::ManualPath(const QString& folder, const QString& languageCode)
{
    return localisedPath(folder, QStringLiteral("manuals/Lumarix-%1.pdf"), languageCode,
        QStringLiteral("manuals/Lumarix-en.pdf"));
}

QString PageFileCommands::ReadmePath(const QString& folder, const QString& languageCode)
{
    return localisedPath(
        folder, QStringLiteral("Readme-%1.txt"), languageCode, QStringLiteral("Readme.txt"));
}

void PageFileCommands::open(const QString& path)
{
    // Readability is tested first, so a fallback that localisedPath returned untested is reported
    // here without a call to OpenUrl.
    if (!QFileInfo(path).isReadable() || !OpenUrl(QUrl::fromLocalFile(path)))
        ShowError(TranslateText("The file could not be opened:") + QLatin1Char('\n') + path);
}

void PageFileCommands::help(const QString& file)
{
    open(beside(file));
}

void PageFileCommands::FilePrintSetupClick()
{
    // Accepted settings go straight into the session's printer and so hold for later prints.
    QPageSetupDialog(&vp_.Printer(), &vp_).exec();
}

bool PageFileCommands::SaveChartSvg(const QString& path)
{
    TVen* window = logs_.ActiveLog();
    const int page = window ? window->IndiceHoja() : -1;
    // The range test has to come before the table is indexed; a negative panel marks a page
    // without a chart panel to save.
    if (!window || page < 0 || page >= LogPage::Count || Pages[std::size_t(page)].panel < 0)
        return false;
    charts::GraficosPanel& panel = window->panelOf(page);
    const QSize size = panel.pictureSize();
    if (size.isEmpty())
        return false;
    // The whole picture is made in memory before the target is opened.
    const QByteArray svg =
        platform::svgPicture(size, [&panel](QPainter& painter) { panel.drawPicture(painter); });
    QSaveFile file(path);
    // Stops at the first step that fails, and a short write counts as failure. Until the commit
    // the data sits in a temporary file, so a failed open or write leaves an existing file alone.
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit()) {
        ShowError(QStringLiteral("%1\n%2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void PageFileCommands::savePicture()
{
    const QString path = ChooseSaveFile(TranslateText("SVG picture (*.svg)"));
    if (!path.isEmpty())
        SaveChartSvg(path);
    // Runs after a cancelled dialog too. The active window is asked for again because events were
    // handled while the dialog was open.
    if (TVen* window = logs_.ActiveLog()) {
        const int page = window->IndiceHoja();
        if (page >= 0 && page < LogPage::Count && Pages[std::size_t(page)].panel >= 0)
            window->panelOf(page).PrimerClick = true;
    }
}

bool PageFileCommands::SaveScreen(const QString& path)
{
    TVen* window = logs_.ActiveLog();
    const QByteArray bytes = window ? currentScreenBytes(*window) : QByteArray();
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // The last three letters of the name decide, in either case, and not the filter picked in the
    // dialog: shot.PNG is converted, while shot.bmp or a name without an ending gets the stored
    // bytes.
    if (written && path.right(3).toUpper() == QLatin1String("PNG")) {
        const QImage image = QImage::fromData(bytes, "BMP");
        // Bytes that do not decode as a BMP give a null image, and then nothing is committed.
        written = !image.isNull() && image.save(&file, "PNG");
    } else if (written) {
        written = file.write(bytes) == bytes.size();
    }
    if (!written || !file.commit()) {
        file.cancelWriting();
        ShowError(QStringLiteral("%1\n%2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void PageFileCommands::saveScreen()
{
    const QString path = ChooseSaveFile(TranslateText("PNG file (*.png)") + QStringLiteral(";;") +
        TranslateText("BMP file (*.bmp)"));
    if (!path.isEmpty())
        SaveScreen(path);
}

QString PageFileCommands::commandTitle() const
{
    // The text is a copy, so the action keeps its mnemonic mark: "&Print" becomes "Print" only
    // here.
    return vp_.FilePrintPage->text().remove(QLatin1Char('&'));
}

bool PageFileCommands::printPage(TVen& window, QPrinter& printer)
{
    const int page = window.IndiceHoja();
    if (page < 0 || page >= LogPage::Count)
        return false;
    printer.setPageOrientation(printOrientationOf(page));
    // A long printout returns to the event loop now and then: the windows repaint, and the
    // progress dialog shows how far it is and hears Cancel.
    std::unique_ptr<print::PrintProgressDialog> progress;
    QElapsedTimer sinceEvents;
    PagePrintSteps steps;
    // With the limit at 1000, a printout of 999 pages starts at once and one of 1000 asks first.
    steps.confirmPages = [this](int pages) { return pages < ManyPages || ConfirmPages(pages); };
    // Holds `progress` and `sinceEvents` by reference, so the steps must not be used after this
    // call returns.
    steps.progress = [&](const sheet::SheetPrintProgress& at) {
        // The dialog is made at the first report, so a print that reports nothing never shows one.
        if (!progress) {
            progress = std::make_unique<print::PrintProgressDialog>(
                &vp_, commandTitle(), TranslateText("Cancelling..."));
            progress->reserveStatusWidth(TranslateText("Counting the pages..."));
            if (at.total > 0) {
                // The total stands in for both numbers, since no page number is longer; the room
                // is reserved for the widest status.
                const QString all = QLocale().toString(qint64(at.total));
                progress->reserveStatusWidth(TranslateText("Printing page %1 of %2").arg(all, all));
            }
            progress->show();
        } else if (sinceEvents.isValid() && sinceEvents.elapsed() < 40) {
            // A report that comes less than 40 ms after the last handled events only reads the
            // cancel flag, so many small steps do not each pay for an event round.
            return !progress->cancelRequested();
        }
        // `done` counts the pages already finished: 0 of 12 shows as page 1 of 12.
        const QString status = at.stage == sheet::SheetPrintProgress::Measuring
            ? TranslateText("Counting the pages...")
            : TranslateText("Printing page %1 of %2")
                  .arg(QLocale().toString(qint64(at.done) + 1),
                      QLocale().toString(qint64(at.total)));
        progress->setProgress(status, qint64(at.done), qint64(at.total));
        QCoreApplication::processEvents();
        // Started after the events, so the time they took is not part of the 40 ms.
        sinceEvents.start();
        return !progress->cancelRequested();
    };
    QString writeFailure;
    // The Screens page is a single picture and goes without the page question and the progress
    // steps.
    const bool printed = page == LogPage::Screens
        ? printScreen(window, printer, writeFailure)
        : PrintPage(window, page, printer, writeFailure, steps);
    // Closes the progress dialog before an error message can appear.
    progress.reset();
    // Empty after a success and after a stop by the user, and neither needs a message.
    if (!writeFailure.isEmpty())
        ShowError(writeFailure);
    return printed;
}

bool PageFileCommands::printScreen(TVen& window, QPrinter& printer, QString& writeFailure)
{
    print::PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return false;
    const int width = canvas.pageWidth();
    const int height = canvas.pageHeight();
    const QImage image = QImage::fromData(currentScreenBytes(window), "BMP");
    // The middle half of the page in both directions: on 4000 by 2800 the corners are 1000, 700
    // and 3000, 2100.
    canvas.drawImage(
        QRect(QPoint(width / 4, height / 4), QPoint(width * 3 / 4, height * 3 / 4)), image);
    if (canvas.finish())
        return true;
    writeFailure = canvas.writeFailure();
    return false;
}

bool PageFileCommands::PrintCurrentPage(QPrinter& printer, bool askUser)
{
    TVen* window = logs_.ActiveLog();
    if (!window)
        return false;
    // Every legend shows on paper; afterwards they are as the user left them.
    const bool legendShown = vp_.ViewLegend->isChecked();
    // Set around both legend switches as well as the print, so code that reads it while they run
    // finds it true.
    vp_.PrintingPage = true;
    // Triggering flips the check mark and runs the action's handlers. It is done only when legends
    // are off, and the second trigger below flips them back.
    if (!legendShown)
        vp_.ViewLegend->trigger();
    vp_.SkipNextActivation = true;
    bool printed = false;
    // Read before the print dialog, so an orientation chosen there does not last: printPage sets
    // the one the page needs, and this one returns afterwards.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    if (!askUser || QPrintDialog(&printer, &vp_).exec() == QDialog::Accepted) {
        const int page = window->IndiceHoja();
        // Pages with nothing to print are told to the user here, before a document is started.
        if (page == LogPage::Statistics && !hasStatisticsSeries(*window)) {
            vp_.ShowMessage(vp_.Text("CadenaStatisticsVaciaPrintCurrentPage"));
        } else if (page == LogPage::Spreadsheet && !sheetRangeHoldsRecords(*window)) {
            const print::PrintTexts texts = printTextsOf(window->host());
            vp_.ShowMessage(
                TranslateText("The time range from %1 to %2 holds no records: there "
                              "is nothing to print.")
                    .arg(texts.dateTime(window->RangeStart), texts.dateTime(window->RangeEnd)));
        } else {
            printed = printPage(*window, printer);
        }
        // Runs after a refused page as well; only a cancelled dialog skips it.
        printer.setPageOrientation(orientation);
    }
    if (!legendShown)
        vp_.ViewLegend->trigger();
    vp_.PrintingPage = false;
    return printed;
}
