#pragma once
// The main window's shared controls as the active page of the active log window wants them:
// tool bars, graph and channel boxes, zoom and time-range commands, page-dependent menu items.
// The log window sets this state; the main window shows it and reports the user's clicks back.
#include "charts/BuilderContext.h"
#include "logview/PageTable.h"

#include <array>
#include <cstdint>

enum GraphBox : int { MaximumGraph, AverageGraph, MinimumGraph, EventsGraph, GraphBoxCount };

struct BoxState {
    bool checked = false;
    bool enabled = true;
    friend bool operator==(const BoxState&, const BoxState&) = default;
};

struct PageChrome {
    std::array<BoxState, GraphBoxCount> graph {};
    // In the order of charts::ChannelBox: Canal1-Canal8, Canal12, Canal23, Canal31.
    std::array<BoxState, charts::ChannelBoxCount> channels {};

    bool timeZoomToolbar = true;
    bool graphControlToolbar = false;
    bool channelsToolbar = false;
    bool channelsToolbarEnabled = true;
    bool eventsToolbar = false;
    bool viewChannels = false;
    bool zoomIn = false;
    bool zoomOut = false;
    bool restoreZoom = false;
    // The Transients pop-up's own Restore zoom, for the zoom of its chart.
    bool transientsRestoreZoom = false;
    bool timeRange = false;

    bool colorPreferences = false;
    bool exportWaveform = false;
    bool cursors = false;
    bool legend = false;
    bool maxMinValues = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    int pagesItem = -1; // the checked item of View > Pages: a page index, -1 for none
    // The chart pop-up's vertical-scale items, as the last build of a page with a choice of
    // quantities per axis left them.
    bool leftVertScale = true;
    bool rightVertScale = true;

    // Read only by the log window: the main window's View > Legend item and redraw flag.
    bool legendChecked = true;
    bool redrawOnCheck = true;
};
