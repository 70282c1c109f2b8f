#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

class Configuration;
class LogOpeningHost;
class TVen;
struct LogDocument;

// How a log file enters the program and how it is written out. Every entry takes the main
// window as a LogOpeningHost, so the main window's handlers are one call each.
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
    // A finished serial download; 1 when a log window was made.
    int OpenDownloadedLog(const Configuration& config, const QByteArray& image, double timeBase);
    // A finished analyser download; 0 when a log window was made.
    int OpenAnalyserDownload(const QString& dataPath, const QString& screenPath, int appMode);
    // A download's log opens while the dialog still holds the main window disabled, so its
    // activation does not take: once the main window takes input again, the log is made the
    // active one, as an opened file is.
    void FrontDownloadedLog();

    // The file name the Save as dialog proposes: the caption in the remembered folder.
    static QString SaveProposal(const QString& folder, const QString& caption);
    // Save as command on the active log window.
    void BotonSaveFileClick(TVen& window);
    // Writes the window by the path's extension (wzd or wzdx); true when written. A written
    // log is no longer modified and takes the file's name.
    bool SaveAs(TVen& window, const QString& path);
    bool SaveAsWzd(TVen& window, const QString& path);
    bool SaveAsWzdx(TVen& window, const QString& path);

    // Closes every log window, the last first; windows whose close is refused stay.
    void FileCloseAllClick();

    // Title of a log window for its file ("0" for none) and its Windows-menu item.
    void SetLogWindowCaption(TVen& window, const QString& path);

    // Large logs take a while to save: above this record memory (bytes) the user is told.
    static constexpr unsigned long long LargeLogBytes = 524'288'000;

private:
    TVen* newWindow();
    bool read(TVen& window, const QString& path, Reader reader);
    // The installed log-store reader; its message, when it gives one, is shown.
    static bool readLogStore(const QString& path, LogDocument& log);
    void discard(TVen* window);
    // Steps of presenting a filled window up to the cascade; false when the window is gone.
    bool present(TVen& window, const QString& path);
    void bringToFront(TVen& window);
    void cascadeWhenMany();

    LogOpeningHost& host_;
    QPointer<TVen> downloaded_;
};
