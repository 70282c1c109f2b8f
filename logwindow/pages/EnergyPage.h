#pragma once
// The Energy page: energy per channel, aggregated in intervals of the recording's length,
// drawn through charts::GraficarEnergy.
#include "charts/Energy.h"
#include "logwindow/pages/LogWindowPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class EnergyPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void enter() override;
    void enableOptions(const OptionInputs& in) override;
    void redraw() override;

    charts::EnergyOptions options() const;
    // Box `quantity` (a charts::EnergyQuantity) changed: the charts are rebuilt when the log
    // holds that quantity's records.
    void ClickCheckboxEnergy(int quantity);

protected:
    void optionsBuilt() override;

private:
    void drawEnergy();

    // In the builder's order of quantities.
    std::array<QAbstractButton*, charts::EnergyQuantityCount> boxes_ {};
};

} // namespace pages
