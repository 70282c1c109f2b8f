#pragma once
// The charts of a chart page, under its option bar. Each chart keeps the height its titles and
// value labels need; a page too short for all of them scrolls rather than squeezing them.
#include <QScrollArea>

namespace charts {
class GraficosPanel;
}

class ChartStack : public QScrollArea {
    Q_OBJECT
public:
    explicit ChartStack(QWidget* sheet);

    // What the page's charts are made on.
    QWidget* chartOwner() const { return widget(); }
    // Takes `room` of the sheet and stacks the panel's visible charts in it.
    void layOut(charts::GraficosPanel& panel, const QRect& room);
};
