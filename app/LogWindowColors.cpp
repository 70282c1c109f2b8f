/*
 * Answers what the colour dialogs ask about one log window by reading the window's records at each
 * call; nothing is cached, so the window must outlive the presence object.
 */
#include "app/LogWindowColors.h"

#include "logview/PageTable.h"
#include "logwindow/TVen.h"
#include "model/MedidaRecords.h"

prefs::PanelOfPage panelsOfWindow(TVen& window)
{
    return window.PanelColorsOfPage();
}

bool LogWindowColorPresence::has(const prefs::PresenceTest& test) const
{
    switch (test.source) {
    case prefs::PresenceSource::Counter:
        return window_.count(test.counter) != 0;
    case prefs::PresenceSource::WaveformRecords:
        return window_.Records.CountOfKind(Waveform::KindTag) > 0;
    case prefs::PresenceSource::WaveEvents:
        return !window_.WaveEvents.empty();
    case prefs::PresenceSource::Profiles:
        return !window_.Profiles.empty();
    case prefs::PresenceSource::InrushRecords:
        return window_.View.InrushCount > 0;
    }
    // Reached only by a source value outside the cases above, which counts as absent.
    return false;
}
