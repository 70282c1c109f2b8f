#pragma once

#include "model/Configuration.h"
#include "model/MapaDeBits.h"
#include "model/RecordList.h"

// One log: its configuration, its records and its screen bitmaps. Readers, decoders, writers
// and the wzdx store take a log document; the log window holds one.
struct LogDocument {
    LogDocument()
    {
        // The record list decides at its first record whether it keeps an analyser log in its
        // store: readers set the configuration before they add records.
        Records.SetAnalyserLogQuery(
            [this] { return Config.instrumentType == Instrument::AnalyserQ56; });
    }
    LogDocument(const LogDocument&) = delete;
    LogDocument& operator=(const LogDocument&) = delete;

    Configuration Config;
    qz::vector Records;
    ScreenList Screens;
};
