#pragma once

#include "decoders/InstrumentDecoder.h"
#include "logfile/WzdReader.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Configuration;
class LogOpeningHost;
class TVen;
struct LogDocument;
struct LogView;

// How a log file enters the program and how it is written out. Every entry takes the main
// window as a LogOpeningHost, so the main window's handlers are one call each. Every road
// reads or decodes the log into a view before any window exists, then presents it through one
// sequence; each returns the new log window, or null when none was made (the user was told).
class LogOpening {
public:
    explicit LogOpening(LogOpeningHost& host);

    enum class Reader { None, LogStore, Wzd, Wzdx };
    // By the file name's extension from its last point, in upper case.
    static Reader ReaderForPath(const QString& path);

    // Open command: asks for a file and opens it.
    void BotonOpenFileClick();
    // The Open command after its dialog. Returns the new window, or null.
    TVen* OpenChosenFile(const QString& path);
    // Files dropped on the main window, at most five at a time.
    void DropFiles(const QStringList& paths);
    // The command line (arguments without the program name) or, with a path, a second start.
    // Only wzd logs open this way.
    void OpenFromCommandLine(const QString& path, const QStringList& arguments);
    // A finished serial download: the instrument's configuration and its memory image, what
    // the transfer went on without (said with what the decoder says) and the image's bytes that
    // stand for it.
    TVen* OpenDownloadedLog(const Configuration& config, const QByteArray& image, double timeBase,
        const std::string& lacking = {}, std::vector<decoders::ImageGap> gaps = {});
    // A finished analyser download: its log-store file, current screen and application mode.
    TVen* OpenAnalyserDownload(const QString& dataPath, const QString& screenPath, int appMode);
    // A download's log opens while the dialog still holds the main window disabled, so its
    // activation does not take: once the main window takes input again, the log is made the
    // active one, as an opened file is.
    void FrontDownloadedLog();

    // Why a wzdx file did not open, for the user: one sentence, then the store's detail.
    static QString WzdxRefusalMessage(const QString& path, const std::string& error);

    // The file name the Save as dialog proposes: the caption in the remembered folder.
    static QString SaveProposal(const QString& folder, const QString& caption);
    // Save as command on the active log window.
    void BotonSaveFileClick(TVen& window);
    // Writes the window by the path's extension (wzd or wzdx); true when written. A written
    // log is no longer modified and takes the file's name.
    bool SaveAs(TVen& window, const QString& path);
    bool SaveAsWzd(TVen& window, const QString& path);
    bool SaveAsWzdx(TVen& window, const QString& path);

    // A log is being read or prepared, with the loading form up.
    bool IsLoading() const { return loading_; }
    // Stops the log being read or prepared as the Cancel of its progress does: no window stays.
    void StopLoading();

    // Closes every log window, the last first; windows whose close is refused stay.
    void FileCloseAllClick();

    // Title of a log window for its file ("0" for none) and its Windows-menu item.
    void SetLogWindowCaption(TVen& window, const QString& path);

    // Large logs take a while to save: above this record memory (bytes) the user is told.
    // Tests lower it, as they do the delay below.
    static inline unsigned long long LargeLogBytes = 524'288'000;
    // A read or a save still running after this many milliseconds shows its progress, with
    // Cancel.
    static inline int SaveProgressDelayMs = 250;

private:
    // Every box of an opening is raised here. While a log loads, the loading form steps aside
    // for it; after a notice it comes back, after a refusal (the opening ends) it does not. A
    // notice's box is the program's notice (ShowNotice), whatever caption and icon are given.
    enum class Box { Notice, Refusal };
    void tell(Box box, const QString& text, const QString& caption = {},
        QMessageBox::Icon icon = QMessageBox::Warning);

    // A file read into a new view; null, with the reader's message shown, when it failed, and
    // silently when the progress (told by the wzd reader) stopped it.
    std::unique_ptr<LogView> read(
        const QString& path, Reader reader, const logfile::ReadProgress& progress = {});
    // The installed log-store reader; its message, when it gives one, is shown.
    bool readLogStore(const QString& path, LogDocument& log);

    // How a road presents its log: the file's path ("0" for a download), whether zooming in is
    // offered, whether the log starts as modified (never saved), whether it becomes the active
    // window at once, and whether the windows are cascaded when there are several.
    struct Presenting {
        QString path = QStringLiteral("0");
        bool zoomIn = true;
        bool modified = false;
        bool front = true;
        bool cascade = true;
        // Called now and then while the window prepares its views; false once the user has
        // cancelled the opening, whose window then goes as soon as it is prepared.
        std::function<bool()> keepAlive = {};
    };
    // The one sequence that turns a filled view into a shown log window; null when the window
    // went while it was prepared.
    TVen* present(std::unique_ptr<LogView> view, const Presenting& how);
    void bringToFront(TVen& window);
    void cascadeWhenMany();

    LogOpeningHost& host_;
    QPointer<TVen> downloaded_;
    // While a log is read and prepared, with the loading form up.
    bool loading_ = false;
    // The opening under way was asked to stop (StopLoading); cleared as it ends.
    bool stopLoading_ = false;
};
