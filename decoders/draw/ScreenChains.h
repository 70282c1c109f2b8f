#pragma once
// The first steps of each logger screen's frame chain (frames, grids, fixed labels) and value
// chain (values, traces, texts).
#include "decoders/draw/ScreenElements.h"

namespace draw {

DrawStep VoltsAmpsHertzMeterFrame();
DrawStep VoltsAmpsHertzMeterValues();
DrawStep PowerMeterFrame();
DrawStep PowerMeterValues();
DrawStep TrendFrame();
DrawStep TrendValues();
DrawStep HarmonicBarsFrame();
DrawStep HarmonicBarsValues();
DrawStep EventWaitFrame();
DrawStep EventWaitValues();
DrawStep EventProfileFrame();
DrawStep EventProfileValues();
DrawStep WaveformFrame();
DrawStep WaveformValues();

} // namespace draw
