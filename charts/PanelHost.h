#pragma once
// What a chart panel needs of the main window, its colour dialogs and the active log
// window. The main window hands itself to each log window, which hands it to its panels.
#include "charts/CursorReadout.h"
#include "charts/ZoomBand.h"
#include "platform/chart/ChartTypes.h"
#include "prefs/core/ColorSlots.h"

#include <cstdint>
#include <span>

class QMenu;
class QWidget;

namespace platform {
class Chart;
}

namespace charts {

class GraficosPanel;

// What a rubber band needs to know of the active log.
struct ZoomContext {
    double interval = 0; // recording interval, days
    double firstTime = 0; // first and last record times
    double lastTime = 0;
    double samplesPerSecond = 0; // of the transient shown, on the Transients page
    std::int64_t sampleCount = 0; // of the transient or waveform shown
};

// Number of entries of the main window's colour table.
inline constexpr int kColorTableSize = prefs::kColorSlotCount;

// A colour table entry that the user never set (the value stored for it is the platform's
// "inactive border" system colour, 0xFF00000B).
inline constexpr std::uint32_t kColorNeverSet = prefs::kUnsetColor;

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Page index (0-20) of the page sheet that is `sheet` or holds it; -1 when none does.
    virtual int pageOfSheet(const QWidget* sheet) const = 0;
    // The main window's colour table, blue-green-red values; panels write colour-dialog
    // defaults into entries still holding kColorNeverSet.
    virtual std::span<std::uint32_t, kColorTableSize> colorTable() = 0;
    // The default that the page's colour dialog holds for a colour table entry.
    virtual std::uint32_t defaultColor(int colorTableEntry) const = 0;
    // The pop-up menu of every panel chart; null for none.
    virtual QMenu* chartPopupMenu() const = 0;
    // Refreshes the active log window's summary, time range, views, cursors, marks.
    virtual void refreshActiveLog() = 0;
    // Switches the cursors of the active log window on.
    virtual void switchCursorsOn() = 0;

    // ---- Chart mouse and keys (the defaults: no log window, nothing happens) ----
    // The View menu's Cursors item; for drags and keys also the pop-up's.
    virtual bool cursorsOn() const { return false; }
    virtual bool cursorsOrPopupOn() const { return cursorsOn(); }
    // The active log window's cursors to this state.
    virtual void setCursorsOn(bool /*on*/) { }
    virtual void toggleCursors() { }
    virtual bool maxMinOn() const { return false; }
    virtual void setMaxMinOn(bool /*on*/) { }
    // Active page of the active log window and that page's panel; -1 and null without one.
    virtual int activePage() const { return -1; }
    virtual GraficosPanel* activePanel() { return nullptr; }
    // Whether a band may start on the active page now.
    virtual bool zoomAllowed() const { return false; }
    virtual ZoomContext zoomContext() const { return {}; }
    virtual void applyTimeZoom(const TimeZoom& /*zoom*/) { }
    virtual void applySampleZoom(int /*page*/, const SampleWindow& /*window*/) { }
    // The cursors of the other log windows' shown pages go inactive.
    virtual void otherWindowsCursorsOff(const GraficosPanel& /*current*/) { }
    // Texts, boxes and modes the read-out of `page` needs.
    virtual ReadoutContext readoutContext(int page) const;
    // "Transient No. " and the transient's time, for the flag over its mark at `time`.
    virtual QString transientFlagText(int /*number*/, double /*time*/) const { return {}; }
    // The flag's transient: its page, or on an analyser log its wave event, found by time.
    virtual void goToTransient(int /*number*/, double /*time*/) { }
    // A right press on a chart: the pop-up's scale items for its axes.
    virtual void prepareScaleCommands(GraficosPanel& /*panel*/, platform::Chart& /*chart*/) { }
    // A click on a chart's axis.
    virtual void openScaleDialog(
        GraficosPanel& /*panel*/, platform::Chart& /*chart*/, platform::ChartAxisId /*axis*/)
    {
    }
};

} // namespace charts
