#pragma once
// The Voltage and Current page: its measurement choice sets the channel boxes of each side,
// and it draws through charts::GraficarVoltsAmps.
#include "charts/VoltageCurrent.h"
#include "logwindow/pages/LogWindowPage.h"

#include <array>

class QAbstractButton;

namespace pages {

class VoltsAmpsPage : public LogWindowPage {
public:
    VoltsAmpsPage(PageController& pages, int index);
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;

    void enter() override;
    void redraw() override;
    bool channelClicked(int box, bool checked) override;

    // The channel boxes for the checked measurement choice.
    void CanalesVoltsAmps();
    // The options changed.
    void ClickCheckboxesVoltsAmps();

    // Whether the page shows its RMS values, whose phase-to-neutral and phase-to-phase voltages
    // have boxes of their own: the 200 ms choice, or none made yet.
    bool showsRmsValues() const;

    charts::VoltsAmpsData data() const;
    charts::VoltsAmpsOptions options() const;
    void setOptions(const charts::VoltsAmpsOptions& options);

protected:
    void optionsBuilt() override;

private:
    void draw(double from, double to);

    // In the order of charts::VoltsAmpsOption.
    std::array<QAbstractButton*, charts::VoltsAmpsOptionCount> options_ {};
    // The choice the channel boxes were last captioned for.
    bool captionedRms_ = true;
};

} // namespace pages
