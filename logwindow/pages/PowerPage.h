#pragma once
// The Power page: active, reactive and apparent power, power factors per channel, drawn
// through charts::GraficarPower.
#include "charts/Power.h"
#include "logwindow/pages/SeriesChartPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class PowerPage : public SeriesChartPage {
public:
    PowerPage(PageController& pages, int index) : SeriesChartPage(pages, index, false) { }
    void enableOptions(const OptionInputs& in) override;
    void redraw() override;

    charts::PowerOptions options() const;

protected:
    void optionsBuilt() override;

private:
    // In the builder's order of quantities.
    std::array<QAbstractButton*, charts::PowerOptionCount> boxes_ {};
};

} // namespace pages
