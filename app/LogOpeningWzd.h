#pragma once

#include "model/RecordListStore.h"

#include <QString>

#include <string>

class TVen;

// The wzd reader and writer on a log window's document. Failures are reported to the user
// (on standard error during the batch check) and give false.
bool ReadWzdLog(const QString& path, TVen& window);
bool WriteWzdLog(const QString& path, TVen& window);

// "Can not write file." and why, in the user's words; `detail` is the system's description
// of a problem it has no words for here.
QString SaveFailureMessage(SaveProblem problem, const std::string& detail);
