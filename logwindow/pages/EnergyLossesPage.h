#pragma once
// The Energy Losses page: losses or costs by the chosen mode, one box per loss class, drawn
// through charts::GraficarEnergyLosses.
#include "charts/EnergyLosses.h"
#include "logwindow/pages/LogWindowPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class EnergyLossesPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void createCharts() override;
    void enter() override;
    void enableOptions(const OptionInputs& in) override;
    void redraw() override;

    // The loss modes the log has records of, the first one chosen.
    void RellenarCBEnergyLosses();
    // The loss boxes of the chosen mode: checked and shown where the log has records.
    void HabilitarChecksEnergyLosses();
    // The mode changed: its loss boxes, then the system chart as for a box click.
    void CBEnergyLossesSelect();
    // A loss box changed, on the active page: the system chart is rebuilt, or hidden while no
    // checked box has records in the chosen mode.
    void CBEnergyLossesClick();

protected:
    void optionsBuilt() override;

private:
    charts::EnergyLossesOptions readOptions() const;
    void writeBoxes(const charts::EnergyLossesOptions& options) const;

    std::array<QAbstractButton*, charts::LossKindBoxCount> boxes_ {};
};

} // namespace pages
