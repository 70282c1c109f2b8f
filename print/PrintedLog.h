#pragma once
// What printouts read of a log window, read-only: captions, time range, records, charts of
// the page panels and the texts of the Summary, Statistics and Dips and Swells grids. The
// log window's adapter implements it; tests fake it.
#include <QString>

#include <optional>

namespace platform {
class Chart;
}
namespace qz {
class vector;
}

namespace print {

// The grids a printout copies, column 0 the label and column 1 the value where they pair.
enum class PrintedGrid {
    InstInfo,
    SoftwareInfo,
    MeasSummary,
    RecSummary,
    EventsSummary,
    Statistics,
    Maxs,
    Mins,
    Dips,
    Swells,
};

// Captions and edit texts of the Summary and Statistics pages.
enum class PrintedText {
    GBInstInfo,
    GBSoftwareInfo,
    GBGeneralInfo,
    GBMeasSummary,
    GBRecSummary,
    GBEventsSummary,
    LabelRecLoc,
    EditRecLoc,
    LabelClient,
    EditClient,
    LabelNotes,
    MemoNotes, // lines separated by '\n'
    LabelTablaMaxs,
    LabelTablaMins,
};

class PrintedLog {
public:
    virtual ~PrintedLog() = default;

    // The window caption; printouts show only its file name part.
    virtual QString caption() const = 0;
    // The tab caption of a page (LogPage index).
    virtual QString pageCaption(int page) const = 0;
    // The time range of the window (not the zoomed time window), day-based date-times.
    virtual double rangeStart() const = 0;
    virtual double rangeEnd() const = 0;
    // The one-character instrument code of the log's configuration ('1', '3', 'F', '4', '5').
    virtual char instrumentType() const = 0;
    virtual const qz::vector& records() const = 0;

    // Chart `index` of a page's panel, or the one chart of the Statistics, Dips and Swells and
    // Rapid Voltage Changes pages at index 0; null when not created.
    virtual platform::Chart* chart(int page, int index) const = 0;
    // The panel's chart-shown flag.
    virtual bool chartShown(int page, int index) const = 0;

    // Empty beyond the grid's rows or columns.
    virtual QString cell(PrintedGrid grid, int row, int column) const = 0;
    // The rows a grid has on screen; none where the page prints a fixed number of rows.
    virtual std::optional<int> gridRows(PrintedGrid) const { return std::nullopt; }
    virtual QString text(PrintedText name) const = 0;
};

} // namespace print
