#pragma once
// A log-window host with only an MDI area, the channel captions and the cursor and max/min
// marks switches, which it records in order.
#include "logwindow/LogWindowHost.h"

#include <QMdiArea>

#include <string>
#include <vector>

class MarksHost final : public LogWindowHost {
public:
    MarksHost() { area.show(); }
    ~MarksHost() override { area.closeAllSubWindows(); }
    bool cursorsOn() const override { return cursors; }
    void setCursorsOn(bool on) override
    {
        cursors = on;
        switches.push_back(on ? "cursors on" : "cursors off");
    }
    bool maxMinOn() const override { return maxMin; }
    void setMaxMinOn(bool on) override
    {
        maxMin = on;
        switches.push_back(on ? "marks on" : "marks off");
    }
    void setChannelCaptions(const QStringList& texts) override { captions = texts; }
    QMdiArea area;
    QStringList captions;
    bool cursors = false;
    bool maxMin = false;
    std::vector<std::string> switches;
};
