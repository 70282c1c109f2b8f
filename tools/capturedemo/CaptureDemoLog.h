#pragma once
// Generated logs for the supply and capture pages: a day of a three-phase logger with
// frequency, unbalance, symmetrical components, flicker, mains signalling, a transient and
// interruptions; a waveform capture; two inrush traces (time-base codes 0 and 5); two stored
// screens of different sizes; an analyser's wave events at a nominal frequency.
#include "model/LogDocument.h"

namespace capturedemo {

void makeLoggerLog(LogDocument& log);
void makeWaveformLog(LogDocument& log);
void makeInrushLog(LogDocument& log);
void makeScreensLog(LogDocument& log);
void makeWaveEventLog(LogDocument& log, float frequency);

} // namespace capturedemo
