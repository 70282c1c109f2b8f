#pragma once
// A log-window host with only an MDI area and the max/min marks switch.
#include "logwindow/LogWindowHost.h"

#include <QMdiArea>

class MarksHost final : public LogWindowHost {
public:
    MarksHost() { area.show(); }
    ~MarksHost() override { area.closeAllSubWindows(); }
    bool maxMinOn() const override { return maxMin; }
    void setMaxMinOn(bool on) override { maxMin = on; }
    QMdiArea area;
    bool maxMin = false;
};
