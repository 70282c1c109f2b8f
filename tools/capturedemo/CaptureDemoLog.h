#pragma once
// Generated logs for the supply and capture pages: a day of a three-phase logger with
// frequency, unbalance, symmetrical components, flicker, mains signalling, a transient and
// interruptions; a waveform capture; two inrush traces (time-base codes 0 and 5); two stored
// screens of different sizes; an analyser's wave events at a nominal frequency.
#include "model/LogDocument.h"

#include <QString>

namespace capturedemo {

void makeLoggerLog(LogDocument& log);
void makeWaveformLog(LogDocument& log);
void makeInrushLog(LogDocument& log);
// Each screen shows `caption` with its number, width and height for %1, %2 and %3.
void makeScreensLog(LogDocument& log, const QString& caption);
void makeWaveEventLog(LogDocument& log, float frequency);

} // namespace capturedemo
