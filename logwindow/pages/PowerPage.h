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
    void enableOptions(const OptionInputs& in) override;
    void redraw() override;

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
    // In the builder's order of quantities.
    std::array<QAbstractButton*, charts::PowerOptionCount> boxes_ {};
    bool drawnOnce_ = false;

    // The rule that leaves chart `i` out, switching its channels off; false when it is drawn.
    bool channelsLeftOut(int i, const charts::PowerOptions& options);
    void setChannels(int first, int last, bool on);
};

} // namespace pages
