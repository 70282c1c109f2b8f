#pragma once
// The Screens page: one stored instrument screen, magnified by a whole factor.
#include <QImage>

#include <cstdint>
#include <span>

class TVen;
struct MapaDeBits;

// The screen's bitmap file scaled by `zoom` (clamped to 1-3) without smoothing, so every pixel
// of the instrument's display stays sharp; a null image for bytes that hold no bitmap.
QImage screenPicture(std::span<const std::uint8_t> bytes, int zoom);

// The window's stored screen at `index`; null outside its list.
const MapaDeBits* screenAt(const TVen& ven, int index);

// Shows `screen` (none: an empty picture) on the window's Screens page, scaled by `zoom` as
// screenPicture scales it.
void MostrarPantalla(TVen* ven, const MapaDeBits* screen, int zoom);
