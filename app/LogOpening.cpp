#include "app/LogOpening.h"

#include "app/AreaFit.h"
#include "app/ExportCommand.h"
#include "app/LogOpeningHost.h"
#include "app/LogOpeningWzd.h"
#include "app/MainTexts.h"
#include "app/MarksOff.h"
#include "app/ProgramInfo.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "decoders/AnalyserFileReaders.h"
#include "decoders/InstrumentDecoder.h"
#include "instruments/InstrumentTable.h"
#include "logfile/WzdxFile.h"
#include "logview/LogView.h"
#include "logwindow/TVen.h"
#include "model/UtilCaption.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/core/LargeBlockAllocator.h"
#include "print/PrintProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int MaxDroppedFiles = 5;

constexpr const char* kSavingStatus = N_("Saving record %1 of %2");
constexpr const char* kReadingStatus = N_("Reading record %1 of %2");

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A read's or a save's busy cursor and, once it has run a while, its progress with Cancel. The
// progress returns to the event loop now and then, so the windows repaint and Cancel is heard.
// `status` says how far it is, with the records done and their total for %1 and %2.
class FileProgress {
public:
    // `stop`, when given, stops the work as Cancel does once it is set.
    FileProgress(
        QWidget* parent, const QString& path, const char* status, const bool* stop = nullptr)
        : parent_(parent), title_(QFileInfo(path).fileName()), status_(status), stop_(stop)
    {
        started_.start();
    }
    ~FileProgress()
    {
        dialog_.reset();
        if (arrow_)
            QApplication::restoreOverrideCursor();
    }
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    std::function<bool(std::uint64_t, std::uint64_t)> pump()
    {
        return [this](std::uint64_t done, std::uint64_t total) {
            return turn(TranslateText(status_).arg(QLocale().toString(qint64(done)),
                            QLocale().toString(qint64(total))),
                qint64(done), qint64(total));
        };
    }
    // After the records, while the new window draws: `status` with the bar as it was.
    std::function<bool()> keepAlive(const QString& status)
    {
        return [this, status] { return turn(status, 0, 0); };
    }

private:
    bool turn(const QString& status, qint64 done, qint64 total)
    {
        if (stop_ && *stop_) {
            if (dialog_)
                dialog_->reject();
            return false;
        }
        if (!dialog_) {
            // Without a window to stand over (the batch check) nothing is shown.
            if (!parent_ || started_.elapsed() < LogOpening::SaveProgressDelayMs)
                return true;
            dialog_ = std::make_unique<print::PrintProgressDialog>(
                parent_, title_, TranslateText("Cancelling..."));
            // Its longest status, every record of the total done: the dialog keeps its size.
            const QString all = QLocale().toString(total);
            dialog_->reserveStatusWidth(TranslateText(status_).arg(all, all));
            dialog_->show();
            // The cursor is free over Cancel, also under an opening's busy cursor.
            busy_.reset();
            if (QApplication::overrideCursor()) {
                QApplication::setOverrideCursor(Qt::ArrowCursor);
                arrow_ = true;
            }
        } else if (sinceEvents_.elapsed() < 40) {
            return !dialog_->cancelRequested();
        }
        dialog_->setProgress(status, done, total);
        QCoreApplication::processEvents();
        sinceEvents_.start();
        return !dialog_->cancelRequested();
    }

    QWidget* parent_;
    QString title_;
    const char* status_;
    const bool* stop_;
    std::optional<BusyCursor> busy_{ std::in_place };
    bool arrow_ = false;
    std::unique_ptr<print::PrintProgressDialog> dialog_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
};

// The loading form and the busy cursor while a log is read and prepared. One turn of the event
// loop lets the form paint before the work starts; no window of the log exists yet.
class Loading {
public:
    Loading(LogOpeningHost& host, bool& loading, bool& stop)
        : host_(host), loading_(loading), stop_(stop)
    {
        loading_ = true;
        host_.showLoadingForm(true);
        host_.delay(0);
    }
    ~Loading()
    {
        host_.showLoadingForm(false);
        loading_ = false;
        stop_ = false;
    }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    LogOpeningHost& host_;
    bool& loading_;
    bool& stop_;
    BusyCursor busy_;
};

// A box raised while loading: the form, blank until the charts are drawn, must not stand
// behind it, nor the busy cursor sit over its buttons. The form comes back after a notice, while
// the log is drawn, not after a refusal, which ends the opening.
class LoadingAside {
public:
    LoadingAside(LogOpeningHost& host, bool comesBack) : host_(host), comesBack_(comesBack)
    {
        host_.showLoadingForm(false);
        // The read's progress too: its edge showed under a refusal until OK.
        if (QWidget* window = host_.dialogWindow())
            for (auto* progress : window->findChildren<print::PrintProgressDialog*>(
                     Qt::FindDirectChildrenOnly))
                if (progress->isVisible()) {
                    progress->hide();
                    hidden_.emplace_back(progress);
                }
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~LoadingAside()
    {
        QApplication::restoreOverrideCursor();
        if (!comesBack_)
            return;
        host_.showLoadingForm(true);
        for (const QPointer<print::PrintProgressDialog>& progress : hidden_)
            if (progress)
                progress->show();
    }
    LoadingAside(const LoadingAside&) = delete;
    LoadingAside& operator=(const LoadingAside&) = delete;

private:
    LogOpeningHost& host_;
    bool comesBack_;
    std::vector<QPointer<print::PrintProgressDialog>> hidden_;
};

QMdiSubWindow* mdiChildOf(TVen& window)
{
    for (QWidget* w = window.parentWidget(); w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            return child;
    return nullptr;
}

// Closes the MDI child of a log window, which frees it; a window outside any area is freed
// directly. The close may be refused (a modified log whose save was cancelled) or wait (a log
// still being prepared).
void closeLogWindow(TVen& window)
{
    if (QMdiSubWindow* child = mdiChildOf(window)) {
        child->close();
        return;
    }
    if (window.close())
        delete &window;
}

} // namespace

void LogOpeningHost::activateLogWindow(TVen& window)
{
    QMdiArea* area = mdiArea();
    QMdiSubWindow* child = mdiChildOf(window);
    if (!area || !child)
        return;
    child->show();
    child->raise();
    area->setActiveSubWindow(child);
}

namespace {

const MainTexts& englishTexts()
{
    static const MainTexts english;
    return english;
}

} // namespace

QString LogOpeningHost::text(std::string_view name) const
{
    return englishTexts().Text(name);
}

QString LogOpeningHost::textLine(std::string_view list, int index) const
{
    return englishTexts().Line(list, index);
}

void LogOpeningHost::addLogWindow(TVen& window)
{
    QMdiArea* area = mdiArea();
    if (!area)
        return;
    SetUpLogWindowChild(*area->addSubWindow(&window), window);
}

void SetUpLogWindowChild(QMdiSubWindow& child, TVen& window)
{
    child.setAttribute(Qt::WA_DeleteOnClose);
    child.resize(600, 386);
    child.setWindowState(Qt::WindowMaximized);
    child.hide();
    FitIntoAreaWhenShown(child);
    // Once the child is the area's active one: the refresh reads the active window.
    if (QMdiArea* area = child.mdiArea())
        QObject::connect(area, &QMdiArea::subWindowActivated, &window,
            [&window, frame = &child](QMdiSubWindow* active) {
                if (active == frame)
                    window.VentanaActivada();
            });
    // The log's columns go back with its window; the blocks kept for its redraws go once it
    // is gone.
    QObject::connect(&child, &QObject::destroyed,
        [] { QTimer::singleShot(0, [] { platform::releaseKeptLargeBlocks(); }); });
}

LogOpening::LogOpening(LogOpeningHost& host) : host_(host) { }

void LogOpening::StopLoading()
{
    if (loading_)
        stopLoading_ = true;
}

void LogOpening::tell(Box box, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    std::optional<LoadingAside> aside;
    if (loading_)
        aside.emplace(host_, box == Box::Notice);
    if (box == Box::Notice)
        ShowNotice(text);
    else
        ShowMessageBox(text, caption, icon);
}

LogOpening::Reader LogOpening::ReaderForPath(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int point = name.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return Reader::None;
    const QString extension = name.mid(point).toUpper();
    if (extension == QLatin1String(".DAT"))
        return Reader::LogStore;
    if (extension == QLatin1String(".WZD"))
        return Reader::Wzd;
    if (extension == QLatin1String(".WZDX"))
        return Reader::Wzdx;
    return Reader::None;
}

std::unique_ptr<LogView> LogOpening::read(
    const QString& path, Reader reader, const logfile::ReadProgress& progress)
{
    // Said as such, whichever reader the name chose: a reader's own words would blame the file.
    if (!QFileInfo::exists(path)) {
        tell(Box::Refusal,
            TranslateText("The file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)),
            QString::fromLatin1(ProgramTitle));
        return nullptr;
    }
    auto view = std::make_unique<LogView>();
    bool read = false;
    switch (reader) {
    case Reader::Wzd:
        // A cancelled read keeps nothing: no window is made.
        read = ReadWzdLog(
            path, *view,
            [this](const QString& text, const QString& caption, QMessageBox::Icon icon) {
                tell(Box::Refusal, text, caption, icon);
            },
            progress);
        break;
    case Reader::Wzdx: {
        // A store that cannot read the file is a failed open, not an empty log.
        const StoreResult loaded = LoadWzdx(view->Document, localPath(path));
        if (!loaded)
            tell(Box::Refusal,
                loaded.outOfMemory ? OutOfMemoryMessage(path)
                                   : WzdxRefusalMessage(path, loaded.error));
        read = static_cast<bool>(loaded);
        break;
    }
    case Reader::LogStore:
        read = readLogStore(path, view->Document);
        break;
    case Reader::None:
        break;
    }
    return read ? std::move(view) : nullptr;
}

QString LogOpening::WzdxRefusalMessage(const QString& path, const std::string& error)
{
    const WzdxRefusalReason reason = RefusalOfWzdx(localPath(path));
    QString why;
    switch (reason.refusal) {
    case WzdxRefusal::Unreadable:
        why = TranslateText("The file \"%1\" cannot be read.");
        break;
    case WzdxRefusal::NotWzdx:
        why = TranslateText("The file \"%1\" is not a wzdx log.");
        break;
    case WzdxRefusal::NewerLayout:
        why = TranslateText(
            "The file \"%1\" was saved by a newer version of the program and cannot be opened.");
        break;
    case WzdxRefusal::UnfinishedSave:
        why = TranslateText("The file \"%1\" cannot be opened: its last save did not finish.");
        break;
    case WzdxRefusal::Damaged:
        why = TranslateText("The log in the file \"%1\" is damaged and cannot be opened.");
        break;
    }
    std::string detail = reason.detail.empty() ? error : reason.detail;
    // The database's own words for a file it cannot roll back say nothing to a user.
    if (reason.refusal == WzdxRefusal::UnfinishedSave)
        detail.clear();
    why = why.arg(QFileInfo(path).fileName());
    return detail.empty() ? why : why + QStringLiteral("\n\n") + QString::fromStdString(detail);
}

void LogOpening::SetLogWindowCaption(TVen& window, const QString& path)
{
    const QString title =
        QString::fromStdString(LogWindowTitle(localPath(path), window.Config.measurementName));
    window.setWindowTitle(title);
    for (TVen* other : host_.logWindows())
        other->WindowMenuItem->setChecked(false);
    window.WindowMenuItem->setCheckable(true);
    window.WindowMenuItem->setText(title);
    window.WindowMenuItem->setChecked(true);
}

void LogOpening::cascadeWhenMany()
{
    if (QMdiArea* area = host_.mdiArea(); area && area->subWindowList().size() > 1)
        CascadeIntoArea(*area);
}

TVen* LogOpening::present(std::unique_ptr<LogView> view, const Presenting& how)
{
    QPointer<TVen> window = new TVen(host_, std::move(view));
    host_.addLogWindow(*window);
    SetLogWindowCaption(*window, how.path);
    // Zooming is allowed before the views are prepared: the page takes its zoom state then.
    if (how.zoomIn) {
        window->ZoomInAllowed = 1;
        host_.enableZoomIn(true);
    }
    host_.setFileCommands(true);
    window->Modified = how.modified ? 1 : 0;
    host_.openingPump = [&how] { how.keepAlive && how.keepAlive(); };
    window->PrepararVistas();
    host_.openingPump = nullptr;
    if (!window)
        return nullptr;
    // Cancelled while drawing: the opening is undone whole, never left half done.
    if (how.keepAlive && !how.keepAlive()) {
        closeLogWindow(*window);
        return nullptr;
    }
    if (how.cascade)
        cascadeWhenMany();
    if (how.front)
        bringToFront(*window);
    return window;
}

// The new log is the one the user works on next: the main window's commands, channel boxes
// and Windows menu must all speak of it.
void LogOpening::bringToFront(TVen& window)
{
    host_.activateLogWindow(window);
    host_.refreshActiveLog();
}

void LogOpening::BotonOpenFileClick()
{
    const QString path = QFileDialog::getOpenFileName(host_.dialogWindow(), QString(),
        LoadLastFolder(QStringLiteral("OpenWZD")),
        host_.text("CadenaLumarixFiles") + QStringLiteral(" (*.wzd *.WZD);;") +
            host_.text("CadenaKelmarindLimitFiles") + QStringLiteral(" (*.kmf);;") +
            host_.text("CadenaLumarixWzdx") + QStringLiteral(" (*.wzdx *.WZDX);;") +
            host_.text("CadenaDataFiles") + QStringLiteral(" (*.dat)"));
    if (path.isEmpty())
        return;
    OpenChosenFile(path);
}

TVen* LogOpening::OpenChosenFile(const QString& path)
{
    SaveLastFolder(QStringLiteral("OpenWZD"), path);
    host_.clearIdentity();
    const Reader reader = ReaderForPath(path);
    if (reader == Reader::None) {
        if (QFileInfo(path).suffix().toUpper() == QLatin1String("KMF"))
            host_.openLimitFile(path);
        else
            tell(Box::Refusal,
                TranslateText("The file \"%1\" cannot be opened: only logs (*.wzd, *.wzdx), "
                              "analyser data (*.dat) and limit files (*.kmf) open here.")
                    .arg(QFileInfo(path).fileName()));
        return nullptr;
    }
    Loading loading(host_, loading_, stopLoading_);
    FileProgress progress(host_.dialogWindow(), path, kReadingStatus, &stopLoading_);
    std::unique_ptr<LogView> view = read(path, reader, progress.pump());
    if (!view)
        return nullptr;
    Presenting how { path };
    how.keepAlive = progress.keepAlive(host_.text("CadenaDrawingGraphs"));
    return present(std::move(view), how);
}

void LogOpening::DropFiles(const QStringList& paths)
{
    if (paths.size() > MaxDroppedFiles) {
        tell(Box::Refusal, host_.text("CadenaTooManyFiles"), QStringLiteral(" "),
            QMessageBox::NoIcon);
        return;
    }
    QPointer<TVen> last;
    for (const QString& path : paths) {
        if (host_.isSdCardRoot(path)) {
            tell(Box::Refusal, host_.text("T_UseAdvanced"), QString(), QMessageBox::Critical);
            break;
        }
        const QString upper = QFileInfo(path).fileName().toUpper();
        const QString extension = upper.right(upper.contains(QLatin1String(".WZDX")) ? 4 : 3);
        Reader reader = Reader::None;
        if (extension == QLatin1String("DAT"))
            reader = Reader::LogStore;
        else if (extension == QLatin1String("WZD"))
            reader = Reader::Wzd;
        else if (extension == QLatin1String("WZDX"))
            reader = Reader::Wzdx;
        if (reader == Reader::None)
            continue;
        Loading loading(host_, loading_, stopLoading_);
        FileProgress progress(host_.dialogWindow(), path, kReadingStatus, &stopLoading_);
        std::unique_ptr<LogView> view = read(path, reader, progress.pump());
        if (!view)
            break;
        Presenting how { path, true, false, false };
        how.keepAlive = progress.keepAlive(host_.text("CadenaDrawingGraphs"));
        last = present(std::move(view), how);
        if (!last)
            break;
    }
    if (last)
        bringToFront(*last);
}

void LogOpening::OpenFromCommandLine(const QString& path, const QStringList& arguments)
{
    QString file = path;
    if (file.isEmpty() || file == QLatin1String("0")) {
        if (arguments.isEmpty() || arguments.front().isEmpty())
            return;
        if (arguments.front() == QLatin1String("-wifi"))
            return;
        file = arguments.front();
    }
    if (ReaderForPath(file) != Reader::Wzd)
        return;
    host_.clearSplashPending();
    Loading loading(host_, loading_, stopLoading_);
    FileProgress progress(host_.dialogWindow(), file, kReadingStatus, &stopLoading_);
    std::unique_ptr<LogView> view = read(file, Reader::Wzd, progress.pump());
    if (!view)
        return;
    Presenting how { file, true, false, true, false };
    how.keepAlive = progress.keepAlive(host_.text("CadenaDrawingGraphs"));
    present(std::move(view), how);
}

TVen* LogOpening::OpenDownloadedLog(const Configuration& config, const QByteArray& image,
    double timeBase, const std::string& lacking, std::vector<decoders::ImageGap> gaps)
{
    MarksOff marksOff(host_);
    Loading loading(host_, loading_, stopLoading_);
    // A download that gives no log is said once, here, with the decoder's reason.
    const auto refuse = [this, &lacking](const std::string& reason) -> TVen* {
        QString text = TranslateText("The downloaded data could not be opened.");
        for (const std::string& why : { lacking, reason })
            if (!why.empty())
                text += QLatin1Char('\n') + QString::fromStdString(why);
        tell(Box::Refusal, text, QString(), QMessageBox::Critical);
        return nullptr;
    };
    auto view = std::make_unique<LogView>();
    view->Config = config;
    // Without a decoder for the instrument there is nothing to show.
    const instruments::InstrumentRow* row = instruments::InstrumentRowOf(config.instrumentType);
    if (!row || !row->decoder)
        return refuse({});
    if (row->fixedWiring)
        view->Config.Topol = *row->fixedWiring;
    const decoders::DownloadImage download {
        std::as_bytes(std::span(image.data(), static_cast<std::size_t>(image.size()))), timeBase,
        lacking, std::move(gaps), platform::systemRegionalFormats()
    };
    const decoders::DecodeResult decoded = row->decoder->Decode(download, view->Document);
    if (!decoded)
        return refuse(decoded.message);
    // What the log lacks (pieces the transfer went without, undrawn screens, a cut download,
    // undated records) is said before it opens.
    QString notice;
    for (const std::string& lack : { lacking, decoded.notice,
             decoders::UndatedNotice(decoded.undated, decoded.undatedScreens) })
        if (!lack.empty())
            notice += (notice.isEmpty() ? QString() : QStringLiteral("\n")) +
                QString::fromStdString(lack);
    if (!notice.isEmpty())
        tell(Box::Notice, notice);
    TVen* window = present(std::move(view), { QStringLiteral("0"), false, true });
    downloaded_ = window;
    return window;
}

TVen* LogOpening::OpenAnalyserDownload(
    const QString& dataPath, const QString& screenPath, int appMode)
{
    MarksOff marksOff(host_);
    Loading loading(host_, loading_, stopLoading_);
    const decoders::AnalyserFileReaders& readers = decoders::AnalyserFileReaders::installed();
    auto view = std::make_unique<LogView>();
    view->Config.appMode = appMode;
    // Set before reading: the reader closes the log with an identity record of these texts.
    const auto identity = host_.instrumentIdentity();
    view->Config.serialNumber = identity[0].toStdString();
    view->Config.firmware = identity[1].toStdString();
    view->Config.model = identity[2].toStdString();
    if (!readLogStore(dataPath, view->Document))
        return nullptr;
    if (readers.loadScreenBitmap) {
        readers.loadScreenBitmap(localPath(screenPath), view->Document);
        for (int n = 1; n <= 49; ++n) {
            const QString screen = host_.tempFolder() + QStringLiteral("Q5xScreen%1.bmp").arg(n);
            if (QFileInfo(screen).isReadable() && QFileInfo(screen).size() > 0)
                readers.loadScreenBitmap(localPath(screen), view->Document);
        }
    }
    TVen* window = present(std::move(view), { QStringLiteral("0"), true, true });
    if (window)
        MarkAnalyserDownload(*window);
    downloaded_ = window;
    return window;
}

void LogOpening::FrontDownloadedLog()
{
    const QPointer<TVen> window = std::exchange(downloaded_, nullptr);
    if (!window)
        return;
    if (QWidget* main = host_.dialogWindow()) {
        main->raise();
        main->activateWindow();
    }
    bringToFront(*window);
}

void LogOpening::BotonSaveFileClick(TVen& window)
{
    QString selected;
    const QString path = QFileDialog::getSaveFileName(host_.dialogWindow(), QString(),
        SaveProposal(LoadLastFolder(QStringLiteral("SaveWZD")), window.windowTitle()),
        host_.text("CadenaLumarixFile") + QStringLiteral(" (*.wzd);;") +
            host_.text("CadenaLumarixWzdx") + QStringLiteral(" (*.wzdx)"),
        &selected);
    if (path.isEmpty())
        return;
    SaveLastFolder(QStringLiteral("SaveWZD"), path);
    QString target = path;
    if (QFileInfo(target).suffix().isEmpty())
        target += selected.contains(QLatin1String("wzdx")) ? QStringLiteral(".wzdx")
                                                           : QStringLiteral(".wzd");
    if (window.Records.MemorySize() > LargeLogBytes)
        ShowMessageBox(host_.text("LabelDueToTheLarge"), host_.text("LabelInformation"),
            QMessageBox::Information);
    SaveAs(window, target);
}

QString LogOpening::SaveProposal(const QString& folder, const QString& caption)
{
    return QDir(folder).filePath(caption);
}

bool LogOpening::SaveAs(TVen& window, const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("WZD"))
        return SaveAsWzd(window, path);
    if (extension == QLatin1String("WZDX"))
        return SaveAsWzdx(window, path);
    return false;
}

bool LogOpening::SaveAsWzd(TVen& window, const QString& path)
{
    bool written = false;
    {
        FileProgress progress(host_.dialogWindow(), path, kSavingStatus);
        written = WriteWzdLog(path, window.View, progress.pump());
    }
    // A failed write leaves the log modified, so closing still asks.
    if (!written)
        return false;
    window.Modified = 0;
    SetLogWindowCaption(window, path);
    return true;
}

bool LogOpening::SaveAsWzdx(TVen& window, const QString& path)
{
    StoreResult written;
    {
        FileProgress progress(host_.dialogWindow(), path, kSavingStatus);
        written = SaveWzdx(window.Document, localPath(path), progress.pump());
    }
    if (written.cancelled)
        return false;
    if (!written) {
        ShowMessageBox(SaveFailureMessage(written.problem, written.error));
        return false;
    }
    window.Modified = 0;
    SetLogWindowCaption(window, path);
    return true;
}

void LogOpening::FileCloseAllClick()
{
    const QList<TVen*> windows = host_.logWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        closeLogWindow(**it);
    host_.hideLogToolbars();
}

bool LogOpening::readLogStore(const QString& path, LogDocument& log)
{
    const auto& read = decoders::AnalyserFileReaders::installed().readLogStore;
    if (!read)
        return false;
    const decoders::DecodeResult result = read(localPath(path), log);
    if (!result && !result.message.empty())
        tell(Box::Refusal, UnreadableFileMessage(path, result.message),
            QString::fromLatin1(ProgramTitle), QMessageBox::Critical);
    // A damaged file opens with what passed its checks, and the user hears what did not.
    if (result && !result.notice.empty())
        tell(Box::Notice,
            TranslateText("About the file \"%1\":").arg(QFileInfo(path).fileName()) +
                QStringLiteral("\n\n") + QString::fromStdString(result.notice));
    return static_cast<bool>(result);
}
