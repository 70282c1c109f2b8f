#pragma once
// Switches the active log window's cursors and max/min marks off for a scope and back on at
// its end, so that they are computed again for what the scope drew.
#include "logwindow/LogWindowHost.h"

class MarksOff {
public:
    enum Scope { CursorsAndMaxMin, MaxMinOnly };

    explicit MarksOff(LogChartOptions& host, Scope scope = CursorsAndMaxMin)
        : host_(host), cursors_(scope == CursorsAndMaxMin && host.cursorsOn()),
          maxMin_(host.maxMinOn())
    {
        if (cursors_)
            host_.setCursorsOn(false);
        if (maxMin_)
            host_.setMaxMinOn(false);
    }
    ~MarksOff()
    {
        if (cursors_)
            host_.setCursorsOn(true);
        if (maxMin_)
            host_.setMaxMinOn(true);
    }
    MarksOff(const MarksOff&) = delete;
    MarksOff& operator=(const MarksOff&) = delete;

private:
    LogChartOptions& host_;
    bool cursors_;
    bool maxMin_;
};
