#pragma once
// The Dips and Swells page's own form: its chart above, the two count grids below in a
// scroll box as high as their rows.
#include "charts/DipsSwells.h"

#include <QWidget>

class QMenu;
class QScrollArea;
class QTableWidget;
class WrappingRowLayout;
namespace platform {
class Chart;
}

class DipsSwellsSheet : public QWidget {
    Q_OBJECT
public:
    // The chart shares the main window's chart menu when one is given.
    explicit DipsSwellsSheet(QWidget* parent = nullptr, QMenu* chartMenu = nullptr);

    charts::DipsSwellsForm form() const { return { *GrDipsSwells, *RejillaDips, *RejillaSwells }; }

    platform::Chart* GrDipsSwells = nullptr;
    QScrollArea* ScrollBoxDipsSwells = nullptr;
    QTableWidget* RejillaDips = nullptr;
    QTableWidget* RejillaSwells = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitGridBox();

    WrappingRowLayout* grids_ = nullptr;
};
