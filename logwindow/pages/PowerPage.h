#pragma once
// The Power page: active, reactive and apparent power, power factors per channel, drawn
// through charts::GraficarPower.
#include "charts/Power.h"
#include "logwindow/pages/SeriesChartPage.h"

#include <array>

class QAbstractButton;

namespace pages {

// Whether `checked` selects only quantities the instrument records as totals for power mode
// `powerMode` (0, 1 or 2; any other mode: false).
bool onlyTotalsSelection(const charts::PowerOptions& checked, int powerMode);

class PowerPage : public SeriesChartPage {
public:
    PowerPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void enableOptions(const OptionInputs& in) override;
    void redraw() override;
    // A channel box stores its chart's shown flag; the charts are rebuilt over the From/To
    // range with the channel rules.
    bool channelClicked(int box, bool checked) override;

    // The selection test for the log's power mode: false when `flag` is not 0.
    bool SoloTotalesPotencia(int flag) const;
    // The same test for chart `index`: false outside 0..2.
    bool SoloTotalesPotenciaModo(int index) const;
    // A click on an option box: rebuilds the charts the selection allows and switches off
    // the channels whose charts it leaves out.
    void ClickCheckboxesPower();
    charts::PowerOptions options() const;

protected:
    void optionsBuilt() override;

private:
    // Who rebuilds the charts: each applies its own rules for the charts it leaves out.
    enum class Pass { Redraw, OptionClick, ChannelClick };

    // In the builder's order of quantities.
    std::array<QAbstractButton*, charts::PowerOptionCount> boxes_ {};
    bool drawnOnce_ = false;

    // Rebuilds the created charts for [start, end], the first visible one with the legend,
    // leaving out those a rule of `pass` excludes; nothing without power records.
    void drawCharts(Pass pass, double start, double end);
    // The rule of `pass` that leaves chart `i` out, switching its channels off; false when it
    // is drawn.
    bool channelsLeftOut(int i, const charts::PowerOptions& options, Pass pass,
        const charts::BuilderContext& context);
    bool systemChartLeftOut(const charts::PowerOptions& options, Pass pass) const;
    // The channel boxes of charts `first` to `last` and, as their click would, the charts'
    // shown flags.
    void setChannels(int first, int last, bool on);
};

} // namespace pages
