#pragma once
// The main window's commands that print or save what a log window shows, and the help
// commands: Print current page, Save chart as SVG, Save screen as PNG or BMP, Readme,
// licence, web site and manual.
#include "app/LogWindowPrinting.h"

#include <QObject>
#include <QString>

#include <functional>

class LogOpeningMainWindow;
class QPrinter;
class QUrl;
class TVP;
class TVen;

class PageFileCommands : public QObject {
    Q_OBJECT
public:
    PageFileCommands(TVP& mainWindow, LogOpeningMainWindow& logs);

    // Print current page through `printer`, all legends shown meanwhile and put back as
    // they were; with `askUser` the print dialog comes first (false: the user cancelled).
    bool PrintCurrentPage(QPrinter& printer, bool askUser = true);
    // Print setup: paper, orientation and margins of the session's printer.
    void FilePrintSetupClick();
    // Writes the active page's shown charts as one SVG picture; false, reported, when the
    // file cannot be written (no partial file is left).
    bool SaveChartSvg(const QString& path);
    // Writes the current stored screen: PNG when the name ends in "png", else the stored
    // bytes unchanged.
    bool SaveScreen(const QString& path);
    // The manual of the user's language, or of its first two letters, or the English one.
    static QString ManualPath(const QString& folder, const QString& languageCode);
    // The readme the same way: Readme-<language>.txt, else the English Readme.txt.
    static QString ReadmePath(const QString& folder, const QString& languageCode);

    // Prints page `page` of `window` as one document of its own on `printer`, set to the
    // page's orientation, asking and showing what `steps` do; false when nothing was printed,
    // with why when its file could not be written. The Screens page prints itself.
    std::function<bool(TVen& window, int page, QPrinter& printer, QString& writeFailure,
        const PagePrintSteps& steps)>
        PrintPage;
    // A printout of this many pages or more is printed only when the user agrees.
    int ManyPages = 1000;
    // The question for such a printout, with its page count; false: nothing is printed.
    std::function<bool(int pages)> ConfirmPages;
    // Seams for tests: the save dialog (empty: cancelled), messages and opening files.
    std::function<QString(const QString& filter)> ChooseSaveFile;
    std::function<void(const QString& text)> ShowError;
    std::function<bool(const QUrl& url)> OpenUrl;

private:
    QString commandTitle() const;
    void savePicture();
    void saveScreen();
    void open(const QString& path);
    void help(const QString& file);
    bool printPage(TVen& window, QPrinter& printer);
    bool printScreen(TVen& window, QPrinter& printer, QString& writeFailure);

    TVP& vp_;
    LogOpeningMainWindow& logs_;
};
