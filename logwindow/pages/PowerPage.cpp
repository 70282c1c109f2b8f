#include "logwindow/pages/PowerPage.h"

#include "logwindow/PageController.h"
#include "logwindow/TVen.h"

#include <QCheckBox>

namespace pages {

namespace {

constexpr std::array<const char*, charts::PowerOptionCount> kBoxNames { "CheckPActiva",
    "CheckWFund", "CheckPAparente", "CheckVAFund", "CheckPReactiva", "CheckWin", "CheckWout",
    "CheckPF", "CheckDPF", "CheckCosPhi", "CheckVAHarm", "CheckVAUnb", "CheckEffFactor",
    "CheckHarmPollution", "CheckDistPower" };

} // namespace

void PowerPage::optionsBuilt()
{
    for (std::size_t i = 0; i < kBoxNames.size(); ++i) {
        boxes_[i] = control<QAbstractButton>(kBoxNames[i]);
        QObject::connect(boxes_[i], &QAbstractButton::clicked, &pages_, [this] {
            if (window().IndiceHoja() == index())
                redraw();
        });
    }
}

void PowerPage::enableOptions(const OptionInputs& in)
{
    LogWindowPage::enableOptions(in);
    if (!in.any({ CountPActiva, CountPReactiva, CountFactorPotencia, CountDFactorPotencia,
            CountCosenoPhi }))
        return;
    // With power records, a factor the log lacks is off rather than only hidden.
    for (const char* name : { "CheckPF", "CheckDPF", "CheckCosPhi" }) {
        if (!shownByRecords(in, name)) {
            auto* box = control<QCheckBox>(name);
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

charts::PowerOptions PowerPage::options() const
{
    charts::PowerOptions options {};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        options[i] = boxes_[i]->isChecked();
    return options;
}

void PowerPage::redraw()
{
    TVen& w = window();
    if (w.Records.IsEmpty() || !w.CacheActiva())
        return;
    charts::PowerOptions options = this->options();
    const charts::BuilderContext context = pages_.builderContext(index());
    bool anyKind = false;
    for (int i = 0; i < charts::PowerOptionCount; ++i)
        anyKind = anyKind || charts::powerKindOf(context, i) != 0;
    charts::ScaleMenuItems items;
    if (anyKind)
        buildSystemCharts([&](platform::Chart& chart, int i, bool legend) {
            items = charts::GraficarPower(
                chart, context, options, i, w.WindowStart, w.WindowEnd, legend);
        });
    // The default choice reaches the boxes without starting another build.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(options[i]);
    }
    showScaleItems(items);
    pages_.layoutPanel(index());
}

} // namespace pages
