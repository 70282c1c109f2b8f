/*
 * Draws energy losses or their costs for one mode at a time. The selector lists just the modes
 * with records, and the selected text decides which loss boxes are enabled, checked and visible.
 * Each build reads the widgets into an EnergyLossesOptions, lets the builder adjust it and writes
 * the checked states back. The selector, the boxes and the tables of names share index orders, so
 * a change to one order must be made in all of them.
 */
#include "logwindow/pages/EnergyLossesPage.h"

#include "logview/PageTabs.h"
#include "logwindow/MarksOff.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/PageControls.h"
#include "logwindow/TVen.h"
#include "logview/PageTabs.h"
#include "logwindow/pages/PageClasses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace pages {

// A log without losses gets no chart. The same AnyLoss test guards redraw and the aggregation
// buttons.
void EnergyLossesPage::createCharts()
{
    if (AnyLoss(window().RecordCounts))
        createChart(kSystemChart);
}

namespace {

// In the order of LossModes.
constexpr std::array<const char*, 4> LossModeTexts { "Power Loss", "Actual Cost", "Energy Loss",
    "Accumulated Costs" };

// In the order of each mode's counters.
constexpr std::array<const char*, charts::LossKindBoxCount> LossBoxes { "CheckELActive",
    "CheckELReactive", "CheckELUnbalance", "CheckELHarmonic", "CheckELNeutral", "CheckELTotal" };

} // namespace

// The connections use clicked and activated, which Qt emits for user actions but not for
// setChecked or setCurrentIndex. Filling the selector and the boxes from code therefore starts no
// build.
void EnergyLossesPage::optionsBuilt()
{
    for (std::size_t i = 0; i < LossBoxes.size(); ++i) {
        boxes_[i] = control<QAbstractButton>(LossBoxes[i]);
        QObject::connect(
            boxes_[i], &QAbstractButton::clicked, &pages_, [this] { CBEnergyLossesClick(); });
    }
    QObject::connect(control<QComboBox>("CBEnergyLosses"), &QComboBox::activated, &pages_,
        [this] { CBEnergyLossesSelect(); });
    auto* aggregate = control<QAbstractButton>("CheckAcumLosses");
    // One handler serves both buttons; the captured refresh tells them apart, false for
    // CheckAcumLosses and true for BotonRefreshLosses.
    for (const bool refresh : { false, true })
        QObject::connect(
            control<QAbstractButton>(refresh ? "BotonRefreshLosses" : "CheckAcumLosses"),
            &QAbstractButton::clicked, &pages_, [this, aggregate, refresh] {
                TVen& w = window();
                if (w.IndiceHoja() != index() || w.Records.IsEmpty() || !w.CacheActiva() ||
                    !AnyLoss(w.RecordCounts))
                    return;
                // The box has already toggled when clicked arrives, so isChecked() is the new
                // state. The scales are swapped before the redraw that follows.
                swapSavedScales(aggregation::LossesScales, refresh, aggregate->isChecked());
                pages_.redrawPage(index());
            });
    control<QLineEdit>("MinAgregarELosses")->setText(QStringLiteral("0"));
    control<QLineEdit>("SecAgregarELosses")->setText(QStringLiteral("1"));
    setUpAggregationEdits("MinAgregarELosses", "SecAgregarELosses");
}

void EnergyLossesPage::enter()
{
    auto& graph = chrome().graph;
    graph[MaximumGraph].enabled = graph[AverageGraph].enabled = graph[MinimumGraph].enabled = true;
    graph[EventsGraph].enabled = false;
    seriesFromPage();
}

// The base class acts first, then every box except CheckELTotal is switched off.
// RellenarCBEnergyLosses switches on again those that have records in the first offered mode, so
// it has to come last.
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
    // Modes without records are skipped, so a position in the selector is not a mode number. If
    // only the third mode has records, "Energy Loss" stands at position 0 while its mode is 2;
    // that is why other methods find the mode by its text.
    for (std::size_t mode = 0; mode < LossModes.size(); ++mode) {
        const auto& counters = LossModes[mode];
        if (std::any_of(
                counters.begin(), counters.end(), [&w](Counter c) { return w.count(c) > 0; }))
            selector->addItem(PageText(LossModeTexts[mode]));
    }
    selector->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated. With an empty selector no
    // text matches, and the call only updates the visibility of the boxes.
    HabilitarChecksEnergyLosses();
}

void EnergyLossesPage::HabilitarChecksEnergyLosses()
{
    const QString text = control<QComboBox>("CBEnergyLosses")->currentText();
    for (std::size_t mode = 0; mode < LossModes.size(); ++mode) {
        if (text != PageText(LossModeTexts[mode]))
            continue;
        // Every box with records is checked again, so a mode change drops the user's earlier
        // choice of boxes. Counts of 5 and 0 for the first two boxes leave CheckELActive checked
        // and enabled, and CheckELReactive unchecked, disabled and then hidden.
        for (std::size_t i = 0; i < LossBoxes.size(); ++i) {
            auto* box = control<QCheckBox>(LossBoxes[i]);
            const bool present = window().count(LossModes[mode][i]) > 0;
            box->setChecked(present);
            box->setEnabled(present);
        }
        break;
    }
    // Visibility follows the enabled state, so this loop must come after the one above. Qt also
    // reports a widget as disabled while its parent is, so boxes in a disabled option bar would be
    // hidden too.
    for (const char* name : LossBoxes) {
        QWidget* box = control(name);
        box->setVisible(box->isEnabled());
    }
}

// When no text matches, mode keeps the default of EnergyLossesOptions. The minutes and seconds are
// passed on as typed, without being parsed here.
charts::EnergyLossesOptions EnergyLossesPage::readOptions() const
{
    charts::EnergyLossesOptions options;
    const QString text = control<QComboBox>("CBEnergyLosses")->currentText();
    for (std::size_t mode = 0; mode < LossModeTexts.size(); ++mode)
        if (text == PageText(LossModeTexts[mode])) {
            options.mode = int(mode);
            break;
        }
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        options.checked[i] = boxes_[i]->isChecked();
    options.aggregate = control<QAbstractButton>("CheckAcumLosses")->isChecked();
    options.minutes = control<QLineEdit>("MinAgregarELosses")->text();
    options.seconds = control<QLineEdit>("SecAgregarELosses")->text();
    return options;
}

// The default choice reaches the boxes without starting another build.
void EnergyLossesPage::writeBoxes(const charts::EnergyLossesOptions& options) const
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(options.checked[i]);
    }
}

void EnergyLossesPage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva() || !AnyLoss(w.RecordCounts))
        return;
    charts::EnergyLossesOptions options = readOptions();
    const charts::BuilderContext context = pages_.builderContext(index());
    charts::ScaleMenuItems items;
    // All charts share one options object, so a change the builder makes for one chart is seen by
    // the next. The menu items kept are those returned for the last chart drawn.
    buildSystemCharts([&](platform::Chart& chart, int i, bool legend) {
        items = charts::GraficarEnergyLosses(
            chart, context, options, i, w.WindowStart, w.WindowEnd, legend);
    });
    writeBoxes(options);
    showScaleItems(items);
    pages_.layoutPanel(index());
}

void EnergyLossesPage::CBEnergyLossesSelect()
{
    // The boxes of the new mode must be set first, because CBEnergyLossesClick reads them to build
    // the chart.
    HabilitarChecksEnergyLosses();
    CBEnergyLossesClick();
}

void EnergyLossesPage::CBEnergyLossesClick()
{
    TVen& w = window();
    if (w.IndiceHoja() != index() || w.Records.IsEmpty() || !w.CacheActiva())
        return;
    // The object lives to the end of the method, so it covers both the rebuild and the layout.
    const MarksOff marks(w.host(), MarksOff::MaxMinOnly);
    charts::EnergyLossesOptions options = readOptions();
    const charts::BuilderContext context = pages_.builderContext(index());
    // Returning false leaves before the scale items and the boxes are touched, so the boxes stay
    // as the user set them.
    rebuildOrHide(kSystemChart, [&](platform::Chart& chart) {
        if (!charts::anyLossShown(options, context))
            return false;
        showScaleItems(charts::GraficarEnergyLosses(chart, context, options, kSystemChart,
            w.WindowStart, w.WindowEnd, chrome().legendChecked));
        writeBoxes(options);
        return true;
    });
    layoutWhileRedrawing();
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::EnergyLosses>(PageController& pages)
{
    return std::make_unique<EnergyLossesPage>(pages, LogPage::EnergyLosses);
}

} // namespace pages
