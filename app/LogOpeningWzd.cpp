#include "app/LogOpeningWzd.h"

#include "app/Translation.h"
#include "app/Utilities.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdWriter.h"
#include "logwindow/TVen.h"

#include <QFile>

namespace {

std::filesystem::path localPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

bool ReadWzdLog(const QString& path, TVen& window)
{
    const logfile::WzdReadResult read = logfile::LoadWzdFile(localPath(path), window.Document);
    if (!read) {
        if (!read.message.empty())
            ShowMessageBox(TranslateText(read.message.c_str()), QStringLiteral(" "),
                read.status == logfile::WzdReadStatus::UseAdvanced ? QMessageBox::Critical
                                                                   : QMessageBox::Warning);
        return false;
    }
    window.OldWzdFile = (read.oldWzdFile || window.Config.LXVer < 3000) ? 1 : 0;
    window.MeasurementStart = read.measurementStart;
    return true;
}

bool WriteWzdLog(const QString& path, TVen& window)
{
    const logfile::WzdWriteResult written = logfile::SaveWzdFile(localPath(path), window.Document);
    if (!written)
        ShowMessageBox(TranslateText(written.message.c_str()));
    return static_cast<bool>(written);
}
