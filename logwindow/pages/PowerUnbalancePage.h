#pragma once
// The Power Unbalance page: the load-unbalance powers and their angles, drawn through
// charts::GraficarPowerUnbalance.
#include "charts/PowerUnbalance.h"
#include "logwindow/pages/LogWindowPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class PowerUnbalancePage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void createCharts() override;
    void enter() override;
    void redraw() override;

    // A box was clicked: the system chart is rebuilt, or hidden while no checked box has
    // records.
    void CheckLoadUnbalanceClick();

protected:
    void optionsBuilt() override;

private:
    charts::PowerUnbalanceOptions readBoxes() const;
    void writeBoxes(const charts::PowerUnbalanceOptions& options) const;

    // In the builder's order: the five loads, then their angles.
    std::array<QAbstractButton*, charts::PowerUnbalanceOptionCount> boxes_ {};
};

} // namespace pages
