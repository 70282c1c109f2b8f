#pragma once

#include <QString>

class TVen;

// The wzd reader and writer on a log window's document. Failures are reported to the user
// (on standard error during the batch check) and give false.
bool ReadWzdLog(const QString& path, TVen& window);
bool WriteWzdLog(const QString& path, TVen& window);
