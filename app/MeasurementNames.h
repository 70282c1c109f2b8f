#pragma once
// The display name of each measurement record kind, keyed by the record's kind tag, built
// once from the (translated) main-window texts.
#include <QString>

#include <cstdint>
#include <map>

class MainTexts;

using MeasurementNameMap = std::map<std::uint8_t, QString>;

MeasurementNameMap BuildMeasurementNames(const MainTexts& texts);

// The name of `kindTag`; a kind without an entry has an empty name.
QString MeasurementName(const MeasurementNameMap& names, int kindTag);
