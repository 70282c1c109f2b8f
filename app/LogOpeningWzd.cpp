/*
 * Loads and saves wzd files for a log's view and turns failures into text for the user. Both
 * directions work on log.Document and return false on failure; a stopped read or save does so
 * without a message. The message functions at the end build texts from a path or a problem and
 * show nothing themselves.
 */
#include "app/LogOpeningWzd.h"

#include "app/ProgramInfo.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "logfile/SaveFailureText.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdTexts.h"
#include "logfile/WzdWriter.h"
#include "logview/LogView.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::filesystem::path localWzdPath(const QString& path)
{
    // QFile::encodeName gives the 8-bit form Qt itself uses for file names, so names with accents
    // reach the same file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

bool ReadWzdLog(const QString& path, LogView& log, const ReaderRefusal& refuse,
    const logfile::ReadProgress& progress)
{
    const logfile::WzdReadResult read =
        logfile::LoadWzdFile(localWzdPath(path), log.Document, progress);
    if (!read) {
        // An empty message means there is nothing to tell the user, as when the read was stopped.
        if (read.message.empty())
            return false;
        QString text;
        switch (read.status) {
        case logfile::WzdReadStatus::OutOfMemory:
            text = OutOfMemoryMessage(path);
            break;
        case logfile::WzdReadStatus::Unreadable:
        case logfile::WzdReadStatus::Changed:
            text = UnreadableFileMessage(path, read.detail);
            break;
        default:
            // The reader's own English message is used only here, as the key to its translation.
            text = TranslateText(read.message.c_str());
            break;
        }
        const QMessageBox::Icon icon = read.status == logfile::WzdReadStatus::UseAdvanced
            ? QMessageBox::Critical
            : QMessageBox::Warning;
        // Want of memory is no fault of the file: it is said under the title of every error.
        const QString caption = read.status == logfile::WzdReadStatus::OutOfMemory
            ? QString()
            : QString::fromLatin1(ProgramTitle);
        if (refuse)
            refuse(text, caption, icon);
        else
            ShowMessageBox(text, caption, icon);
        return false;
    }
    // Either sign is enough: version 2999 gives 1 even if the reader raised no flag, while 3000
    // without the flag gives 0. A failed read leaves both fields below untouched.
    log.OldWzdFile = (read.oldWzdFile || log.Config.LXVer < 3000) ? 1 : 0;
    log.MeasurementStart = read.measurementStart;
    return true;
}

bool WriteWzdLog(const QString& path, LogView& log, const SaveProgress& progress)
{
    const logfile::WzdWriteResult written =
        logfile::SaveWzdFile(localWzdPath(path), log.Document, progress);
    // A cancelled save also returns false, so callers cannot tell it from a failure by the result
    // alone.
    if (!written && !written.cancelled)
        ShowMessageBox(SaveFailureMessage(written.problem, written.detail));
    return static_cast<bool>(written);
}

QString UnreadableFileMessage(const QString& path, const std::string& why)
{
    const QString headline =
        TranslateText("The file \"%1\" cannot be read.").arg(QFileInfo(path).fileName());
    // Without a reason the headline stands alone, with no trailing blank lines.
    return why.empty() ? headline : headline + QStringLiteral("\n\n") + QString::fromStdString(why);
}

QString OutOfMemoryMessage(const QString& path)
{
    return TranslateText(logfile::wzd::kOutOfMemory).arg(QFileInfo(path).fileName());
}

QString SaveFailureMessage(SaveProblem problem, const std::string& detail)
{
    return QString::fromStdString(logfile::SaveFailureText(problem, detail));
}
