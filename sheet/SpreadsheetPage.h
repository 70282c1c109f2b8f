#pragma once
// The Spreadsheet page of a log window: a grid of only the rows on screen beside a scroll bar
// of its own that moves through the whole log, the filter button and the column boxes.
#include "sheet/core/GridFill.h"
#include "sheet/core/SheetLog.h"
#include "sheet/core/SheetPrintLog.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QScrollBar;
class QTableView;
class QToolButton;
namespace charts {
class BuilderTexts;
}
namespace qz {
class vector;
}

namespace sheet {

class SheetWindowModel;

class SpreadsheetPage : public QWidget {
    Q_OBJECT
public:
    explicit SpreadsheetPage(QWidget* parent = nullptr);
    ~SpreadsheetPage() override;

    struct LogInputs {
        const qz::vector* records = nullptr;
        FilterMap* filterMap = nullptr; // the log window's
        // The log's settings, exponents and chart flags as they are at the fill.
        std::function<SheetLog()> log;
        // Captions of the channel boxes Canal1-8, Canal12, Canal23, Canal31.
        std::function<QStringList()> channelCaptions;
        std::function<double()> windowStart;
        // Opens the transient of that number (or its wave event on analyser logs).
        std::function<void(int number)> openTransient;
        // The program's texts by name and lines of its lists; unset or empty answers fall back
        // on the English captions the charts know.
        std::function<QString(std::string_view name)> text;
        std::function<QString(std::string_view list, int index)> textLine;
    };
    // The header, the boxes and the grid follow at the first fill, once the log is read.
    void setLog(LogInputs inputs);
    // Sets the header, the boxes and the grid at the first call once the log is given, as the
    // page's first showing does; false before. The printout reads them from a page that may
    // never have been shown (a minimised window turned to this page).
    bool ensureGrid();

    void RefreshSpreadsheet();
    void PrepararCabeceraRejilla();
    void NombrarChecksRejilla();
    void RellenarRejilla();
    // The refresh after a time-window or option change: a new window start moves the grid to
    // its first record, then the grid is filled.
    void RefrescarRejilla();
    // Moves the bar to the rows of the first record at or after the time window's start.
    void SincronizarRejilla(double windowStart);
    void BtnFilterClick();
    // A scroll step; returns whether the position changed (the grid is filled again then).
    bool BarraRejillaScroll(ScrollStep step, std::int64_t track = 0);

    // What the printout reads of the page: its captions (with the charts' English ones as
    // fallback), the Duration and group boxes and row 0 of the grid's heads.
    QString caption(std::string_view name) const;
    PrintFlags printFlags() const;
    QString gridHead(int column) const;

    int visibleRows() const { return visibleRows_; }
    const SheetWindowModel& model() const { return *model_; }
    std::int64_t position() const;
    bool transientSelected() const { return transientSelected_; }
    int selectedTransient() const { return selectedTransient_; }

    QToolButton* BtnFilter = nullptr;
    QCheckBox* CheckDuration = nullptr;
    QCheckBox *CheckPhase1 = nullptr, *CheckPhase2 = nullptr, *CheckPhase3 = nullptr;
    QCheckBox *CheckNeutral = nullptr, *CheckTotal = nullptr;
    QCheckBox *CheckMin = nullptr, *CheckAvg = nullptr, *CheckMax = nullptr;
    QTableView* Rejilla = nullptr; // the scrolling columns
    QTableView* RejillaFija = nullptr; // time and caption, fixed when scrolling sideways
    QScrollBar* BarraRejilla = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString line(std::string_view list, int index) const;
    void setColumnShown(int column, bool shown);
    // Widens the shown columns to their header and cells, except those the user narrowed.
    void fitColumns();
    void groupClicked(int group);
    void seriesClicked(int series);
    void RejillaSelectCell(int row, int column);
    void RejillaDblClick();
    void updateVisibleRows();
    void applyBarState();
    void setBoxState(QCheckBox* box, bool checked, bool enabled);

    std::unique_ptr<SheetWindowModel> model_;
    std::unique_ptr<GridState> grid_;
    LogInputs log_;
    std::array<QCheckBox*, 5> groups_ {};
    std::array<QCheckBox*, 3> series_ {};
    int visibleRows_ = 1;
    bool transientSelected_ = false;
    int selectedTransient_ = 0;
    double syncedWindowStart_ = -1;
    bool applyingBar_ = false;
    bool fitting_ = false;
    std::array<bool, ShownColumns> narrowed_ {};
};

} // namespace sheet
