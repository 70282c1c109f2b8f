#pragma once
// The Transients page: the current transient, with the channels of its capture, over the
// sample window the user zoomed to; its chart also zooms on its own to a rectangle the user
// draws over it.
#include "logwindow/pages/LogWindowPage.h"

#include <QPoint>
#include <Qt>

#include <cstdint>

namespace pages {

class TransientsPage : public LogWindowPage {
public:
    using LogWindowPage::LogWindowPage;
    void createCharts() override;
    void showFirstItems() override;
    void enter() override;
    void redraw() override;
    void shown() override;
    bool channelClicked(int box, bool checked) override;
    void zoomSamples(int first, int last) override;
    bool restoreSampleZoom() override;
    bool sampleZoomed() const override { return sampleZoomed_; }

    // The samples drawn of each transient, [from, to); a `to` of 0 draws them all.
    std::uint32_t sampleFrom() const { return from_; }
    std::uint32_t sampleTo() const { return to_; }

    // The page's chart, once created.
    platform::Chart* chart() const;
    // The chart is zoomed to a drawn rectangle, which blocks another until a restore.
    bool bandZoomed() const { return bandZoomed_; }
    void chartMouseDown(Qt::MouseButton button, QPoint at);
    void chartMouseMove(Qt::MouseButtons buttons, QPoint at);
    void chartMouseUp(Qt::MouseButton button, QPoint at);
    // The pop-up's Restore zoom: the rectangle's zoom undone.
    void restoreBandZoom();

private:
    void connectChart();
    void forgetChartZoom();

    std::uint32_t from_ = 0;
    std::uint32_t to_ = 0;
    bool sampleZoomed_ = false;
    // The rubber band: a press may start one, one is drawn.
    bool bandArmed_ = false;
    bool bandDrawing_ = false;
    bool bandZoomed_ = false;
};

} // namespace pages
