#pragma once
// The clamp meter's screen-drawing library: libDrexo_582.so of the program's library folder,
// whose one export draws a saved screen as a bitmap file:
//   extern "C" std::uint16_t _SCRN_GetScreenBmp(int zero, const std::uint8_t* screen,
//                                                std::uint8_t* bitmap);
// screen: the 1678 screen bytes of an entry; bitmap: 38,518 bytes to fill; 0 for success.
#include "decoders/ClampMeterDecoder.h"

// Loads the library for one decoding; without it or its function the failure names what
// is missing in the user's language.
decoders::ClampScreenLibrary OpenClampScreenLibrary();

// Makes the clamp meter's decoder draw through the library and speak the user's language.
void InstallClampMeterDecoder();
