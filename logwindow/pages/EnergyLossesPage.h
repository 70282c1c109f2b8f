#pragma once
// The Energy Losses page: losses or costs by the chosen mode, one box per loss class.
#include "logwindow/pages/LogWindowPage.h"

namespace pages {

class EnergyLossesPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void enter() override;
    void enableOptions(const OptionInputs& in) override;

    // The loss modes the log has records of, the first one chosen.
    void RellenarCBEnergyLosses();
    // The loss boxes of the chosen mode: checked and shown where the log has records.
    void HabilitarChecksEnergyLosses();

protected:
    void optionsBuilt() override;
};

} // namespace pages
