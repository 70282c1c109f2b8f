// Every kind of the kind table through the views of a log window, as the file walk takes it
// through the files: a log of each kind, its values of full precision, is counted where the
// views read its count, shows a page, exports every box its row offers with the field each
// header names, shows in the spreadsheet and its printout the field each column names, shows
// for every statistics choice the figures of the chosen field, is drawn in its pages' series with
// the field each names, and an event is drawn on the Dips and Swells page and marked on the
// voltage chart. A failure names the kind and the view.
#include "charts/GraficosPanel.h"
#include "export/core/ExportColumns.h"
#include "export/core/ExportSurvey.h"
#include "export/core/ExportText.h"
#include "logview/PageTable.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/ExportView.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/SpreadsheetPrintLog.h"
#include "logwindow/SummarySheet.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/FreqUnbalPage.h"
#include "logwindow/pages/StatisticsPage.h"
#include "model/KindFacts.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"
#include "sheet/SheetWindowModel.h"
#include "sheet/SpreadsheetPage.h"
#include "sheet/core/SheetPrintout.h"
#include "stats/StatsPage.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/sheet/core/PrintTestLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double kT0 = 45000.25;
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecondDays = 1.0 / 86400;
constexpr float kNominal = 230.0f; // volts

std::string nameOf(std::uint8_t tag)
{
    return std::string(RecordClassName(tag));
}

// Where a value was put: the record (by its time), the field and the channel or slot and
// harmonic order it stands at.
struct HeldValue {
    float value;
    double time;
    const char* field; // "min", "avg", "max", "value" or "phase"
    int place = -1;
    int order = -1;
};

// Values of full precision, each of its own: in the first record of a kind a third decimal that
// no rounding to two decimals or whole units keeps, in later ones every third value past a
// 32-bit integer besides.
class HeldValues {
public:
    // Without values past a 32-bit integer: a view that shows a log's values with one prefix
    // shows small ones beside them as nothing.
    // `offset` (below 10) sets the values of one log's kinds apart.
    explicit HeldValues(bool large = true, float offset = 0) : large_(large), offset_(offset) { }

    float next(double time, const char* field, int place = -1, int order = -1)
    {
        if (held_.empty())
            firstTime_ = time;
        const int k = count_++;
        const bool large = large_ && time > firstTime_ && k % 3 == 2;
        return hold(large ? float(k + 3) * 1e9f : float(k + 1) * 10.0f + offset_ + 0.375f, time,
            field, place, order);
    }
    float hold(float value, double time, const char* field, int place = -1, int order = -1)
    {
        held_.push_back({ value, time, field, place, order });
        return value;
    }
    // The value a cell's text writes, as three decimals (or the general form) write it.
    const HeldValue* find(double written, double tolerance = 0.0006) const
    {
        for (const HeldValue& h : held_)
            if (std::fabs(written - double(h.value)) <=
                tolerance + std::fabs(double(h.value)) * 1e-12)
                return &h;
        return nullptr;
    }
    bool holds(double written) const { return find(written) != nullptr; }
    bool any() const { return !held_.empty(); }
    const std::vector<HeldValue>& all() const { return held_; }
    int count() const { return int(held_.size()); }

private:
    bool large_;
    float offset_;
    int count_ = 0;
    double firstTime_ = 0;
    std::vector<HeldValue> held_;
};

// How the event views draw the kind's records, by its row.
EventMark markOf(std::uint8_t tag)
{
    return FactsOf(tag).eventMark;
}

// The channels a record of the kind holds: all eight, but the output currents, which the log
// file marks with the three voltage channels they follow besides their own three.
unsigned char maskOf(std::uint8_t tag)
{
    return FactsOf(tag).statsValue == StatsValue::OutSideCurrent ? 0x77 : 0xFF;
}

// A record of the kind as an instrument writes it: every channel present, its values taken
// from `values`; an event on the first voltage channel.
RecordPtr Made(std::uint8_t tag, double time, HeldValues& values)
{
    RecordPtr record = MakeRecord(tag);
    record->time = time;
    switch (LayoutOf(tag)) {
    case RecordLayout::Medida: {
        auto& m = static_cast<Medida&>(*record);
        m.channelMask = maskOf(tag);
        m.channelCount = std::popcount(unsigned(m.channelMask));
        m.sizeArrays(m.channelCount);
        for (int s = 0; s < m.channelCount; ++s) {
            m.minValues[std::size_t(s)] = values.next(time, "min", s);
            m.avgValues[std::size_t(s)] = values.next(time, "avg", s);
            m.maxValues[std::size_t(s)] = values.next(time, "max", s);
        }
        break;
    }
    case RecordLayout::UnbalanceVn: {
        auto& u = static_cast<UnbalanceVn&>(*record);
        u.channelMask = 0x0F;
        u.minValue = values.next(time, "min");
        u.avgValue = values.next(time, "avg");
        u.maxValue = values.next(time, "max");
        break;
    }
    case RecordLayout::Pst: {
        auto& p = static_cast<Pst&>(*record);
        p.channelMask = 0xFF;
        p.values.resize(8);
        p.statusFlags.resize(8);
        for (std::uint32_t s = 0; s < 8; ++s)
            p.values[s] = values.next(time, "value", int(s));
        break;
    }
    case RecordLayout::Espectro: {
        auto& e = static_cast<Espectro&>(*record);
        e.channelMask = 0xFF;
        for (std::size_t c = 0; c < e.spectra.size(); ++c) {
            auto& spectrum = e.spectra[c];
            spectrum.resize(spectrum.capacity());
            for (std::uint32_t order = 0; order < spectrum.size(); ++order)
                spectrum[order] = values.next(time, "value", int(c), int(order));
        }
        break;
    }
    case RecordLayout::VHarm: {
        auto& h = static_cast<VHarm&>(*record);
        h.channelMask = 0xFF;
        h.statusFlags.resize(4);
        for (std::size_t c = 0; c < h.orders.size(); ++c) {
            auto& orders = h.orders[c];
            orders.resize(orders.capacity());
            for (std::uint32_t order = 0; order < orders.size(); ++order) {
                ArmMaxMedMin& a = orders[order];
                for (auto [v, field] : { std::pair { &a.minimum, "min" },
                         std::pair { &a.average, "avg" }, std::pair { &a.maximum, "max" } }) {
                    v->magnitude = values.next(time, field, int(c), int(order));
                    v->phase = values.next(time,
                        field == std::string_view("avg") ? "phase" : "other phase", int(c),
                        int(order));
                }
            }
        }
        break;
    }
    case RecordLayout::Dip: {
        auto& d = static_cast<Dip&>(*record);
        d.channel = 0;
        d.channelMask = 0x01;
        d.duration = 0.5 * kSecondDays;
        // A depth or height the Dips and Swells page classifies: a fraction of the nominal.
        d.extremeValue = values.hold((markOf(tag) == EventMark::Swell ? 1.15f : 0.55f) * kNominal +
                0.375f + float(values.count()),
            time, "value");
        break;
    }
    case RecordLayout::Interrupcion: {
        auto& i = static_cast<Interrupcion&>(*record);
        i.channel = 0;
        i.channelMask = 0x01;
        i.duration = 2 * kSecondDays;
        break;
    }
    case RecordLayout::VRT: {
        auto& v = static_cast<VRT&>(*record);
        v.channel = 0;
        v.channelMask = 0x01;
        v.value = values.next(time, "value");
        break;
    }
    case RecordLayout::Transitorio:
        record->channelMask = 0x01;
        break;
    case RecordLayout::Base:
    case RecordLayout::PerfilRMS:
    case RecordLayout::MapaDeBits:
    case RecordLayout::InrushCurrent:
    case RecordLayout::Info:
    case RecordLayout::EventoVelka:
    case RecordLayout::None:
    case RecordLayout::Count:
        break;
    }
    return record;
}

constexpr int kRecordsPerKind = 2;

// Kinds an instrument writes only beside another, whose records show their pages and choose the
// channels of their charts: the further power quantities beside the active power, tolerances,
// modulations and imbalances beside the frequency, a K-factor and spectra beside the harmonics,
// DC values beside the 200 ms values, a THD beside the harmonics, the input and output values
// of voltage and current beside each other.
struct Beside {
    std::uint8_t kind;
    std::uint8_t with;
};
constexpr Beside kWrittenBeside[] = { { WFund::KindTag, PActiva::KindTag },
    { WFundClassic::KindTag, PActiva::KindTag }, { WFundIEEE::KindTag, PActiva::KindTag },
    { VAPos::KindTag, PActiva::KindTag }, { VAFundClassic::KindTag, PActiva::KindTag },
    { VARFund::KindTag, PActiva::KindTag }, { PF_Classic::KindTag, PActiva::KindTag },
    { DPF_Classic::KindTag, PActiva::KindTag }, { CosPhi_Classic::KindTag, PActiva::KindTag },
    { HarmPollution::KindTag, PActiva::KindTag }, { VAFullClassic::KindTag, PActiva::KindTag },
    { DPotencia::KindTag, PActiva::KindTag }, { PF_Pos::KindTag, PActiva::KindTag },
    { VAFullIEEE::KindTag, PActiva::KindTag }, { VAFundIEEE::KindTag, PActiva::KindTag },
    { VARFundIEEE::KindTag, PActiva::KindTag }, { PF_IEEE::KindTag, PActiva::KindTag },
    { DPF_IEEE::KindTag, PActiva::KindTag }, { CosPhi_IEEE::KindTag, PActiva::KindTag },
    { Win::KindTag, PActiva::KindTag }, { Wout::KindTag, PActiva::KindTag },
    { VoltImbal::KindTag, Frecuencia::KindTag }, { AmpImbal::KindTag, Frecuencia::KindTag },
    { FrecTol::KindTag, Frecuencia::KindTag }, { FrecTolPerc::KindTag, Frecuencia::KindTag },
    { FrecMod::KindTag, Frecuencia::KindTag }, { FrecModPerc::KindTag, Frecuencia::KindTag },
    { KFactorW::KindTag, WHarm::KindTag }, { EspectroW::KindTag, WHarm::KindTag },
    { InterEspectro::KindTag, Espectro::KindTag }, { MedidaDC::KindTag, Medida::KindTag },
    { THD::KindTag, VHarm::KindTag }, { Vin::KindTag, Vout::KindTag },
    { Vin::KindTag, Ain::KindTag }, { Vin::KindTag, Aout::KindTag },
    { Vout::KindTag, Vin::KindTag }, { Vout::KindTag, Ain::KindTag },
    { Vout::KindTag, Aout::KindTag }, { Ain::KindTag, Vin::KindTag },
    { Ain::KindTag, Vout::KindTag }, { Ain::KindTag, Aout::KindTag },
    { Aout::KindTag, Vin::KindTag }, { Aout::KindTag, Vout::KindTag },
    { Aout::KindTag, Ain::KindTag } };

// The kinds a log holds beside the kind's records: the voltages an event is marked over.
std::vector<std::uint8_t> companionsOf(std::uint8_t tag)
{
    std::vector<std::uint8_t> with;
    for (const Beside& b : kWrittenBeside)
        if (b.kind == tag)
            with.push_back(b.with);
    if (with.empty() && (FactsOf(tag).event() || markOf(tag) != EventMark::None))
        with.push_back(RMSVoltPhN::KindTag);
    return with;
}

// A log window of two records of the kind, beside those of its companion, in the power mode its
// export cells are written in.
class KindLog {
public:
    explicit KindLog(std::uint8_t tag, Instrument instrument = Instrument::AnalyserLogStore,
        bool largeValues = true)
        : tag_(tag), window_(host_), values_(largeValues)
    {
        Configuration& config = window_.Config;
        config.instrumentType = instrument;
        config.interval = kMinute;
        config.VNom = kNominal;
        config.FNom = 50;
        const int powerMode = FactsOf(tag).exportCells.powerMode;
        config.pm = powerMode >= 0 ? powerMode : 1;
        HeldValues others(false, 5);
        for (int i = 0; i < kRecordsPerKind; ++i) {
            const double time = kT0 + (2 * i + 1) * kMinute;
            for (std::uint8_t companion : companionsOf(tag))
                window_.Records.Add(Made(companion, time - kMinute, others));
            window_.Records.Add(Made(tag, time, values_));
        }
        window_.PrepararVistas();
    }

    TVen& window() { return window_; }
    const HeldValues& values() const { return values_; }

    bool tabShown(int page) const { return window_.HojaPestanyas->isTabVisible(page); }

    // The text export of every box the log offers (or its events alone), and its plan.
    std::string exported(bool onlyEvents, exportcore::ColumnPlan* plan = nullptr)
    {
        const exportcore::ExportLogView view = ExportViewOf(window_);
        const exportcore::LogOffers offers =
            exportcore::OffersInView(exportcore::SurveyRecords(window_.Records, false).offers, view);
        exportcore::ExportOptions options;
        options.onlyEvents = onlyEvents;
        for (exportcore::Param p : exportcore::OfferedParameters(offers, false))
            options.params.set(p);
        offered_ = options.params;
        const exportcore::ExportTexts texts;
        if (plan)
            *plan = exportcore::PlanColumns(options, view, texts);
        sink_.bytes.clear();
        const std::atomic<bool> cancel { false };
        const auto result = exportcore::WriteTextExport(options, view, texts, cancel, sink_);
        EXPECT_TRUE(result) << nameOf(tag_) << ": " << result.message;
        return sink_.bytes;
    }
    bool offered(exportcore::Param p) const { return p < exportcore::ParamCount && offered_[p]; }

private:
    std::uint8_t tag_;
    LogWindowHost host_;
    TVen window_;
    HeldValues values_;
    exporttest::MemorySink sink_;
    exportcore::ParamSet offered_;
};

std::vector<std::uint8_t> KindsWithRows()
{
    std::vector<std::uint8_t> tags;
    for (int tag = 0; tag < KindTagCount; ++tag)
        if (RecordKindExists(std::uint8_t(tag)))
            tags.push_back(std::uint8_t(tag));
    return tags;
}

} // namespace

// --- counts and pages ---------------------------------------------------------------------

namespace {

// The pages a kind's row names: that of the chart panel it is drawn in, that of its event mark.
std::vector<int> pagesNamedBy(const KindFacts& facts)
{
    std::vector<int> pages;
    for (int page = 0; page < LogPage::Count; ++page)
        if (facts.survey.chartPanel >= 0 &&
            Pages[std::size_t(page)].panel == facts.survey.chartPanel)
            pages.push_back(page);
    if (facts.eventMark == EventMark::Dip || facts.eventMark == EventMark::Swell)
        pages.push_back(LogPage::DipsSwells);
    if (facts.eventMark == EventMark::Transient)
        pages.push_back(LogPage::Transients);
    return pages;
}

} // namespace

// Each counter of a kind's row counts its records, and the page its row names shows; a trend
// kind whose row names none shows some page besides the Summary, the Spreadsheet and the
// Statistics. Kinds the views read nothing of (no walk, no mark) have no page.
TEST(KindViewsWalk, EveryKindIsCountedAndShowsItsPage)
{
    for (std::uint8_t tag : KindsWithRows()) {
        const KindFacts& facts = FactsOf(tag);
        if (facts.survey.channels == SurveyChannels::Skip && facts.eventMark == EventMark::None)
            continue;
        const std::string kind = nameOf(tag);
        KindLog log(tag);
        const KindCounters counters = facts.counters();
        for (int counter : { counters.all, counters.voltage, counters.current }) {
            if (counter >= 0) {
                EXPECT_EQ(log.window().count(Counter(counter)), kRecordsPerKind)
                    << kind << ": counter " << counter;
            }
        }
        const std::vector<int> named = pagesNamedBy(facts);
        for (int page : named)
            EXPECT_TRUE(log.tabShown(page))
                << kind << ": page " << Pages[std::size_t(page)].sheetName << " is hidden";
        if (!named.empty() || LayoutFactsOf(tag).events != EventAccess::None)
            continue;
        bool shown = false;
        for (int page = LogPage::VoltsAmps; page < LogPage::Count; ++page)
            shown = shown || (page != LogPage::Statistics && log.tabShown(page));
        EXPECT_TRUE(shown) << kind << ": no page shows it";
    }
}

// --- export -------------------------------------------------------------------------------

namespace {

// The field of a record a header cell names by its last word; a cell of one value (no word)
// names the record's one value: a flicker value or a spectrum line, the average's phase angle of
// a harmonic order, the average of a layout of three.
bool namesField(const std::string& header, const HeldValue& held, std::uint8_t tag)
{
    const std::string word = header.substr(header.rfind(' ') + 1);
    for (auto [role, field] :
        { std::pair { "Min", "min" }, std::pair { "Avg", "avg" }, std::pair { "Max", "max" } })
        if (word == role)
            return held.field == std::string_view(field);
    switch (LayoutFactsOf(tag).values) {
    case ValueAccess::BySlot:
    case ValueAccess::System:
        return held.field == std::string_view("avg");
    case ValueAccess::ByOrder:
        return held.field == std::string_view("phase");
    default:
        return held.field == std::string_view("value");
    }
}

// Whether the value was put at the column's channel and order: harmonic orders keep channel c and
// c + 4 in one block; a column without channels reads the first slot.
bool standsAt(const HeldValue& held, int channel, int order, std::uint8_t tag)
{
    const int place = LayoutFactsOf(tag).values == ValueAccess::ByOrder ? channel & 3 : channel;
    const bool placed = channel < 0 ? held.place <= 0 : held.place == place;
    return placed && held.order == order;
}

} // namespace

// Each cell of a kind's boxes writes, to its last decimal, the field its header cell names, of
// the record of its row, at the channel and order of its column.
TEST(KindViewsWalk, EveryKindExportsTheBoxesItsRowOffersWithTheValuesItHolds)
{
    for (std::uint8_t tag : KindsWithRows()) {
        const ExportCells& cells = FactsOf(tag).exportCells;
        // Boxes another kind's records offer are written beside those.
        if ((cells.first == exportcore::ParamCount && cells.second == exportcore::ParamCount) ||
            !cells.offersFilled)
            continue;
        const std::string kind = nameOf(tag);
        KindLog log(tag);
        exportcore::ColumnPlan plan;
        const std::string text = log.exported(false, &plan);
        const std::vector<std::string> lines = exporttest::split(text, "\r\n");
        ASSERT_FALSE(lines.empty()) << kind;
        const std::vector<std::string> headers = exporttest::split(lines[0], "\t");
        // The rows of values: the cells after date and time, column by column.
        std::vector<int> written(plan.columns.size());
        int rowsOfKind = 0;
        for (std::size_t line = 1; line < lines.size(); ++line) {
            const std::vector<std::string> row = exporttest::split(lines[line], "\t");
            // The records of the kind stand at every other minute from the first.
            const double time = kT0 + (2 * rowsOfKind + 1) * kMinute;
            bool ofKind = false;
            std::size_t at = 2;
            for (std::size_t c = 0; c < plan.columns.size(); ++c) {
                const exportcore::Column& column = plan.columns[c];
                const bool ours = column.param == cells.first || column.param == cells.second;
                for (std::size_t n = 0; n < column.cellCount() && at < row.size(); ++n, ++at) {
                    if (!ours || row[at].empty() ||
                        column.cells[n % column.cells.size()] == exportcore::CellRole::Status)
                        continue;
                    ++written[c];
                    ofKind = true;
                    const std::string header = at < headers.size() ? headers[at] : "";
                    char* end = nullptr;
                    const double value = std::strtod(row[at].c_str(), &end);
                    const HeldValue* held =
                        end && *end == '\0' ? log.values().find(value) : nullptr;
                    if (!held) {
                        ADD_FAILURE() << kind << ": " << header << " writes " << row[at]
                                      << ", not a value it holds";
                        continue;
                    }
                    const int channel = column.channels[n / column.cells.size()];
                    EXPECT_TRUE(namesField(header, *held, tag) &&
                        standsAt(*held, channel, column.order, tag) &&
                        std::fabs(held->time - time) < 1e-9)
                        << kind << ": " << header << " writes " << row[at] << ", the "
                        << held->field << " at " << held->place << "/" << held->order
                        << " of the record at minute " << std::lround((held->time - kT0) / kMinute);
                }
            }
            rowsOfKind += ofKind ? 1 : 0;
        }
        for (std::size_t c = 0; c < plan.columns.size(); ++c) {
            const exportcore::Param p = plan.columns[c].param;
            if (p == cells.first || p == cells.second) {
                EXPECT_GT(written[c], 0)
                    << kind << ": box " << exportcore::ParamName(p) << " writes no value";
            }
        }
        for (exportcore::Param p : { cells.first, cells.second }) {
            if (p < exportcore::ParamCount) {
                EXPECT_TRUE(log.offered(p))
                    << kind << ": box " << exportcore::ParamName(p) << " is not offered";
                EXPECT_FALSE(plan.byParam[p].empty())
                    << kind << ": box " << exportcore::ParamName(p) << " has no column";
            }
        }
    }
}

// An event row writes the extreme value its record holds under the event's channel.
TEST(KindViewsWalk, EveryEventKindExportsTheValueItHolds)
{
    for (std::uint8_t tag : KindsWithRows()) {
        const EventAccess events = LayoutFactsOf(tag).events;
        if (events != EventAccess::DipSwell && events != EventAccess::RapidChange)
            continue;
        const std::string kind = nameOf(tag);
        KindLog log(tag);
        const std::vector<std::string> lines = exporttest::split(log.exported(true), "\r\n");
        int rows = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> cells = exporttest::split(lines[i], "\t");
            // Type, date, time, duration, then the first event channel.
            if (cells.size() < 5)
                continue;
            ++rows;
            char* end = nullptr;
            const double value = std::strtod(cells[4].c_str(), &end);
            EXPECT_TRUE(end && *end == '\0' && log.values().holds(value))
                << kind << ": the event row writes " << cells[4] << ", not the value it holds";
        }
        EXPECT_EQ(rows, kRecordsPerKind) << kind << ": event rows";
    }
}

// --- spreadsheet --------------------------------------------------------------------------

namespace {

// A value as a view writes it, "5.002 kVA" or "10.375": the number times its unit's prefix, and
// how far the decimals it is written with may put it from the value.
struct ShownNumber {
    double value;
    double tolerance;
};

std::optional<ShownNumber> shownValue(const std::string& text, int decimals)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && unit.front() == ' ')
        unit.remove_prefix(1);
    double scale = 1;
    // A prefix stands before a unit of its own.
    using Prefix = std::pair<std::string_view, double>;
    for (auto [prefix, factor] : { Prefix { "k", 1e3 }, Prefix { "M", 1e6 }, Prefix { "G", 1e9 },
             Prefix { "m", 1e-3 }, Prefix { "\u00b5", 1e-6 } })
        if (unit.size() > prefix.size() && unit.starts_with(prefix) && unit[prefix.size()] != ' ') {
            scale = factor;
            break;
        }
    return ShownNumber { number * scale, (0.5 + 0.1) * std::pow(10.0, -decimals) * scale };
}

// The decimals the kind's row writes its values with: "0.###", "0.##"; two beside an energy's
// prefix.
int decimalsOf(std::uint8_t tag)
{
    const sheet::GridLayout& grid = FactsOf(tag).sheetLayout.grid;
    if (grid.cells == sheet::GridCells::AvgSIInMax || grid.cells == sheet::GridCells::EnergySI)
        return 2;
    const std::string_view pattern(grid.pattern);
    const auto point = pattern.find('.');
    return point == std::string_view::npos ? 0 : int(pattern.size() - point - 1);
}

// The minute after the first record's that a time cell's "hh:mm:ss" names; -1 for none.
int minuteOf(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || colon + 3 > text.size())
        return -1;
    const int hour = std::atoi(text.substr(colon - 2, 2).c_str());
    const int minute = std::atoi(text.substr(colon + 1, 2).c_str());
    return (hour - 6) * 60 + minute; // the first record stands at 06:00
}

// Whether a cell under a column head ("L1N (V) Max") shows the field the head names: the one
// value of a record of one value wherever it stands, the average where the kind's row writes it in
// the Max column.
bool showsNamedField(const std::string& head, const HeldValue& held, std::uint8_t tag)
{
    const std::string_view field(held.field);
    if (field == "value")
        return true;
    const std::string word = head.substr(head.rfind(' ') + 1);
    const sheet::GridLayout& grid = FactsOf(tag).sheetLayout.grid;
    if (word == "Max" && grid.cells == sheet::GridCells::AvgSIInMax)
        return field == "avg";
    if (grid.shape == sheet::GridShape::PhaseSpectrum)
        return field == "phase";
    return (word == "Min" && field == "min") || (word == "Avg" && field == "avg") ||
        (word == "Max" && field == "max");
}

// A log window of the kind on its Spreadsheet page, tall enough for all its rows.
class SheetWindow {
public:
    SheetWindow(std::uint8_t tag, Instrument instrument) : log_(tag, instrument, false)
    {
        TVen& w = log_.window();
        w.HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        w.resize(1400, 900);
        w.show();
        QApplication::processEvents();
    }

    KindLog& log() { return log_; }

private:
    KindLog log_;
};

// Checks a value a view writes for the kind's record of the minute under the head; false when it
// is no value of the kind's records at all.
void expectNamedField(const std::string& view, std::uint8_t tag, const HeldValues& values,
    const std::string& head, const std::string& text, int minute)
{
    const std::optional<ShownNumber> shown = shownValue(text, decimalsOf(tag));
    // Texts of events: a transient's number, an interruption's "0".
    if (!shown || !values.any())
        return;
    const HeldValue* held = values.find(shown->value, shown->tolerance);
    if (!held) {
        ADD_FAILURE() << nameOf(tag) << ": " << view << " " << head << " shows " << text
                      << ", not a value it holds";
        return;
    }
    const long heldMinute = std::lround((held->time - kT0) / kMinute);
    EXPECT_TRUE(showsNamedField(head, *held, tag) && heldMinute == minute)
        << nameOf(tag) << ": " << view << " " << head << " at minute " << minute << " shows "
        << text << ", the " << held->field << " of the record at minute " << heldMinute;
}

} // namespace

// Each value cell of a kind's spreadsheet rows, on screen and on paper, shows the field its
// column names, of the record of its row: on an analyser's log in the power mode the kind's
// export cells are written in, else on a logger's.
TEST(KindViewsWalk, EveryKindShowsInTheSpreadsheetTheFieldsItsColumnsName)
{
    int kindsShown = 0;
    for (std::uint8_t tag : KindsWithRows()) {
        if (FactsOf(tag).sheetLayout.grid.shape == sheet::GridShape::None)
            continue;
        bool shown = false;
        // A logger's log where the analyser's shows the kind nowhere.
        for (Instrument instrument : { Instrument::AnalyserLogStore, Instrument::Logger6280 }) {
            if (shown)
                break;
            SheetWindow sheetLog(tag, instrument);
            TVen& w = sheetLog.log().window();
            const HeldValues& values = sheetLog.log().values();
            const sheet::SheetWindowModel& grid = w.Spreadsheet->model();
            for (int r = 0; r < grid.rowCount(); ++r) {
                // The kind's records stand at odd minutes, those beside them at even ones.
                const int minute = minuteOf(grid.cell(r, 0).toStdString());
                if (minute < 0 || minute % 2 == 0)
                    continue;
                for (int c = 3; c < grid.columnCount(); ++c) {
                    const std::string text = grid.cell(r, c).toStdString();
                    if (text.empty())
                        continue;
                    shown = true;
                    expectNamedField("the grid's", tag, values,
                        grid.headerData(c, Qt::Horizontal, Qt::DisplayRole)
                            .toString()
                            .toStdString(),
                        text, minute);
                }
            }

            const SpreadsheetPrintLog printed(w);
            sheettest::RecordingCanvas canvas;
            sheet::PrintSpreadsheet(printed, canvas);
            // Heads stand above the lines, each at the x of its values.
            std::map<std::pair<int, int>, std::string> heads;
            for (const auto& t : canvas.texts)
                if (t.text.ends_with(" Min") || t.text.ends_with(" Avg") ||
                    t.text.ends_with(" Max"))
                    heads[{ t.page, t.x }] = t.text;
            for (const auto& t : canvas.texts) {
                const auto head = heads.find({ t.page, t.x });
                if (head == heads.end() || head->second == t.text)
                    continue;
                const std::map<int, std::string> line = canvas.row(t.page, t.y);
                const int minute = line.empty() ? -1 : minuteOf(line.begin()->second);
                if (minute < 0 || minute % 2 == 0)
                    continue;
                shown = true;
                expectNamedField("the printout's", tag, values, head->second, t.text, minute);
            }
        }
        kindsShown += shown ? 1 : 0;
    }
    EXPECT_GT(kindsShown, 0);
}

// --- page series ---------------------------------------------------------------------------

// The kind of each box of the Frequency and Unbalance page is charted there with its values once
// every box is ticked: the page has a chart and a read for it.
TEST(KindViewsWalk, EveryKindOfTheFrequencyPageIsChartedWithItsValues)
{
    const int panel = Pages[LogPage::FreqUnbal].panel;
    for (int box = 0; box < charts::FreqUnbalOptionCount; ++box) {
        const std::uint8_t tag = charts::freqUnbalKindOf(box);
        const std::string kind = nameOf(tag);
        KindLog log(tag);
        TVen& w = log.window();
        ASSERT_TRUE(log.tabShown(LogPage::FreqUnbal)) << kind;
        w.HojaPestanyas->setCurrentIndex(LogPage::FreqUnbal);
        auto& page = static_cast<pages::FreqUnbalPage&>(w.PageControl->page(LogPage::FreqUnbal));
        for (int option = 0; option < charts::FreqUnbalOptionCount; ++option) {
            page.box(std::size_t(option))->setChecked(true);
            page.ClickCheckboxesFreqUnbal(option);
        }
        int drawn = 0;
        const charts::GraficosPanel& charts = w.panel(panel);
        for (const platform::Chart* chart : charts.Graficos) {
            if (!chart)
                continue;
            for (int s = 0; s < chart->seriesCount(); ++s) {
                const platform::ChartSeries& series = chart->series(s);
                for (std::size_t i = 0; i < series.count(); ++i) {
                    drawn += log.values().holds(series.y(i)) ? 1 : 0;
                }
            }
        }
        EXPECT_GT(drawn, 0) << kind << ": no series of its page draws a value it holds";
    }
}

namespace {

// The field a series names by the last word of its title ("L1N (V) Max"); none for a series of
// one value.
const char* fieldNamedBy(const QString& title)
{
    const QString word = title.section(QLatin1Char(' '), -1);
    for (auto [caption, field] :
        { std::pair { "Min", "min" }, std::pair { "Avg", "avg" }, std::pair { "Max", "max" } })
        if (word == QLatin1String(caption))
            return field;
    return nullptr;
}

// A page's option bar as its row in the page table lists it: the views its radio buttons and
// lists choose between, its check boxes, and among those the ones that set how the page draws
// rather than what (no records decide them: an aggregation, a harmonic order).
struct OptionButtons {
    std::vector<QAbstractButton*> views;
    std::vector<QComboBox*> lists;
    std::vector<QAbstractButton*> boxes;
    std::vector<QAbstractButton*> modes;
};

OptionButtons optionButtonsOf(const pages::LogWindowPage& page)
{
    OptionButtons buttons;
    const QWidget* bar = page.optionBar();
    if (!bar)
        return buttons;
    for (const PageControlSpec& spec : ControlsOf(page.index())) {
        const QLatin1String name(spec.name);
        if (spec.kind == ControlKind::Combo) {
            if (auto* list = bar->findChild<QComboBox*>(name))
                buttons.lists.push_back(list);
            continue;
        }
        if (spec.kind != ControlKind::Check && spec.kind != ControlKind::Radio)
            continue;
        auto* b = bar->findChild<QAbstractButton*>(name);
        if (!b)
            continue;
        (spec.kind == ControlKind::Radio ? buttons.views : buttons.boxes).push_back(b);
        if (spec.kind == ControlKind::Check && spec.shownBy.size() == 0)
            buttons.modes.push_back(b);
    }
    return buttons;
}

bool usable(const QAbstractButton* b)
{
    return b->isEnabled() && !b->isHidden();
}

// What a kind's walk over its pages found drawn.
struct DrawnValues {
    int points = 0;
    std::vector<int> pages;
};

// The series of the page's charts, as drawn now, checked against the kind's values: a point
// that draws one of them stands at its record's time, in a series whose title names its field,
// and each series draws one place of the records.
void expectSeriesOf(const charts::GraficosPanel& panel, const std::string& view,
    const HeldValues& values, DrawnValues& drawn)
{
    for (const platform::Chart* chart : panel.Graficos) {
        if (!chart)
            continue;
        for (int s = 0; s < chart->seriesCount(); ++s) {
            const platform::ChartSeries& series = chart->series(s);
            const std::string title = series.title().toStdString();
            const char* named = fieldNamedBy(series.title());
            const HeldValue* first = nullptr;
            std::optional<double> foreign;
            std::vector<double> times;
            for (std::size_t i = 0; i < series.count(); ++i) {
                const HeldValue* held = values.find(series.y(i));
                if (!held) {
                    if (std::isfinite(series.y(i)) && !foreign)
                        foreign = series.y(i);
                    continue;
                }
                ++drawn.points;
                if (std::find(times.begin(), times.end(), held->time) == times.end())
                    times.push_back(held->time);
                const double time = series.pointTime(i);
                const bool sameField = !named || std::string_view(named) == held->field;
                const bool samePlace = !first ||
                    (first->place == held->place && first->order == held->order &&
                        std::string_view(first->field) == held->field);
                first = first ? first : held;
                EXPECT_TRUE(std::fabs(time - held->time) < 1e-9 && sameField && samePlace)
                    << view << " series \"" << title << "\" draws " << series.y(i) << " at minute "
                    << std::lround((time - kT0) / kMinute) << ", the " << held->field << " at "
                    << held->place << "/" << held->order << " of the record at minute "
                    << std::lround((held->time - kT0) / kMinute)
                    << (sameField ? "" : std::string(", not its ") + named)
                    << (samePlace ? "" : ", beside values of another place");
            }
            if (!first)
                continue;
            // A series of the kind's values draws each of its records and nothing else.
            EXPECT_EQ(times.size(), std::size_t(kRecordsPerKind))
                << view << " series \"" << title << "\" draws " << times.size()
                << " of its records";
            EXPECT_FALSE(foreign) << view << " series \"" << title << "\" draws " << *foreign
                                  << " beside its values, no value of its records";
        }
    }
}

// The page drawn in each of its views with every box of its bar ticked, and in its first view
// again with each box that sets how it draws left out.
void walkPage(
    TVen& w, int index, const std::string& kind, const HeldValues& values, DrawnValues& drawn)
{
    w.HojaPestanyas->setCurrentIndex(index);
    pages::LogWindowPage& page = w.PageControl->page(index);
    const std::string sheet = Pages[std::size_t(index)].sheetName;
    const int before = drawn.points;
    const auto check = [&](const std::string& view) {
        page.redraw();
        // A spectrum's axis counts orders, not time.
        if (!page.showsSpectrum())
            expectSeriesOf(
                w.panel(page.info().panel), kind + ": page " + sheet + view, values, drawn);
    };
    const OptionButtons buttons = optionButtonsOf(page);
    const auto tickAll = [&] {
        for (QAbstractButton* b : buttons.boxes)
            if (usable(b) && !b->isChecked())
                b->click();
    };
    std::vector<QAbstractButton*> views;
    for (QAbstractButton* v : buttons.views)
        if (usable(v))
            views.push_back(v);
    if (views.empty())
        views.push_back(nullptr);
    for (QAbstractButton* v : views) {
        if (v && !v->isChecked())
            v->click();
        const std::string view = v ? (" " + v->text()).toStdString() : std::string();
        tickAll();
        check(view);
        if (v != views.front())
            continue;
        for (QAbstractButton* mode : buttons.modes) {
            if (!usable(mode) || !mode->isChecked())
                continue;
            mode->click();
            check(view + " without " + mode->text().toStdString());
            tickAll();
        }
    }
    for (QComboBox* list : buttons.lists) {
        if (!list->isEnabled() || list->isHidden())
            continue;
        for (int item = 0; item < list->count(); ++item) {
            list->setCurrentIndex(item);
            Q_EMIT list->activated(item);
            tickAll();
            check((" " + list->currentText()).toStdString());
        }
    }
    if (drawn.points > before)
        drawn.pages.push_back(index);
}

} // namespace

// Each kind of trend values is drawn on the pages its log shows, once every box of their option
// bars is ticked and in each view they offer, on a log of each instrument: every point of its
// values at its record's time, in a series named by the field it draws, and on the page of the
// chart panel its row names. Spectrum lines have no time to stand at.
TEST(KindViewsWalk, EveryTrendKindIsDrawnInItsPagesSeriesWithTheFieldEachNames)
{
    for (std::uint8_t tag : KindsWithRows()) {
        const ValueAccess access = LayoutFactsOf(tag).values;
        if (!FactsOf(tag).trend() || access == ValueAccess::None ||
            access == ValueAccess::SpectrumLine)
            continue;
        const int panel = FactsOf(tag).survey.chartPanel;
        for (Instrument instrument : { Instrument::AnalyserLogStore, Instrument::Recorder6250,
                 Instrument::Logger6280, Instrument::ClampMeter582 }) {
            // The recorder's THD is worked out from the harmonics of its time when the log is
            // read, not kept as written.
            if (instrument == Instrument::Recorder6250 &&
                FactsOf(tag).survey.special == SurveySpecial::Thd)
                continue;
            const std::string kind = nameOf(tag) + " (" + char(instrument) + ")";
            KindLog log(tag, instrument, false);
            DrawnValues drawn;
            for (int page = 0; page < LogPage::Count; ++page)
                if (Pages[std::size_t(page)].panel >= 0 && log.tabShown(page))
                    walkPage(log.window(), page, kind, log.values(), drawn);
            EXPECT_GT(drawn.points, 0) << kind << ": no series of its pages draws a value it holds";
            if (panel >= 0) {
                EXPECT_TRUE(std::any_of(drawn.pages.begin(), drawn.pages.end(),
                    [&](int page) { return Pages[std::size_t(page)].panel == panel; }))
                    << kind << ": not drawn on the page of its chart panel " << panel;
            }
        }
    }
}

// --- statistics ---------------------------------------------------------------------------

// Each listed kind is in the statistics list, offers a phase where it has phases, and shows as its
// highest and lowest value values its records hold.
TEST(KindViewsWalk, EveryListedKindOffersItsStatisticsWithAPhase)
{
    int checked = 0;
    for (std::uint8_t tag : KindsWithRows()) {
        const KindFacts& facts = FactsOf(tag);
        if (!facts.statsListing.listed())
            continue;
        const std::string kind = nameOf(tag);
        KindLog log(tag);
        // The page takes the log's time window as it becomes the active one.
        log.window().HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        stats::StatsPage& page = *log.window().Statistics;
        const std::vector<std::uint8_t>& kinds =
            static_cast<pages::StatisticsPage&>(log.window().PageControl->page(LogPage::Statistics))
                .kinds();
        const auto item = std::find(kinds.begin(), kinds.end(), tag);
        ASSERT_NE(item, kinds.end()) << kind << ": not in the statistics list";
        page.CBParam->setCurrentIndex(int(item - kinds.begin()) + 1);
        page.CBParamSelect(true);
        if (facts.statsGroup != StatsGroup::Single) {
            EXPECT_GT(page.CBPhase->count(), 1) << kind << ": the statistics phase box is empty";
            if (page.CBPhase->count() > 1) {
                page.CBPhase->setCurrentIndex(1);
                page.CBPhaseSelect(true);
            }
        }
        // The highest and the lowest value are values the kind's records hold, to the decimals
        // they are written with.
        for (int row : { 2, 4 }) {
            const QTableWidgetItem* cell = page.RejillaStatistics->item(row, 1);
            const std::string text = cell ? cell->text().toStdString() : std::string();
            if (text.empty())
                continue;
            const auto point = text.find('.');
            const auto digitsEnd =
                std::min(text.size(), text.find_first_not_of("0123456789", point + 1));
            const int decimals = point == std::string::npos ? 0 : int(digitsEnd - point - 1);
            const std::optional<ShownNumber> shown = shownValue(text, decimals);
            ++checked;
            EXPECT_TRUE(shown && log.values().find(shown->value, shown->tolerance))
                << kind << ": the statistics show " << text << ", not a value it holds";
        }
    }
    EXPECT_GT(checked, 0);
}

namespace {

// A number as a view writes it ("30.375  VA", "2.5E+09 W"), and half a unit of the last digit it
// shows.
std::optional<ShownNumber> writtenNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    const std::string_view digits(begin, std::size_t(end - begin));
    const auto e = digits.find_first_of("eE");
    const std::string_view mantissa = digits.substr(0, e);
    const auto point = mantissa.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent =
        e == std::string_view::npos ? 0 : std::atoi(std::string(digits.substr(e + 1)).c_str());
    return ShownNumber { number,
        0.5 * std::pow(10.0, exponent - decimals) + std::fabs(number) * 1e-12 };
}

// Where the statistics page's choice stands in the fixture's records, as their formats keep
// it: a channel's element is its place among the mask's channels, the output currents' sets start
// at their first current, a harmonic stands in the block of its channel (currents share the
// voltages' blocks), flicker sets hold one value, system values none by channel; the field is
// that of the chosen series. Energy counters keep their reading in the maximum, and the
// analysers' interval energy in the average too. None where the choice reads nothing.
struct ChosenField {
    const char* field;
    int place = -1;
    int order = -1;
};

std::optional<ChosenField> chosenField(
    std::uint8_t tag, int slot, int series, int order, const Configuration& config)
{
    static constexpr const char* kSeriesFields[] = { "min", "avg", "max" };
    const char* field = series >= 0 && series < 3 ? kSeriesFields[series] : nullptr;
    const unsigned mask = maskOf(tag);
    const auto element = [&](int channel, unsigned among) {
        return std::popcount(mask & among & ((1u << unsigned(channel)) - 1u));
    };
    const bool present = slot >= 0 && slot < 8 && (mask >> unsigned(slot) & 1u);
    switch (FactsOf(tag).statsValue) {
    case StatsValue::None:
        return std::nullopt;
    case StatsValue::HalfCycleValue:
        // The logger and the clamp meter measure no half cycles.
        if (config.instrumentType == Instrument::Logger6280 ||
            config.instrumentType == Instrument::ClampMeter582)
            return std::nullopt;
        [[fallthrough]];
    case StatsValue::ChannelValue:
        if (!field || !present)
            return std::nullopt;
        return ChosenField { field, element(slot, 0xFF) };
    case StatsValue::OutSideCurrent:
        if (!field || !present || slot < 4)
            return std::nullopt;
        return ChosenField { field, element(slot, 0xF0) };
    case StatsValue::InputSide:
        if (!field)
            return std::nullopt;
        return ChosenField { field, 0 };
    case StatsValue::SingleValue:
        if (!field)
            return std::nullopt;
        return ChosenField { field };
    case StatsValue::FlickerValue:
        if (!present)
            return std::nullopt;
        return ChosenField { "value", element(slot, 0xFF) };
    case StatsValue::EnergyValue: {
        const bool averaged = config.instrumentType == Instrument::AnalyserLogStore &&
            (config.appMode == 15 || config.appMode == 0);
        if (!present || !(series == 2 || (series == 1 && averaged)))
            return std::nullopt;
        return ChosenField { field, element(slot, 0xFF) };
    }
    case StatsValue::VoltageHarmonic:
        if (!field || !present || order < 0)
            return std::nullopt;
        return ChosenField { field, slot, order };
    case StatsValue::CurrentHarmonic:
        if (!field || slot < 4 || !(mask >> unsigned(slot - 4) & 1u) || order < 0)
            return std::nullopt;
        return ChosenField { field, slot - 4, order };
    }
    return std::nullopt;
}

// The fixture's values of that field, in record order.
std::vector<HeldValue> valuesOfField(const HeldValues& values, const ChosenField& chosen)
{
    std::vector<HeldValue> of;
    for (const HeldValue& h : values.all())
        if (std::string_view(h.field) == chosen.field && h.place == chosen.place &&
            h.order == chosen.order)
            of.push_back(h);
    return of;
}

// What the page should show for them: every figure of the summary, by row, and the extreme
// tables' values with their records, best first.
struct ExpectedFigures {
    std::map<int, double> rows; // summary row -> number
    std::map<int, double> timeRows; // summary row -> record time
    std::vector<HeldValue> highest;
    std::vector<HeldValue> lowest;
};

ExpectedFigures expectedFigures(const std::vector<HeldValue>& of, double reference)
{
    ExpectedFigures e;
    std::vector<double> sorted;
    const HeldValue* top = &of.front();
    const HeldValue* bottom = &of.front();
    double sum = 0;
    for (const HeldValue& h : of) {
        sorted.push_back(double(h.value));
        sum += double(h.value);
        top = double(h.value) > double(top->value) ? &h : top;
        bottom = double(h.value) < double(bottom->value) ? &h : bottom;
    }
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double mean = sum / double(n);
    double squares = 0;
    for (double v : sorted)
        squares += (v - mean) * (v - mean);
    const auto share = [&](double low) {
        const auto inside = std::count_if(sorted.begin(), sorted.end(),
            [&](double v) { return v >= low * reference && v <= 1.1 * reference; });
        return 100.0 * double(inside) / double(n);
    };
    e.rows = { { 2, double(top->value) }, { 4, double(bottom->value) }, { 6, mean },
        { 7, n > 1 ? std::sqrt(squares / double(n - 1)) : 0.0 }, { 8, sorted[5 * n / 100] },
        { 9, sorted[95 * n / 100] }, { 10, share(0.85) }, { 11, share(0.9) } };
    e.timeRows = { { 3, top->time }, { 5, bottom->time } };
    e.highest = of;
    // Among equal values the later record ranks first.
    std::stable_sort(e.highest.begin(), e.highest.end(),
        [](const HeldValue& a, const HeldValue& b) { return a.time > b.time; });
    e.lowest = e.highest;
    std::stable_sort(e.highest.begin(), e.highest.end(),
        [](const HeldValue& a, const HeldValue& b) { return a.value > b.value; });
    std::stable_sort(e.lowest.begin(), e.lowest.end(),
        [](const HeldValue& a, const HeldValue& b) { return a.value < b.value; });
    e.highest.resize(std::min<std::size_t>(5, n));
    e.lowest.resize(std::min<std::size_t>(5, n));
    return e;
}

std::string cellText(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* cell = grid.item(row, column);
    return cell ? cell->text().toStdString() : std::string();
}

// What a wrong number on the page is: a value of another field of the kind, or none of its.
std::string whatItIs(const HeldValues& values, double shown, double tolerance)
{
    const HeldValue* held = values.find(shown, tolerance);
    if (!held)
        return "no value of its records";
    return std::string("the ") + held->field + " at " + std::to_string(held->place) + "/" +
        std::to_string(held->order) + " of the record at minute " +
        std::to_string(std::lround((held->time - kT0) / kMinute));
}

// The page shows for the choice what the fixture's field gives: each summary figure, the times
// of the extremes, and the rows of the extreme tables.
// False when the choice reads no value.
bool expectFiguresOf(const stats::StatsPage& page, const std::string& choice,
    const HeldValues& values, const std::optional<ChosenField>& chosen, double reference)
{
    const QTableWidget& summary = *page.RejillaStatistics;
    const std::vector<HeldValue> of =
        chosen ? valuesOfField(values, *chosen) : std::vector<HeldValue>();
    if (of.empty()) {
        for (int row = 2; row < 10; ++row)
            EXPECT_EQ(cellText(summary, row, 1), "")
                << choice << ": " << cellText(summary, row, 0)
                << " shows a figure where its records hold no value for the choice";
        return false;
    }
    const ExpectedFigures expected = expectedFigures(of, reference);
    const std::string field = std::string("the ") + chosen->field + " at " +
        std::to_string(chosen->place) + "/" + std::to_string(chosen->order);
    for (auto [row, number] : expected.rows) {
        const std::string text = cellText(summary, row, 1);
        const std::optional<ShownNumber> shown = writtenNumber(text);
        EXPECT_TRUE(shown && std::fabs(shown->value - number) <= shown->tolerance)
            << choice << ": " << cellText(summary, row, 0) << " shows \"" << text << "\", " << field
            << " of its records gives " << number << "; it shows "
            << (shown ? whatItIs(values, shown->value, shown->tolerance) : "no number");
    }
    for (auto [row, time] : expected.timeRows) {
        const std::string text = cellText(summary, row, 1);
        EXPECT_EQ(minuteOf(text), std::lround((time - kT0) / kMinute))
            << choice << ": row " << row << " names " << text << " for " << field;
    }
    for (auto [grid, ranked] : { std::pair { page.RejillaMaxs, &expected.highest },
             std::pair { page.RejillaMins, &expected.lowest } }) {
        for (int r = 1; r <= 5; ++r) {
            const std::string text = cellText(*grid, r, 1);
            if (std::size_t(r) > ranked->size()) {
                EXPECT_EQ(text, "") << choice << ": extreme row " << r << " past its values";
                continue;
            }
            const HeldValue& h = (*ranked)[std::size_t(r - 1)];
            const std::optional<ShownNumber> shown = writtenNumber(text);
            EXPECT_TRUE(shown && std::fabs(shown->value - double(h.value)) <= shown->tolerance &&
                minuteOf(cellText(*grid, r, 0)) == std::lround((h.time - kT0) / kMinute))
                << choice << ": extreme row " << r << " shows \"" << text << "\" at "
                << cellText(*grid, r, 0) << ", " << field << " is " << h.value << " at minute "
                << std::lround((h.time - kT0) / kMinute) << "; it shows "
                << (shown ? whatItIs(values, shown->value, shown->tolerance) : "no number");
        }
    }
    return true;
}

// The items of a box the user can choose: all but the prompt while it is enabled, else the one
// it shows. Of a list of harmonic orders, which differ only in their place in the records, the
// first, one in the middle and the last.
std::vector<int> choosable(const QComboBox& box, bool shown = true, bool orders = false)
{
    if (!shown)
        return { -1 };
    if (!box.isEnabled() || box.count() < 2)
        return { box.currentIndex() };
    const int last = box.count() - 1;
    if (orders && last > 3)
        return { 1, (1 + last) / 2, last };
    std::vector<int> items;
    for (int i = 1; i <= last; ++i)
        items.push_back(i);
    return items;
}

} // namespace

// Every choice the Statistics page offers for a kind, on a log of each instrument, shows as its
// extremes, mean, deviation, percentiles, band shares and extreme tables what the field of the
// chosen series, at the chosen channel and order, gives over the kind's records.
TEST(KindViewsWalk, EveryListedKindShowsTheStatisticsOfTheChosenField)
{
    for (std::uint8_t tag : KindsWithRows()) {
        if (!FactsOf(tag).statsListing.listed())
            continue;
        int shown = 0;
        for (Instrument instrument : { Instrument::AnalyserLogStore, Instrument::Recorder6250,
                 Instrument::Logger6280, Instrument::ClampMeter582 }) {
            KindLog log(tag, instrument, false);
            TVen& w = log.window();
            // The page takes the log's time window as it becomes the active one.
            w.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
            stats::StatsPage& page = *w.Statistics;
            const double reference = stats::bandReference(w.Config);
            const std::vector<std::uint8_t> kinds =
                static_cast<pages::StatisticsPage&>(w.PageControl->page(LogPage::Statistics))
                    .kinds();
            for (std::size_t item = 0; item < kinds.size(); ++item) {
                if (kinds[item] != tag)
                    continue;
                page.CBParam->setCurrentIndex(int(item) + 1);
                page.CBParamSelect(true);
                for (int phase : choosable(*page.CBPhase)) {
                    page.CBPhase->setCurrentIndex(phase);
                    page.CBPhaseSelect(true);
                    for (int series : choosable(*page.CBSeries)) {
                        page.CBSeries->setCurrentIndex(series);
                        const bool orders = page.CBHarmOrder->isVisibleTo(&page);
                        for (int order : choosable(*page.CBHarmOrder, orders, true)) {
                            if (orders)
                                page.CBHarmOrder->setCurrentIndex(order);
                            page.CBSeriesSelect();
                            const int slot = page.IndiceFaseEstadisticas();
                            const int at = orders
                                ? std::atoi(page.CBHarmOrder->currentText().mid(1).toLatin1())
                                : -1;
                            const std::string choice = nameOf(tag) + " (" + char(instrument) +
                                ") " + page.CBParam->currentText().toStdString() + " / " +
                                page.CBPhase->currentText().toStdString() + " / " +
                                page.CBSeries->currentText().toStdString() +
                                (orders ? " / H" + std::to_string(at) : "");
                            shown += expectFiguresOf(page, choice, log.values(),
                                chosenField(
                                    tag, slot, page.CBSeries->currentIndex() - 1, at, w.Config),
                                reference);
                        }
                    }
                }
            }
        }
        EXPECT_GT(shown, 0) << nameOf(tag) << ": no choice shows statistics of its values";
    }
}

// --- events -------------------------------------------------------------------------------

namespace {

// The marks of the chart's series of these titles: a band is a series, a point series has a
// mark at each point.
std::size_t marksTitled(const platform::Chart& chart, std::initializer_list<const char*> titles)
{
    std::size_t marks = 0;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        const platform::ChartSeries& series = chart.series(s);
        for (const char* title : titles)
            if (series.title() == QLatin1String(title))
                marks += series.kind() == platform::SeriesKind::Rectangle ? 1 : series.count();
    }
    return marks;
}

int tableTotal(const QTableWidget& grid)
{
    int total = 0;
    for (int r = 2; r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            if (const QTableWidgetItem* item = grid.item(r, c))
                total += item->text().toInt();
    return total;
}

} // namespace

// An event's records are counted on the Summary page, marked on the voltage chart of their
// channel and, dips, swells and interruptions, plotted and counted on the Dips and Swells page.
TEST(KindViewsWalk, EveryEventKindIsCountedDrawnAndMarked)
{
    for (std::uint8_t tag : KindsWithRows()) {
        const EventAccess events = LayoutFactsOf(tag).events;
        if (events == EventAccess::None)
            continue;
        const std::string kind = nameOf(tag);
        KindLog log(tag);
        TVen& w = log.window();

        const QTableWidget& summary = *w.Summary->grid(summary::EventsSummary);
        int counted = 0;
        for (int r = 0; r < summary.rowCount(); ++r)
            counted += summary.item(r, 1)->text().toInt();
        EXPECT_EQ(counted, kRecordsPerKind) << kind << ": the Summary page counts " << counted;

        w.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        const platform::Chart* voltage = w.panel(Pages[LogPage::VoltsAmps].panel).Graficos[0];
        ASSERT_NE(voltage, nullptr) << kind;
        const std::size_t marks =
            marksTitled(*voltage, { "Dip", "Swell", "Interr", "NoMeas", "VRT_Cross", "Trans" });
        EXPECT_EQ(marks, std::size_t(kRecordsPerKind))
            << kind << ": the voltage chart marks " << marks;

        // Interruptions are plotted there beside dips and swells; alone they show no page.
        if (events == EventAccess::DipSwell) {
            EXPECT_TRUE(log.tabShown(LogPage::DipsSwells)) << kind << ": no Dips and Swells page";
        }
        if (!log.tabShown(LogPage::DipsSwells))
            continue;
        w.HojaPestanyas->setCurrentIndex(LogPage::DipsSwells);
        const DipsSwellsSheet& sheet = *w.DipsSwells;
        const std::size_t plotted = marksTitled(*sheet.GrDipsSwells, { "Dips", "Swells", "Intr" });
        EXPECT_EQ(plotted, std::size_t(kRecordsPerKind))
            << kind << ": the Dips and Swells chart plots " << plotted;
        const int classified = tableTotal(*sheet.RejillaDips) + tableTotal(*sheet.RejillaSwells);
        EXPECT_EQ(classified, kRecordsPerKind)
            << kind << ": the Dips and Swells tables count " << classified;
    }
}
