#pragma once
// A page whose option bar is plain check boxes that its builder reads and may change (a default
// choice, boxes of absent kinds cleared): the builder works on the checked states, which come
// back to the boxes without starting another build.
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/OptionBoxes.h"

#include <QAbstractButton>

#include <array>
#include <cstddef>

namespace pages {

template<class Base, std::size_t N> class CheckBoxPage : public Base {
public:
    using Base::Base;
    using Options = std::array<bool, N>;

    // The checked states the page's builder would take now.
    Options checkedOptions() const { return readCheckedBoxes(boxes_); }
    // The box of an option, as the page's option bar holds it.
    QAbstractButton* box(std::size_t option) const { return boxes_[option]; }

protected:
    // Finds the boxes named `names`, in the builder's order.
    void bindBoxes(const std::array<const char*, N>& names)
    {
        for (std::size_t i = 0; i < N; ++i) {
            boxes_[i] = this->template control<QAbstractButton>(names[i]);
            QObject::connect(boxes_[i], &QAbstractButton::clicked, &this->pages_,
                [this, i] { boxClicked(int(i)); });
        }
    }

    // The user clicked box `box` (in the builder's order). By default the page redraws while
    // it is the active one.
    virtual void boxClicked(int /*box*/)
    {
        if (this->window().IndiceHoja() == this->index())
            this->redraw();
    }

    // Runs `build(options, context)` on the checked states for a log with records, then copies
    // them back and lays the charts out.
    template<class Build> void buildWithBoxes(Build build)
    {
        TVen& w = this->window();
        if (w.Records.IsEmpty() || !w.CacheActiva())
            return;
        Options options = readCheckedBoxes(boxes_);
        build(options, this->pages_.builderContext(this->index()));
        writeCheckedBoxes(boxes_, options);
        this->pages_.layoutPanel(this->index());
    }

    // The same for a builder of the phase and system charts (chart, context, options, chart
    // index, window start, window end, legend flag).
    template<class Builder> void buildSystemChartsWithBoxes(Builder builder)
    {
        buildWithBoxes([&](Options& options, const charts::BuilderContext& context) {
            const TVen& w = this->window();
            this->buildSystemCharts([&](platform::Chart& chart, int i, bool legend) {
                builder(chart, context, options, i, w.WindowStart, w.WindowEnd, legend);
            });
        });
    }

    std::array<QAbstractButton*, N> boxes_ {};
};

} // namespace pages
