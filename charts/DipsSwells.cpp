/*
 * Plots dips, swells and interruptions over the ITIC and CBEMA curves and counts them in two
 * grids. PrepararDipsSwells sets up what stays, including the row and column counts that later
 * cell writes need, so it has to run before GraficarDipsSwells. That function replaces the three
 * event series, lets collect fill them along with zeroed count tables, and writes the tables below
 * the headings. In collect an event passes the channel filter, then becomes a point that is
 * classed by depth and duration, or a count by duration alone.
 */
#include "charts/DipsSwells.h"

#include "charts/BuilderFrame.h"
#include "charts/DipSwellTable.h"
#include "charts/EventMarks.h"
#include "logview/PageTable.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/KindFacts.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "texts/TextTable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace charts {

namespace {

using platform::ChartAxisId;
using platform::SeriesKind;

constexpr double kLeftMaximum = 350; // % of nominal
// The event series' titles, shown in the legend in the reader's language; the same texts find
// the series again.
const char* const kDipsTitle = N_("Dips");
const char* const kSwellsTitle = N_("Swells");
const char* const kInterruptionsTitle = N_("Intr");
// The row of the events whose extreme voltage is not known, below the classes by voltage.
const char* const kUnknownVoltage = N_("u not known");

// One width for the voltage column, then one per duration column: eight entries for seven dip
// classes. headGrid takes the grid's column count from this length.
constexpr int kDipGridWidths[] = { 120, 40, 85, 85, 90, 95, 100, 55 };
constexpr int kSwellGridWidths[] = { 110, 40, 85, 90, 100, 55 };
constexpr const char* kDipDurations[kDipColumns] = { nullptr, "Cadena10t200", "Cadena200t500",
    "Cadena500t1000", "Cadena1000t5000", "Cadena5000t60000", nullptr };
// The position here is the row index in TablaDips: entry r heads grid row r + 2, where the counts
// of table row r are written. Both orders have to change together.
constexpr const char* kDipDepths[kDipRows] = { "Cadena90u80", "Cadena80u70", "Cadena70u40",
    "Cadena40u5", "Cadena5u" };
constexpr const char* kSwellDurations[kSwellColumns] = { nullptr, "Cadena10t500", "Cadena500t5000",
    "Cadena5000t60000", nullptr };
constexpr const char* kSwellHeights[kSwellRows] = { "Cadenau120", "Cadena120u110" };

// The events of one kind between the index entries of start and end, read from the record
// list's index so that other kinds are never fetched.
template<class T>
std::vector<const T*> RecogerEventos(
    const qz::vector& records, std::uint8_t tag, double start, double end)
{
    // An empty list is ruled out before its first and last times are asked for.
    std::vector<const T*> out;
    if (records.IsEmpty() || start > records.LastTime() || end < records.FirstTime())
        return out;
    const int last = records.LastIndexUntil(end);
    // The entry at last is included. The cast rests on the tag alone, so T has to be the type
    // stored under that tag.
    for (int i = records.FirstIndexFrom(start); i <= last; ++i)
        if (records.Item(std::uint32_t(i)).kindTag == tag)
            out.push_back(static_cast<const T*>(records.Get(std::uint32_t(i))));
    return out;
}

void addCurve(platform::Chart& chart, std::span<const CurvePoint> points, const QString& title,
    Qt::GlobalColor color, int width, ChartAxisId horizontal, bool inLegend)
{
    platform::ChartSeries& s = chart.addSeries(SeriesKind::Line);
    s.setTitle(title);
    s.setColor(color);
    s.setLineWidth(width);
    s.setShowInLegend(inLegend);
    s.setHorizontalAxis(horizontal);
    s.setVerticalAxis(ChartAxisId::Left);
    std::vector<double> x, y;
    for (const CurvePoint& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    s.setData(std::move(x), std::move(y));
}

// Adds an empty series that collect fills through the returned reference. It uses the top axis
// because the events' x values are in µs.
platform::ChartSeries& addEvents(platform::Chart& chart, const QString& title, QColor color,
    platform::PointerStyle pointer, bool active)
{
    platform::ChartSeries& s = chart.addSeries(SeriesKind::Points);
    s.setTitle(title);
    s.setColor(color);
    s.setPointer(pointer);
    s.setActive(active);
    s.setMarksVisible(false);
    s.setHorizontalAxis(ChartAxisId::Top);
    s.setVerticalAxis(ChartAxisId::Left);
    return s;
}

// Takes the column before the row, the reverse of QTableWidget's own item and setItem.
void setCell(QTableWidget& grid, int column, int row, const QString& text)
{
    auto* item = grid.item(row, column);
    // The first write creates the item and setItem gives the grid its ownership; later writes only
    // change the text. With ItemIsEnabled alone the cell can be neither edited nor selected.
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid.setItem(row, column, item);
    }
    item->setText(text);
}

// Column widths, the corner and duration titles, the duration headings of row 1 (the open
// first and last classes have fixed texts) and the voltage headings of column 0.
void headGrid(QTableWidget& grid, const BuilderContext& context, std::span<const int> widths,
    const char* voltageTitle, int durationTitleColumn, std::span<const char* const> durations,
    std::span<const char* const> voltages)
{
    grid.setColumnCount(int(widths.size()));
    // Two heading rows precede the classes, so five dip depths give seven rows.
    grid.setRowCount(int(voltages.size()) + 2);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    setCell(grid, 0, 0, context.text(voltageTitle));
    setCell(grid, durationTitleColumn, 0, context.text("CadenaDuration"));
    for (std::size_t c = 0; c < durations.size(); ++c)
        setCell(grid, int(c) + 1, 1,
            durations[c] ? context.text(durations[c])
                         : QString::fromLatin1(c == 0 ? "t < 10" : "60000 < t"));
    for (std::size_t r = 0; r < voltages.size(); ++r)
        setCell(grid, 0, int(r) + 2, context.text(voltages[r]));
    // A longer translation widens its column instead of being cut.
    constexpr int kCellMargins = 10;
    const QFontMetrics metrics = grid.fontMetrics();
    int total = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // The given width is a minimum: a heading 90 pixels wide turns a column of 85 into one of
        // 100, margins included.
        int width = widths[std::size_t(c)];
        for (int r = 0; r < grid.rowCount(); ++r)
            if (const QTableWidgetItem* item = grid.item(r, c))
                width = std::max(width, metrics.horizontalAdvance(item->text()) + kCellMargins);
        grid.setColumnWidth(c, width);
        total += width;
    }
    // Adds one pixel per column to the sum: the dip widths total 670 and give 678 when no heading
    // needs more.
    grid.setFixedWidth(total + grid.columnCount());
}

// Counts by duration column of the events no voltage class takes for want of a known voltage.
struct UnknownCounts {
    std::array<int, kDipColumns> dips {};
    std::array<int, kSwellColumns> swells {};
};

// The row of events without a known voltage follows the classes only while there are such
// events, so that every event counted in the span stands in the grid.
void writeUnknownRow(QTableWidget& grid, int row, std::span<const int> counts)
{
    // The row passed in is the first one after the classes. Cutting the grid to that count also
    // removes the row an earlier span may have left, together with its items.
    if (std::all_of(counts.begin(), counts.end(), [](int n) { return n == 0; })) {
        grid.setRowCount(row);
        return;
    }
    grid.setRowCount(row + 1);
    setCell(grid, 0, row, readerText(kUnknownVoltage));
    for (std::size_t c = 0; c < counts.size(); ++c)
        setCell(grid, int(c) + 1, row, QString::number(counts[c]));
}

// The points and counts of the events of channels whose events are counted. An event without
// a percentage of nominal has no point; it is counted by its duration alone.
void collect(const BuilderContext& context, platform::ChartSeries& dipSeries,
    platform::ChartSeries& swellSeries, platform::ChartSeries& cutSeries, TablaDips& dipCounts,
    TablaSwells& swellCounts, UnknownCounts& unknown, double start, double end)
{
    const Configuration& config = *context.config;
    // The range test comes first, so a channel outside 0 to 7 is rejected before it can index
    // eventChannels.
    const auto counted = [&context, &config](int input) {
        const int channel = ChannelOfInput(config.instrumentType, input);
        return channel >= 0 && channel < 8 && context.eventChannels[std::size_t(channel)];
    };

    // Serves dips and swells alike: swell records are read through Dip too, and only the callbacks
    // differ. An event that passes the channel filter reaches exactly one of the two callbacks.
    const auto plot = [&](EventMark mark, platform::ChartSeries& series, auto classify,
                          auto countUnknown) {
        for (std::uint8_t tag : KindsMarked(mark))
            for (const Dip* d : RecogerEventos<Dip>(*context.records, tag, start, end)) {
                if (!counted(d->channel))
                    continue;
                const DurationParts length = splitDuration(d->duration);
                const auto extreme = KnownExtreme(*d);
                // An unknown extreme and a percentage that cannot be formed, as with a nominal
                // voltage of 0, both end as an empty optional and are handled alike below.
                const auto percent =
                    extreme ? percentOfNominal(*extreme, config.PT, config.VNom) : std::nullopt;
                if (!percent) {
                    countUnknown(length.totalMilliseconds);
                    continue;
                }
                // Milliseconds become µs for the top axis: 20 ms gives 20,000, which at 50 Hz
                // lines up with 1 cycle on the bottom axis.
                series.addPoint(1000.0 * double(length.totalMilliseconds), *percent);
                classify(length.totalMilliseconds, *percent);
            }
    };
    plot(
        EventMark::Dip, dipSeries,
        [&dipCounts](long long ms, double percent) { ClasificarDip(dipCounts, ms, percent); },
        [&unknown](long long ms) { ++unknown.dips[std::size_t(dipColumn(ms))]; });
    plot(
        EventMark::Swell, swellSeries,
        [&swellCounts](long long ms, double percent) { ClasificarSwell(swellCounts, ms, percent); },
        [&unknown](long long ms) { ++unknown.swells[std::size_t(swellColumn(ms))]; });
    // Interruptions need no voltage: they are drawn at 0 % and counted in the dip table. One of
    // 300 ms falls in duration column 2 and the last depth row, table cell 4 × 7 + 2 = 30, shown
    // in grid column 3, row 6.
    for (std::uint8_t tag : KindsMarked(EventMark::Interruption))
        for (const Interrupcion* i :
            RecogerEventos<Interrupcion>(*context.records, tag, start, end)) {
            if (!counted(i->channel))
                continue;
            const DurationParts length = splitDuration(i->duration);
            cutSeries.addPoint(1000.0 * double(length.totalMilliseconds), 0);
            ClasificarDip(dipCounts, length.totalMilliseconds, 0);
        }
}

} // namespace

void PrepararDipsSwells(const DipsSwellsForm& form, const BuilderContext& context)
{
    platform::Chart& chart = form.chart;
    // Takes the event series away too, so only the curves show until GraficarDipsSwells runs.
    chart.clearSeries();
    const QString itic = QStringLiteral("ITIC");
    const QString cbema = QStringLiteral("CBEMA");
    // Each curve is two lines under one title, and only the upper one enters the legend, which
    // would otherwise list the name twice. The axis follows the unit of the points: µs on top,
    // cycles at the bottom.
    addCurve(chart, iticUpper(), itic, Qt::red, 2, ChartAxisId::Top, true);
    addCurve(chart, iticLower(), itic, Qt::red, 2, ChartAxisId::Top, false);
    addCurve(chart, cbemaUpper(), cbema, Qt::blue, 1, ChartAxisId::Bottom, true);
    addCurve(chart, cbemaLower(), cbema, Qt::blue, 1, ChartAxisId::Bottom, false);

    const double nominal = context.config ? context.config->VNom : 0.0;
    platform::ChartAxis& left = chart.leftAxis();
    left.setTitle(context.text("CadenaPercentNominalV"));
    left.setMinMax(0, kLeftMaximum);
    left.setIncrement(25);
    left.setVisible(true);
    platform::ChartAxis& right = chart.rightAxis();
    right.setTitle(context.text("CadenaNominalV"));
    // The left axis' range in volts, so both sides agree at every height: a nominal of 230 gives a
    // maximum of 805, and 230 stands level with 100 %.
    right.setMinMax(0, nominal * kLeftMaximum * 0.01);
    right.setVisible(true);
    right.setLabelsVisible(true);
    chart.legend().setVisible(false);

    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setTitle(context.text("CadenaCycles"));
    bottom.setLogarithmic(true);
    bottom.setMinMax(0.001, 1000);
    bottom.setVisible(true);
    platform::ChartAxis& top = chart.topAxis();
    top.setTitle(context.text("CadenaTimeUsec"));
    top.setLogarithmic(true);
    // Both logarithmic axes have to cover the same stretch of time, or the ITIC curve and the
    // events would shift against CBEMA. Without a configuration the 0 passed here selects the 50
    // Hz range.
    const MicrosecondRange range = topAxisRange(context.config ? context.config->FNom : 0.0);
    top.setMinMax(range.minimum, range.maximum);
    top.setVisible(true);
    top.setLabelsVisible(true);

    // The duration title goes into the middle duration column: 4 of 1 to 7 here, 3 of 1 to 5 for
    // the swells.
    headGrid(
        form.dips, context, kDipGridWidths, "CadenaResidualVoltage", 4, kDipDurations, kDipDepths);
    headGrid(form.swells, context, kSwellGridWidths, "CadenaSwellVoltage", 3, kSwellDurations,
        kSwellHeights);
}

void GraficarDipsSwells(const DipsSwellsForm& form, const BuilderContext& context, double start,
    double end, bool legend)
{
    platform::Chart& chart = form.chart;
    TablaDips dipCounts {};
    TablaSwells swellCounts {};
    UnknownCounts unknown;
    for (const char* title : { kDipsTitle, kSwellsTitle, kInterruptionsTitle })
        chart.removeSeriesTitled(readerText(title));

    // The switch is the events setting of the VoltsAmps page. When it is off the series are still
    // filled, only inactive, so the counts do not depend on it.
    const bool shown = context.pageSeries[LogPage::VoltsAmps].events;
    // This reference is kept while two more series are added, so addSeries must not move existing
    // ones.
    platform::ChartSeries& dipSeries = addEvents(chart, readerText(kDipsTitle),
        platform::colorFromBgr(0x008000), platform::PointerStyle::DownTriangle, shown);
    platform::ChartSeries& swellSeries = addEvents(
        chart, readerText(kSwellsTitle), Qt::red, platform::PointerStyle::Triangle, shown);
    platform::ChartSeries& cutSeries = addEvents(chart, readerText(kInterruptionsTitle), Qt::yellow,
        platform::PointerStyle::DownTriangle, shown);
    chart.legend().setVisible(legend);
    if (context.records && context.config)
        collect(context, dipSeries, swellSeries, cutSeries, dipCounts, swellCounts, unknown, start,
            end);

    // Every class cell is written, zeros included, so no count of an earlier span remains, even
    // when there are no records.
    for (int r = 0; r < kDipRows; ++r)
        for (int c = 0; c < kDipColumns; ++c)
            setCell(form.dips, c + 1, r + 2,
                QString::number(dipCounts[std::size_t(r * kDipColumns + c)]));
    for (int r = 0; r < kSwellRows; ++r)
        for (int c = 0; c < kSwellColumns; ++c)
            setCell(form.swells, c + 1, r + 2,
                QString::number(swellCounts[std::size_t(r * kSwellColumns + c)]));
    writeUnknownRow(form.dips, kDipRows + 2, unknown.dips);
    writeUnknownRow(form.swells, kSwellRows + 2, unknown.swells);
}

} // namespace charts
