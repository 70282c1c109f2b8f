#pragma once
// The unit that follows every number of the statistics table, and the histogram's axis
// title, chosen by finding the main window's captions in the parameter's text.
#include <functional>
#include <string>
#include <string_view>

namespace stats {

// The current (translated) caption of a main-window label, by name; UTF-8.
using CaptionLookup = std::function<std::string(std::string_view name)>;

struct UnitChoice {
    std::string unit = " "; // " V", " %", ... or a single space
    std::string axisTitle; // "( V )", empty without a unit
};

// An equal caption decides first (the earliest group holding it); then the first group with
// a caption found inside the text. The 200 ms items take volts and amperes, "THD" percent.
UnitChoice unitOf(std::string_view parameterText, const CaptionLookup& captions);

} // namespace stats
