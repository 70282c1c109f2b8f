#include "logwindow/DipsSwellsSheet.h"

#include "platform/WrappingRowLayout.h"
#include "platform/chart/Chart.h"

#include <QAction>
#include <QMenu>

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kGridRowHeight = 20;

QTableWidget* makeGrid(const char* name, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    // The small type the column widths were chosen for.
    QFont font = grid->font();
    font.setPointSize(7);
    grid->setFont(font);
    return grid;
}

// The main window's chart menu without the items this chart has no use for (its colours and
// axes are fixed); they come back as the menu closes, for the other pages' charts.
void shareChartMenu(platform::Chart* chart, QMenu* menu)
{
    if (!menu)
        return;
    chart->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(chart, &QWidget::customContextMenuRequested, menu, [chart, menu](QPoint at) {
        QList<QAction*> disabled;
        for (const char* name : { "PopupColorPref", "PopupLeftVertScale" })
            if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(name));
                item && item->isEnabled()) {
                item->setEnabled(false);
                disabled.append(item);
            }
        QObject::connect(
            menu, &QMenu::aboutToHide, chart,
            [disabled] {
                for (QAction* item : disabled)
                    item->setEnabled(true);
            },
            Qt::SingleShotConnection);
        menu->popup(chart->mapToGlobal(at));
    });
}

} // namespace

DipsSwellsSheet::DipsSwellsSheet(QWidget* parent, QMenu* chartMenu) : QWidget(parent)
{
    GrDipsSwells = new platform::Chart(this);
    GrDipsSwells->setObjectName(QStringLiteral("GrDipsSwells"));
    GrDipsSwells->setBackground(Qt::white);
    shareChartMenu(GrDipsSwells, chartMenu);
    ScrollBoxDipsSwells = new QScrollArea(this);
    ScrollBoxDipsSwells->setObjectName(QStringLiteral("ScrollBoxDipsSwells"));
    auto* grids = new QWidget;
    // Side by side where the page is wide enough, the swells under the dips where it is not:
    // together they are wider than the default window.
    grids_ = new WrappingRowLayout(grids);
    grids_->setAlignment(Qt::AlignTop);
    RejillaDips = makeGrid("RejillaDips", grids);
    RejillaSwells = makeGrid("RejillaSwells", grids);
    grids_->addWidget(RejillaDips);
    grids_->addWidget(RejillaSwells);
    // The grids take their widths when a log is drawn, after the page has its size.
    grids->installEventFilter(this);
    ScrollBoxDipsSwells->setWidget(grids);
    ScrollBoxDipsSwells->setWidgetResizable(true);
    for (QTableWidget* grid : { RejillaDips, RejillaSwells })
        grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    fitGridBox();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GrDipsSwells, 1);
    layout->addWidget(ScrollBoxDipsSwells);
}

void DipsSwellsSheet::fitGridBox()
{
    // Each grid as high as its rows (the dips grid's seven before a log gives them), the box
    // as high as the grids, and a scroll bar only where a grid is wider than the page. On a
    // short page the chart keeps half of it and the box scrolls.
    for (QTableWidget* grid : { RejillaDips, RejillaSwells })
        grid->setFixedHeight((grid->rowCount() > 0 ? grid->rowCount() : 7) * kGridRowHeight + 4);
    const int frame = 2 * ScrollBoxDipsSwells->frameWidth();
    const int width = std::max(0, this->width() - frame);
    const bool scrolls = grids_->minimumSize().width() > width;
    const int needed = grids_->heightForWidth(width) + frame +
        (scrolls ? ScrollBoxDipsSwells->horizontalScrollBar()->sizeHint().height() : 0);
    const int most = std::max(height() / 2, 7 * kGridRowHeight + frame);
    ScrollBoxDipsSwells->setFixedHeight(std::min(needed, most));
}

bool DipsSwellsSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        fitGridBox();
    return QWidget::eventFilter(watched, event);
}

void DipsSwellsSheet::resizeEvent(QResizeEvent* event)
{
    fitGridBox();
    QWidget::resizeEvent(event);
}
