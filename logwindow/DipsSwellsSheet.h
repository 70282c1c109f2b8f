#pragma once
// The Dips and Swells page's own form: its chart above, the two count grids below in a
// scroll box.
#include "charts/DipsSwells.h"

#include <QWidget>

class QScrollArea;
class QTableWidget;
namespace platform {
class Chart;
}

class DipsSwellsSheet : public QWidget {
    Q_OBJECT
public:
    explicit DipsSwellsSheet(QWidget* parent = nullptr);

    charts::DipsSwellsForm form() const { return { *GrDipsSwells, *RejillaDips, *RejillaSwells }; }

    platform::Chart* GrDipsSwells = nullptr;
    QScrollArea* ScrollBoxDipsSwells = nullptr;
    QTableWidget* RejillaDips = nullptr;
    QTableWidget* RejillaSwells = nullptr;
};
