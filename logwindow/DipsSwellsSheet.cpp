#include "logwindow/DipsSwellsSheet.h"

#include "platform/chart/Chart.h"

#include <QAction>
#include <QMenu>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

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
    auto* row = new QHBoxLayout(grids);
    RejillaDips = makeGrid("RejillaDips", grids);
    RejillaSwells = makeGrid("RejillaSwells", grids);
    row->addWidget(RejillaDips, 0, Qt::AlignTop);
    row->addWidget(RejillaSwells, 0, Qt::AlignTop);
    row->addStretch();
    ScrollBoxDipsSwells->setWidget(grids);
    ScrollBoxDipsSwells->setWidgetResizable(true);
    // Seven rows of the dips grid and its frame.
    ScrollBoxDipsSwells->setFixedHeight(7 * kGridRowHeight + 24);
    for (QTableWidget* grid : { RejillaDips, RejillaSwells }) {
        grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
        grid->setFixedHeight(7 * kGridRowHeight + 4);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GrDipsSwells, 1);
    layout->addWidget(ScrollBoxDipsSwells);
}
