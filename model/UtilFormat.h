#pragma once

#include <string>

struct Medida;

// A value with an engineering prefix, two decimals and the prefix letter (blank for none):
// 1500 gives "1.50 k", 0.25 gives "250.00 m", 230 gives "230.00  ".
std::string FormatSI(float value);
// The value of one channel of a set of eight.
std::string FormatSI(const float* values, int channel);
// The maximum and the average of a measurement at a value position (slot).
std::string FormatMaxSI(const Medida& record, int position);
std::string FormatAvgSI(const Medida& record, int position);
