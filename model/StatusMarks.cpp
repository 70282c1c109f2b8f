/*
 * Turns three status bits into short marks behind a unit text, for one instrument type only.
 */
#include "model/StatusMarks.h"

bool IsUnstable(unsigned char status)
{
    return (status >> 1) & 1;
}
bool IsFlagged(unsigned char status)
{
    return (status >> 2) & 1;
}
bool IsOverload(unsigned char status)
{
    return (status >> 3) & 1;
}

std::string AppendStatusMarks(std::string unit, unsigned status, Instrument instrumentType)
{
    if (instrumentType != Instrument::AnalyserQ56)
        return unit;
    const auto low = static_cast<unsigned char>(status & 0xFF);
    std::string marks;
    if (IsUnstable(low))
        marks += "U,";
    if (IsFlagged(low))
        marks += "\u0192,"; // the florin sign, byte 0x83 in the instrument's code page
    if (IsOverload(low))
        marks += "OL,";
    if (marks.empty())
        return unit;
    // Each mark brings its own comma, so one is left over: status 0x0A sets bits 1 and 3, collects
    // "U,OL," and ends as " (U,OL)".
    marks.pop_back();
    return unit + " (" + marks + ")";
}
