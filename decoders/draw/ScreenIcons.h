#pragma once
// The pictures of the logger screen: status, battery and mains icons, arrows, reactive
// signs, trigger, extreme markers and the cursor triangle.
#include "decoders/draw/GfxTypes.h"

namespace draw::icons {

extern const GfxIcon StatusBar, StatusNote, StatusCamera, StatusPlay, StatusPlayHold, StatusRecord,
    StatusRecordHold;
extern const GfxIcon Battery[5];
extern const GfxIcon BatteryBlue[5];
extern const GfxIcon Mains, MainsBlue;
extern const GfxIcon ArrowsUpDown, ArrowsLeftRight;
extern const GfxIcon Capacitor, Inductor;
extern const GfxIcon Trigger;
extern const GfxIcon Triangle;

// Extreme markers: the whole 5 x 6 picture, then its 3 right, 4 right, 4 left and 3 left
// columns for curve points at the panel's edges.
enum MarkerCut { MarkerWhole, MarkerRight3, MarkerRight4, MarkerLeft4, MarkerLeft3 };
extern const GfxIcon MaxMarker[5];
extern const GfxIcon MinMarker[5];

} // namespace draw::icons
