#pragma once
// The manual's tour of the program: pictures of the real main window, at its default size,
// showing generated logs, and of its dialogs, in the language of the running catalogue; and
// every text the tour found shown on the way.
#include "tools/manual/ShownTexts.h"

#include <QImage>
#include <QString>

#include <map>

// The free texts of the generated logs in the manual's language: recording location, client,
// and the caption an instrument's stored screen shows (%1 its number, %2 x %3 its size).
struct DemoTexts {
    const char* location;
    const char* client;
    const char* screen;
};

struct ManualTour {
    // By name, as the manual's Markdown refers to them ("voltage.png" and so on).
    std::map<QString, QImage> shots;
    ShownTexts shown;
};

// Throws std::runtime_error when a window, page, tab or control a picture needs is not there:
// no picture stands in for another.
ManualTour TakeManualTour(const QString& scratchFolder, const DemoTexts& texts);
