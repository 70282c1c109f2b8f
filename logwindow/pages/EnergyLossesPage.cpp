#include "logwindow/pages/EnergyLossesPage.h"

#include "logwindow/PageChrome.h"
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "logwindow/core/PageTabs.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <array>

namespace pages {

namespace {

// In the order of LossModes.
constexpr std::array<const char*, 4> LossModeTexts { "Power Loss", "Actual Cost", "Energy Loss",
    "Accumulated Costs" };

// In the order of each mode's counters.
constexpr std::array<const char*, 6> LossBoxes { "CheckELActive", "CheckELReactive",
    "CheckELUnbalance", "CheckELHarmonic", "CheckELNeutral", "CheckELTotal" };

} // namespace

void EnergyLossesPage::enter()
{
    auto& graph = chrome().graph;
    graph[MaximumGraph].enabled = graph[AverageGraph].enabled = graph[MinimumGraph].enabled = true;
    graph[EventsGraph].enabled = false;
    seriesFromPage();
}

void EnergyLossesPage::optionsBuilt()
{
    setUpAggregationEdits("MinAgregarELosses", "SecAgregarELosses");
}

void EnergyLossesPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    for (const char* box : LossBoxes)
        if (std::string_view(box) != "CheckELTotal")
            control(box)->setEnabled(false);
    RellenarCBEnergyLosses();
}

void EnergyLossesPage::RellenarCBEnergyLosses()
{
    const TVen& w = window();
    auto* selector = control<QComboBox>("CBEnergyLosses");
    selector->clear();
    for (std::size_t mode = 0; mode < LossModes.size(); ++mode) {
        const auto& counters = LossModes[mode];
        if (std::any_of(
                counters.begin(), counters.end(), [&w](Counter c) { return w.count(c) > 0; }))
            selector->addItem(PageText(LossModeTexts[mode]));
    }
    selector->setCurrentIndex(0);
    HabilitarChecksEnergyLosses();
}

void EnergyLossesPage::HabilitarChecksEnergyLosses()
{
    const QString text = control<QComboBox>("CBEnergyLosses")->currentText();
    for (std::size_t mode = 0; mode < LossModes.size(); ++mode) {
        if (text != PageText(LossModeTexts[mode]))
            continue;
        for (std::size_t i = 0; i < LossBoxes.size(); ++i) {
            auto* box = control<QCheckBox>(LossBoxes[i]);
            const bool present = window().count(LossModes[mode][i]) > 0;
            box->setChecked(present);
            box->setEnabled(present);
        }
        break;
    }
    for (const char* name : LossBoxes) {
        QWidget* box = control(name);
        box->setVisible(box->isEnabled());
    }
}

} // namespace pages
