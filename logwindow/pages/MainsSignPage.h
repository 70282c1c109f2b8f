#pragma once
// The Mains Signaling page: signalling voltages and levels per channel, with event marks, drawn
// through charts::GraficarMainsSign.
#include "charts/MainsSign.h"
#include "logwindow/pages/CheckBoxPage.h"
#include "logwindow/pages/SeriesChartPage.h"

namespace pages {

class MainsSignPage : public CheckBoxPage<SeriesChartPage, charts::MainsSignOptionCount> {
public:
    MainsSignPage(PageController& pages, int index) : CheckBoxPage(pages, index, true) { }
    void createCharts() override;
    void drawReportCell(platform::Chart& target, const charts::BuilderContext& context, int chart,
        double start, double end, print::HarmonicsDisplay display) override;
    void redraw() override;

protected:
    void optionsBuilt() override;
    // A box redraws whatever page is active, as the time window's refresh does.
    void boxClicked(int /*box*/) override { window().RefrescarPagina(); }
};

} // namespace pages
