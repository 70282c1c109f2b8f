#pragma once

#include "logfile/WzdReader.h"
#include "model/RecordList.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

struct LogView;

// How a reader's refusal reaches the user; a message box when none is given.
using ReaderRefusal =
    std::function<void(const QString& text, const QString& caption, QMessageBox::Icon icon)>;

// The wzd reader and writer on a log's view. Failures are reported to the user (on standard
// error during the batch check) and give false; a read or save the progress stopped gives false
// silently.
bool ReadWzdLog(const QString& path, LogView& log, const ReaderRefusal& refuse = {},
    const logfile::ReadProgress& progress = {});
bool WriteWzdLog(const QString& path, LogView& log, const SaveProgress& progress = {});

// "The file "name" cannot be read." and why, as the readers tell it; the name without its folder.
QString UnreadableFileMessage(const QString& path, const std::string& why);

// A log the memory could not hold, named by its file: the file is not to blame.
QString OutOfMemoryMessage(const QString& path);

// "Can not write file." and why, in the user's words; `detail` is the system's description
// of a problem it has no words for here.
QString SaveFailureMessage(SaveProblem problem, const std::string& detail);
