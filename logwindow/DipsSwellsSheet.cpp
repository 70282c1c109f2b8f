#include "logwindow/DipsSwellsSheet.h"

#include "platform/Chart.h"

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

} // namespace

DipsSwellsSheet::DipsSwellsSheet(QWidget* parent) : QWidget(parent)
{
    GrDipsSwells = new platform::Chart(this);
    GrDipsSwells->setObjectName(QStringLiteral("GrDipsSwells"));
    GrDipsSwells->setBackground(Qt::white);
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
