/*
 * Sizes the chart area by hand, since the scroll area is not resizable by its widget setting:
 * layOut asks the panel for its height need, then sizes the owner and the charts alike.
 */
#include "logwindow/ChartStack.h"

#include "charts/GraficosPanel.h"

#include <QScrollBar>

#include <algorithm>

ChartStack::ChartStack(QWidget* sheet) : QScrollArea(sheet)
{
    setObjectName(QStringLiteral("ChartStack"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    auto* owner = new QWidget;
    owner->setObjectName(QStringLiteral("ChartStackCharts"));
    setWidget(owner);
    // The sheet's colour shows between the charts, as it did before they scrolled.
    viewport()->setAutoFillBackground(false);
    owner->setAutoFillBackground(false);
}

void ChartStack::layOut(charts::GraficosPanel& panel, const QRect& room)
{
    setGeometry(room);
    const int needed = panel.legibleHeight(0);
    const bool scrolls = needed > room.height();
    // The bar's width comes off before the charts are laid out, so it covers none of them: a room
    // of 800 x 600 with 900 needed and a 16-pixel bar gives charts 784 x 900.
    const int width =
        std::max(0, room.width() - (scrolls ? verticalScrollBar()->sizeHint().width() : 0));
    widget()->resize(width, std::max(room.height(), needed));
    panel.AjustarTamanyo(width, widget()->height(), 0);
}
