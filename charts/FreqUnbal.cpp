/*
 * Draws one of the page's two charts from a single table whose rows tie a box to its chart, record
 * kind, axis, colour and titles. GraficarFreqUnbal empties the chart, settles which boxes are
 * checked, then walks the rows in order: the cached records of a drawn row become Max/Avg/Min
 * stairs, and its caption goes into the title of its axis. Time scale, vertical scale and
 * interruption marks follow once the series stand. The query functions read the same table, so
 * they agree with what a build draws. The checked states belong to the caller and may come back
 * changed.
 */
#include "charts/FreqUnbal.h"

#include "charts/BuilderFrame.h"
#include "charts/EventMarks.h"
#include "charts/MinAvgMax.h"
#include "charts/VerticalScale.h"
#include "logview/PageTable.h"
#include "logview/PageTabs.h"
#include "model/CacheManager.h"
#include "model/RecordKinds.h"
#include "model/RecordValues.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "texts/TextTable.h"

#include <initializer_list>
#include <iterator>

namespace charts {

namespace {

using platform::ChartAxisId;

constexpr int kFreqUnbalPage = LogPage::FreqUnbal;

// The rule also decides what `name` holds: a key for context.text under Caption and Unbalance, but
// the source text for readerText under Translated. Changing a row's rule therefore means changing
// its name as well.
enum class SeriesName {
    Caption, // the caption of that name
    Translated, // the text in the reader's language
    Unbalance, // "Unbalance" + " " + the caption of that name
};

struct Row {
    int chart;
    int option;
    std::uint8_t kind;
    SeriesName nameRule;
    const char* name;
    ChartAxisId axis;
    // The rows' slots stand three apart, from 15 to 66 without a repeat, which leaves every row
    // its own triple.
    int colorSlot; // colour table entry of the Max colour
    // The axis title: `axisCaption` + `axisSuffix`, replacing what the axis had, or appended
    // after ", " when one of `commaAfter` is checked (an appending row with an empty list never
    // replaces).
    bool appends;
    // An initializer_list does not own its elements. These stay valid because the rows are built
    // in place in a namespace-scope constant; a Row filled at run time would be left pointing to a
    // dead array.
    std::initializer_list<int> commaAfter;
    const char* axisCaption;
    const char* axisSuffix;
};

// A kind of the page is one row here, at the position of its name in FreqUnbal.h's enum; the
// kind's own row (model/KindFacts.cpp) gives it the page's tab and its box (`pageBox`), which
// this row's position reads.
constexpr Row kRows[] = {
    { 0, CheckFrequency, Frecuencia::KindTag, SeriesName::Caption, "CadenaFrequency",
        ChartAxisId::Left, 15, false, {}, "CadenaFrequency", "(Hz)" },
    { 0, CheckFrequency10s, Frecuencia10s::KindTag, SeriesName::Caption, "CadenaFrequency10s",
        ChartAxisId::Left, 18, true, { CheckFrequency }, "CadenaFrequency10s", "(Hz)" },
    { 0, CBHzTol, FrecTol::KindTag, SeriesName::Caption, "CadenaHzTol", ChartAxisId::Left, 57, true,
        { CheckFrequency, CheckFrequency10s }, "CadenaHzTol", "(Hz)" },
    { 0, CBHzMod, FrecMod::KindTag, SeriesName::Caption, "CadenaHzMod", ChartAxisId::Left, 63, true,
        { CheckFrequency, CheckFrequency10s, CBHzTol }, "CadenaHzMod", "(Hz)" },
    { 0, CheckUnbalVn, UnbalanceVn::KindTag, SeriesName::Translated, N_("Unbal Vn(%)"),
        ChartAxisId::Right,
        21, false, {}, "CadenaUnbalance", " (%)" },
    { 0, CheckUnbalVz, UnbalanceVz::KindTag, SeriesName::Translated, N_("Unbal Vz(%)"),
        ChartAxisId::Right,
        24, false, {}, "CadenaUnbalance", " (%)" },
    { 0, CheckUnbalAn, UnbalanceAn::KindTag, SeriesName::Translated, N_("Unbal An(%)"),
        ChartAxisId::Right,
        27, false, {}, "CadenaUnbalance", " (%)" },
    { 0, CheckUnbalAz, UnbalanceAz::KindTag, SeriesName::Translated, N_("Unbal Az(%)"),
        ChartAxisId::Right,
        30, false, {}, "CadenaUnbalance", " (%)" },
    { 0, CBHzTolPerc, FrecTolPerc::KindTag, SeriesName::Caption, "CadenaHzTolPerc",
        ChartAxisId::Right, 60, false, {}, "CadenaHzTolPerc", "" },
    { 0, CBHzModPerc, FrecModPerc::KindTag, SeriesName::Caption, "CadenaHzModPerc",
        ChartAxisId::Right, 66, true, { CBHzTolPerc }, "CadenaHzModPerc", "" },
    { 1, CheckSequenceVpos, SequenceVpos::KindTag, SeriesName::Unbalance, "CadenaVpos",
        ChartAxisId::Right, 33, false, {}, "CadenaUnbalance", " (V)" },
    { 1, CheckSequenceVneg, SequenceVneg::KindTag, SeriesName::Unbalance, "CadenaVneg",
        ChartAxisId::Right, 36, false, {}, "CadenaUnbalance", " (V)" },
    { 1, CheckSequenceVzero, SequenceVzero::KindTag, SeriesName::Unbalance, "CadenaVzero",
        ChartAxisId::Right, 39, false, {}, "CadenaUnbalance", " (V)" },
    { 1, CBVImbal, VoltImbal::KindTag, SeriesName::Caption, "CadenaVImb", ChartAxisId::Right, 51,
        false, {}, "CadenaVImb", " (V)" },
    { 1, CheckSequenceApos, SequenceApos::KindTag, SeriesName::Unbalance, "CadenaApos",
        ChartAxisId::Left, 42, false, {}, "CadenaUnbalance", " (A)" },
    { 1, CheckSequenceAneg, SequenceAneg::KindTag, SeriesName::Unbalance, "CadenaAneg",
        ChartAxisId::Left, 45, false, {}, "CadenaUnbalance", " (A)" },
    { 1, CheckSequenceAzero, SequenceAzero::KindTag, SeriesName::Unbalance, "CadenaAzero",
        ChartAxisId::Left, 48, false, {}, "CadenaUnbalance", " (A)" },
    { 1, CBAImbal, AmpImbal::KindTag, SeriesName::Caption, "CadenaAImb", ChartAxisId::Left, 54,
        false, {}, "CadenaAImb", " (A)" },
};

// Compares sizes only; a row in the wrong place passes here and is caught by the next assertion.
static_assert(std::size(kRows) == FreqUnbalOptionCount,
    "each name of FreqUnbalOption needs its row in kRows, and each row its name (the box itself "
    "is the `pageBox` of the kind's row in model/KindFacts.cpp)");
static_assert(
    [] {
        // Position 4, for example, must carry CheckUnbalVn, the fifth name of the enum. With the
        // size check above, this proves that every box has exactly one row.
        for (std::size_t i = 0; i < std::size(kRows); ++i)
            if (kRows[i].option != int(i))
                return false;
        return true;
    }(),
    "kRows stands in the order of FreqUnbalOption: a row's position is its box");

// Each kind charted as one value set per record: the one its layout keeps at slot 0, channel 0,
// order 0 (a system-wide value whatever the place).
constexpr ValuePlace kSystemPlace { 0, 0, 0 };

// The window's records of `tag` in the cache's copies, led by the record before the window,
// each read by its layout's way to values.
StairColumns columnsOfKind(CacheManager& cache, std::uint8_t tag, double start)
{
    // The tag is known only at run time, the record type at compile time: the lambda is
    // instantiated for the types withRecordType may choose, so its body has to compile for all of
    // them.
    return withRecordType(tag, [&]<class T>() {
        using Class = typename DescriptionOf<T>::Class;
        // A stair holds its value until the next record, so the record before the window supplies
        // the level at the left edge.
        return valueColumnsOf(
            cache.Get<Class>(tag, CacheManager::Lead::RecordBefore), kSystemPlace, start);
    });
}

// False for an empty list. The boxes index the array unchecked, so they must be valid options.
bool anyOf(const FreqUnbalOptions& options, std::initializer_list<int> boxes)
{
    for (int b : boxes)
        if (options[std::size_t(b)])
            return true;
    return false;
}

QString seriesTitle(const BuilderContext& context, const Row& row)
{
    switch (row.nameRule) {
    case SeriesName::Caption:
        return context.text(row.name);
    case SeriesName::Translated:
        return readerText(row.name);
    case SeriesName::Unbalance:
        // Leaves the switch for the joined title below. Without a default label, a compiler can
        // warn about a rule that is added but not handled here.
        break;
    }
    return context.text("CadenaUnbalance") + QLatin1Char(' ') + context.text(row.name);
}

// Interruption marks by the axes of the checked rows: both axes mode 0, one axis its own mode;
// with none checked, chart 0 has no marks and chart 1 those of its left axis.
std::optional<InterruptionMode> markMode(const FreqUnbalOptions& o, int chart)
{
    bool left = false;
    bool right = false;
    // The conditional yields the flag itself, not its value, so the assignment sets either `left`
    // or `right`.
    for (const Row& row : kRows)
        if (row.chart == chart && o[std::size_t(row.option)])
            (row.axis == ChartAxisId::Left ? left : right) = true;
    // On chart 0, CheckFrequency (left) with CheckUnbalVn (right) ends here, while CheckUnbalVn
    // alone is answered by the next test.
    if (left && right)
        return InterruptionMode::LeftAxis;
    if (right)
        return InterruptionMode::RightToLeft;
    if (left || chart != 0)
        return InterruptionMode::LeftToRight;
    return std::nullopt;
}

} // namespace

std::uint8_t freqUnbalKindOf(int option)
{
    // Searches by option instead of indexing, so an option outside the enum gives 0 and does not
    // read past the table.
    for (const Row& row : kRows)
        if (row.option == option)
            return row.kind;
    return 0;
}

// Answers for the options as given. A build first runs chooseFreqUnbalDefault, which may change
// them, so that has to run before this when the answer must match the build.
bool freqUnbalChartShows(const FreqUnbalOptions& options, const BuilderContext& context, int chart)
{
    for (const Row& row : kRows)
        if (row.chart == chart && options[std::size_t(row.option)] && context.holdsKind(row.kind))
            return true;
    return false;
}

// Depends on the record counts alone, so toggling boxes does not change the answer.
bool freqUnbalChartHolds(int chart, const RecordCountArray& counts)
{
    for (const Row& row : kRows)
        if (row.chart == chart && KindCounted(counts, row.kind))
            return true;
    return false;
}

void chooseFreqUnbalDefault(FreqUnbalOptions& options, const BuilderContext& context)
{
    // The only boxes this function changes, each with the kind whose presence decides it.
    const std::pair<int, std::uint8_t> mains[] = { { CheckFrequency, 70 }, { CheckUnbalVn, 85 },
        { CheckSequenceVpos, 89 }, { CheckSequenceApos, 121 } };
    // Runs before the search for a checked box, so that these boxes do not hold off the default
    // when they have nothing to draw. CheckFrequency is passed over and keeps its state.
    for (const auto& [option, kind] : mains)
        if (option != CheckFrequency && !context.holdsKind(kind))
            options[std::size_t(option)] = false;
    // One checked box of any sort is enough to leave the choice alone: with only CBHzMod checked,
    // nothing is added.
    for (bool checked : options)
        if (checked)
            return;
    // Several boxes can come on at once, on both charts: a log holding kinds 70 and 89 but not 85
    // or 121 gets CheckFrequency and CheckSequenceVpos. If it holds none of the four, all boxes
    // stay off.
    for (const auto& [option, kind] : mains)
        options[std::size_t(option)] = context.holdsKind(kind);
}

void GraficarFreqUnbal(platform::Chart& chart, const BuilderContext& context,
    FreqUnbalOptions& options, int index, double start, double end)
{
    startBuild(chart, true, context.legendVisible);
    // Must precede the row loop, which reads the settled options. It runs for an invalid index
    // too, so the caller gets the same choice back.
    chooseFreqUnbalDefault(options, context);
    showVerticalAxes(chart);
    chart.bottomAxis().setDateTimeFormat(QStringLiteral("dd/mm/yyy hh:nn:ss"));
    if ((index != 0 && index != 1) || !context.panel)
        return;

    platform::ChartAxis& left = chart.leftAxis();
    platform::ChartAxis& right = chart.rightAxis();
    // An axis starts without labels, and a row that is drawn on it turns them on again. An axis no
    // row uses stays bare.
    for (platform::ChartAxis* axis : { &left, &right })
        axis->setLabelsVisible(false);
    QString leftTitle = QStringLiteral(" ");
    QString rightTitle = QStringLiteral(" ");

    // Table order shapes the titles: a replacing row discards what earlier rows gave its axis, an
    // appending row extends it.
    for (const Row& row : kRows) {
        if (row.chart != index || !options[std::size_t(row.option)] || !context.holdsKind(row.kind))
            continue;
        // Without a cache, or with no values in it, the row still sets its axis title and labels
        // but adds no series.
        if (context.cache) {
            StairColumns values = columnsOfKind(*context.cache, row.kind, start);
            if (!values.empty()) {
                const auto colors = context.colorTriple(kFreqUnbalPage, row.colorSlot);
                AnyadirSeriesMaxMedMin(chart, context, colors.data(), std::move(values), row.axis,
                    seriesTitle(context, row), flagsPageOfUnbalanceKind(row.kind));
            }
        }
        // A reference, so the changes below reach the axis's own title. With CheckFrequency and
        // CheckFrequency10s both drawn, the left title becomes the first caption and "(Hz)", then
        // ", ", then the second caption and "(Hz)".
        QString& title = row.axis == ChartAxisId::Left ? leftTitle : rightTitle;
        const QString text = context.text(row.axisCaption) + QString::fromUtf8(row.axisSuffix);
        if (!row.appends)
            title = text;
        else
            title += (anyOf(options, row.commaAfter) ? QStringLiteral(", ") : QString()) + text;
        chart.axis(row.axis).setLabelsVisible(true);
    }
    // Set after the loop because several rows may contribute to one title.
    left.setTitle(leftTitle);
    right.setTitle(rightTitle);

    AjustarEjeTiempo(chart, context, start, end);
    applyVerticalScale(chart, *context.panel, index);
    // No mode means no marks, which happens on chart 0 with none of its boxes checked.
    if (const auto mode = markMode(options, index))
        marcarInterrupcionesCanal(chart, context, 0, *mode);
}

} // namespace charts
