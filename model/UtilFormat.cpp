#include "model/UtilFormat.h"

#include "model/Medida.h"

#include <charconv>
#include <cmath>

std::string FormatSI(float value)
{
    const double v = value;
    const double magnitude = std::fabs(v);
    double scaled = v;
    char letter = ' ';
    if (magnitude > 0 && magnitude < 1) {
        scaled = v * 1000;
        letter = 'm';
    } else if (magnitude > 1e9) {
        scaled = v * 1e-9;
        letter = 'G';
    } else if (magnitude > 1e6) {
        scaled = v * 1e-6;
        letter = 'M';
    } else if (magnitude > 1000) {
        scaled = v * 0.001;
        letter = 'k';
    }
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, scaled, std::chars_format::fixed, 2);
    std::string result = error == std::errc() ? std::string(text, end) : std::string("0.00");
    result += ' ';
    result += letter;
    return result;
}

std::string FormatSI(const float* values, int channel)
{
    return FormatSI(values[channel]);
}

std::string FormatMaxSI(const Medida& record, int position)
{
    return FormatSI(record.maxValues.data(), position);
}

std::string FormatAvgSI(const Medida& record, int position)
{
    return FormatSI(record.avgValues.data(), position);
}
