/*
 * Declares a function that takes its kind fifth, after the records and the bounds.
 */
#include "model/CacheManager.h"

StairColumns AgruparNivel(LevelRoutine routine, std::span<const Medida> records, double from,
    double to, std::uint8_t tag, int channel, double interval);
