#pragma once
// A page of one chart per channel with its own Max, Avg, Min choice: Power, Mains Signaling,
// Power Harmonics and Harmonics. The Events box is the page's only where it marks events.
#include "charts/VoltageCurrent.h"
#include "logwindow/PageChrome.h"
#include "logwindow/pages/LogWindowPage.h"

#include <QAbstractButton>
#include <QObject>

#include <array>
#include <cstddef>
#include <span>

namespace pages {

class SeriesChartPage : public LogWindowPage {
public:
    SeriesChartPage(PageController& pages, int index, bool eventsBox);
    void enter() override;

protected:
    // A spectrum has no time axis: it leaves the time zoom and scroll bar out, while the time
    // views bring them back.
    void timeBarsFor(bool spectrum) const;
    // Finds the option boxes named `names`, sets their first checks and calls optionClicked()
    // on a click.
    template<std::size_t N>
    void bindOptionBoxes(std::array<QAbstractButton*, N>& boxes,
        const std::array<const char*, N>& names, const std::array<charts::OptionState, N>& initial)
    {
        for (std::size_t i = 0; i < N; ++i) {
            boxes[i] = control<QAbstractButton>(names[i]);
            boxes[i]->setChecked(initial[i].checked);
            QObject::connect(
                boxes[i], &QAbstractButton::clicked, pagesObject(), [this] { optionClicked(); });
        }
    }
    // The user clicked one of the option boxes: by default the page redraws where the window
    // redraws on a check.
    virtual void optionClicked()
    {
        if (chrome().redrawOnCheck)
            redraw();
    }

    // The report's view in a copy of the page's options: the view boxes are the first three,
    // histogram, time evolution and phase angle, on both harmonics pages.
    static void chooseView(
        std::span<charts::OptionState> options, int histogramBox, print::HarmonicsDisplay display);

    // A harmonics page's option click, while the window redraws on a check: with the cursors
    // and max/min marks off, the cursor and legend items and the Graphic Control bar follow
    // the view (`overTime`: time evolution or phase angle), then the page is rebuilt. Cursors
    // stay available in every view with `cursorsAlways`.
    void rebuildForView(bool overTime, bool cursorsAlways);

private:
    QObject* pagesObject() const;

    bool eventsBox_;
};

} // namespace pages
