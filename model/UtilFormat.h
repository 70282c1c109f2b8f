#pragma once

#include <string>
#include <string_view>

// A value with an engineering prefix, two decimals and its unit, one blank after the number:
// 1500 W gives "1.50 kW", 0.25 V gives "250.00 mV", 230 V gives "230.00 V".
std::string FormatSI(float value, std::string_view unit, char decimalSeparator = '.');
