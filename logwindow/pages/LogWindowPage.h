#pragma once
// One page of a log window. The page table says what the page is (tab, panel, controls,
// layout of the shared controls); the page class says what it does: what its channel and
// series boxes show when it becomes the active page, which of its options the log's records
// allow and how it redraws through its builder. Pages without charts of their own yet use this
// class as it stands.
#include "charts/BuilderContext.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "logview/SavedScales.h"
#include "model/Instrument.h"
#include "print/ReportSource.h"

#include <functional>
#include <string_view>
#include <vector>

class PageController;
struct RecordSurvey;
class TVen;
class QWidget;
struct PageChrome;
namespace platform {
class Chart;
}

namespace pages {

// The chart of a four-chart panel that shows the whole system rather than one phase.
inline constexpr int kSystemChart = 3;

// What the option rules read once a log is read.
struct OptionInputs {
    const RecordCountArray& counts;
    Instrument instrument;
    bool tabShown; // the page's tab stays shown
    bool any(std::initializer_list<Counter> counters) const;
};

class LogWindowPage {
public:
    LogWindowPage(PageController& pages, int index);
    virtual ~LogWindowPage();
    LogWindowPage(const LogWindowPage&) = delete;
    LogWindowPage& operator=(const LogWindowPage&) = delete;

    int index() const { return index_; }
    const PageInfo& info() const { return Pages[std::size_t(index_)]; }

    // Builds the table's option controls on top of the page's sheet.
    void buildOptions(QWidget* sheet);
    // The bar that holds them; null for a page without options.
    QWidget* optionBar() const;
    // After the survey of a freshly read log: what the page keeps of it.
    virtual void surveyed(const RecordSurvey& /*survey*/) { }
    // Then the charts its records call for.
    virtual void createCharts() { }
    // The page became the active one; the table's layout of the shared controls is applied.
    virtual void enter() { }
    // Rebuilds the page's charts for the current time window.
    virtual void redraw() { }
    // The page is shown and drawn for the time window (a log with records is open): pages
    // that show more than the time window draw it now.
    virtual void shown() { }
    // A report cell: chart `chart` of the page drawn on `target` over [start, end] with the
    // page's own options; `display` is the report's view of a harmonics page (AsPage keeps
    // the page's). Nothing for a page the report does not print.
    virtual void drawReportCell(platform::Chart& /*target*/,
        const charts::BuilderContext& /*context*/, int /*chart*/, double /*start*/, double /*end*/,
        print::HarmonicsDisplay /*display*/)
    {
    }
    // A page whose time axis counts samples: the user's band over samples [first, last].
    virtual void zoomSamples(int /*first*/, int /*last*/) { }
    // Its Restore zoom: every sample again; false for a page without such a zoom.
    virtual bool restoreSampleZoom() { return false; }
    virtual bool sampleZoomed() const { return false; }
    // Its charts show a spectrum (no time axis) in the view the user chose.
    virtual bool showsSpectrum() const { return false; }
    // After a log is read: the options its records allow. The table's rule by default.
    virtual void enableOptions(const OptionInputs& in);
    // Once the charts, tabs and options of a freshly read log are set: the page's first item.
    virtual void showFirstItems() { }
    // A channel box of the main window changed to `checked`. False when the page has drawn
    // itself again and needs no redraw for the time window.
    virtual bool channelClicked(int box, bool checked);

protected:
    // The control of this page named `name` in the page table.
    template<class T = QWidget> T* control(std::string_view name) const
    {
        return static_cast<T*>(controlNamed(name));
    }
    // The options were built: connect them.
    virtual void optionsBuilt() { }

    TVen& window() const;
    PageChrome& chrome() const;
    // The graph tool bar, time zoom and channel tool bar shown for a chart page.
    void showChartBars() const;
    // The series boxes from the page's own choice.
    void seriesFromPage() const;
    // The channel boxes from the created and visible flags of the page's panel.
    void channelsFromPanel() const;
    // The three phase-to-phase boxes off.
    void clearPhaseToPhaseBoxes() const;
    // Whether the log counts records of any of `counters`.
    bool counted(std::initializer_list<Counter> counters) const;
    // Chart `chart` of the page's panel, created and shown.
    void createChart(int chart) const;
    // The charts 0 to `count` - 1 that the survey flagged created.
    void createFlaggedCharts(int count) const;
    // Whether the table's rule of control `name` allows it for the log.
    bool shownByRecords(const OptionInputs& in, std::string_view name) const;
    // Shows and enables `name` when `on`, else hides and disables it.
    void setOption(std::string_view name, bool on) const;
    // The minutes and seconds edits of an energy aggregation: their first texts from the
    // recording interval, and the interval's limits when the user leaves either.
    void setUpAggregationEdits(std::string_view minutes, std::string_view seconds) const;
    // Before an aggregation box's or a Refresh button's rebuild: each created chart's left
    // axis is kept in one saved scale and set from the other.
    void swapSavedScales(aggregation::ScalePage scales, bool refresh, bool aggregated) const;
    // Builds, in index order, the created charts 0 to `count` - 1 of the page's panel (with
    // `visibleOnly`, the visible ones only); the first visible chart built carries the legend.
    void buildCharts(int count, bool visibleOnly,
        const std::function<void(platform::Chart&, int, bool)>& build) const;
    // The same for charts 0-3 (phases and system), visible or not.
    void buildSystemCharts(const std::function<void(platform::Chart&, int, bool)>& build) const
    {
        buildCharts(4, false, build);
    }
    // Chart `index` of the page's panel, when created, is shown exactly when `build` drew it
    // (returned true); a chart with nothing to draw is hidden and keeps its last content.
    void rebuildOrHide(int index, const std::function<bool(platform::Chart&)>& build) const;
    // The charts fitted to the sheet again, unless code is setting boxes (no redraw on check).
    void layoutWhileRedrawing() const;
    // The chart pop-up's vertical-scale items as the page's last build left them.
    void showScaleItems(const charts::ScaleMenuItems& items) const;

    PageController& pages_;

private:
    QWidget* controlNamed(std::string_view name) const;
    std::size_t controlIndex(std::string_view name) const;

    int index_;
    std::vector<QWidget*> controls_;

public:
    // Built for the current time window, for a page the table draws once per window.
    bool drawnForWindow = false;
};

} // namespace pages
