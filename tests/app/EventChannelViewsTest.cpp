// Every event on the channel it was recorded on, on every view: a dip, a swell and an
// interruption on each voltage an instrument records, made by the instrument's own decoding
// (the recorder's memory image with both inputs, the logger's memory images of every wiring,
// the analyser's log stores of every wiring) or in the form that decoding gives them (the Q56's
// records of every wiring). Each channel's values and events are its own, so a name read over
// them tells which channel a view took an event for. An event is drawn on the Voltage and
// Current chart of its channel with its value, counted on Dips and Swells under that
// channel's box alone, and valued under that channel's name in the spreadsheet, its printout and
// the export of events; the EN50160 report counts the phases' events only.
#include "ChannelValueViews.h"

#include "charts/DipsSwells.h"
#include "charts/CursorReadout.h"
#include "charts/GraficosPanel.h"
#include "charts/PanelHost.h"
#include "charts/ReadoutBox.h"
#include "charts/Transients.h"
#include "decoders/Decode6280Memory.h"
#include "decoders/RecorderMemoryDecoder.h"
#include "logfile/WzdxFile.h"
#include "logview/PageTable.h"
#include "logwindow/DipsSwellsSheet.h"
#include "logwindow/SpreadsheetPrintLog.h"
#include "model/ChannelMask.h"
#include "model/ChannelSets.h"
#include "model/DateTime.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/RecordValues.h"
#include "model/Transitorio.h"
#include "model/VHarm.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartReservedTitles.h"
#include "platform/chart/ChartSeries.h"
#include "print/core/En50160Evaluator.h"
#include "sheet/core/SheetPrintout.h"
#include "stats/StatsPage.h"
#include "tests/decoders/LogStoreImage.h"
#include "tests/instruments/LoggerImageBuilder.h"
#include "tests/instruments/RecorderRecordGenerator.h"
#include "tests/sheet/core/PrintTestLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace {

constexpr double kSecond = 1.0 / 86400.0;
// Few, so that the spreadsheet shows every row at once.
constexpr int kTrendRecords = 2;

// An event as it was put on a channel: the channel whose values share its input.
struct Planted {
    std::uint8_t kind; // Dip, Swell or Interrupcion
    int channel;
    double time; // to the second
};

struct EventLog {
    std::string name;
    LogDocument document;
    std::vector<Planted> planted;
    enum class File { Wzd, Wzdx, LogStore, Download } file = File::Wzd;
    std::vector<std::uint8_t> store; // the log store's bytes, or the downloaded memory's
    // The channels of the inputs whose records keep values by input, by input number: a
    // capture's channel, in the order of the log's captures.
    std::vector<int> inputChannels;
};

// ---- The recorder ----

constexpr recorder_image::Stamp kRecorderStart { 12, 4, 16, 1, 50, 0 };

// The memory's stamp of a minute and second after the start.
recorder_image::Stamp RecorderStamp(int minute, int second)
{
    recorder_image::Stamp s = kRecorderStart;
    s.minute += minute;
    s.second = second;
    return s;
}

// The recorder's settings of the logs below, at a one-minute interval.
void RecorderConfiguration(Configuration& config)
{
    config.instrumentType = Instrument::Recorder6250;
    config.firmware = "1.26";
    config.interval = 60 * kSecond;
    config.PT = 1;
    config.ST = 1000;
    config.VNom = 230;
    config.FNom = 50;
    config.NomFa = 'E';
}

// Five minutes of half-cycle values of both inputs (about 230 V line to neutral, 2 V neutral
// to ground) with a dip, a swell and an interruption of each, as firmware 1.26 records them at
// a one-minute interval; decoded as a download decodes it.
void RecorderLog(EventLog& log)
{
    using namespace recorder_image;
    const Stamp start = kRecorderStart;
    const auto at = [](int minute, int second) { return RecorderStamp(minute, second); };
    // Counts of 0.125 V: the first input's values and events, then the second's.
    constexpr int kInputs = 2;
    const int trend[kInputs][3] = { { 1864, 1840, 1824 }, { 24, 16, 8 } };
    const int dip[kInputs] = { 800, 4 };
    const int swell[kInputs] = { 2080, 40 };
    Image image;
    for (int minute = 0; minute < 5; ++minute) {
        image << TimeStamp(6, at(minute, 0));
        for (int input = 0; input < kInputs; ++input)
            image << HalfCycle(
                input, trend[input][0], trend[input][1], trend[input][2]);
        for (int input = 0; input < kInputs; ++input) {
            const int second = 10 + 20 * input;
            if (minute == 1)
                image << DipOrSwell(4, input, start.minute + minute, second, dip[input],
                    40 + 20 * input);
            if (minute == 2)
                image << DipOrSwell(16, input, start.minute + minute, second, swell[input],
                    80 + 20 * input);
            if (minute == 3) {
                Stamp end = at(minute, second + 2);
                end.hundredths = 50 - 20 * input;
                image << TimeStamp(9, at(minute, second), input) << TimeStamp(10, end, input);
            }
        }
    }
    Configuration& config = log.document.Config;
    RecorderConfiguration(config);
    config.Topol = 0;
    ASSERT_TRUE(DecodeRecorderMemory(config, log.document.Records, image.bytes(), 0.0));
    // The second input's values are the neutral to ground's: the fourth voltage.
    const int channelOf[kInputs] = { 0, 3 };
    for (int input = 0; input < kInputs; ++input) {
        const int second = 10 + 20 * input;
        const auto time = [&](int minute) {
            return *EncodeDateTime(
                { 2012, 4, 16, start.hour, start.minute + minute, second });
        };
        log.planted.push_back({ Dip::KindTag, channelOf[input], time(1) });
        log.planted.push_back({ Swell::KindTag, channelOf[input], time(2) });
        log.planted.push_back({ Interrupcion::KindTag, channelOf[input], time(3) });
    }
}

// Five minutes of both inputs' half-cycle values, and every minute a set of harmonics and
// short-term flicker of each input, then a capture of each: the records that keep the second
// input, the neutral to ground, by its input number, as firmware 1.26 writes them. Each input's
// values are its own (harmonics, flicker and samples alike), and planted as its channel's.
void RecorderInputsLog(EventLog& log)
{
    using namespace recorder_image;
    const auto at = [](int minute, int second) { return RecorderStamp(minute, second); };
    constexpr int kInputs = 2;
    const int trend[kInputs][3] = { { 1864, 1840, 1824 }, { 24, 16, 8 } };
    // Order 3 alone, 31.25 % and 6.25 %: the THD is as plain, to the two decimals it shows.
    const std::array<std::uint8_t, 4> harmonics[kInputs] = { { 144, 0, 0, 0 }, { 64, 0, 0, 0 } };
    const int pst[kInputs][2] = { { 1, 128 }, { 0, 64 } };
    const int sample[kInputs] = { 1500, -60 };
    Image image;
    for (int minute = 0; minute < 5; ++minute) {
        image << TimeStamp(6, at(minute, 0));
        for (int input = 0; input < kInputs; ++input)
            image << HalfCycle(input, trend[input][0], trend[input][1], trend[input][2]);
        image << TimeStamp(7, at(minute, 0));
        for (int input = 0; input < kInputs; ++input)
            image << Harmonics(input, 0, harmonics[input]);
        for (int input = 0; input < kInputs; ++input)
            image << Flicker(input, pst[input][0], pst[input][1]);
        if (minute == 2)
            for (int input = 0; input < kInputs; ++input) {
                image << TimeStamp(21, at(minute, 20 + 10 * input), input);
                for (int i = 0; i < 1280; i += 3)
                    image << TransientSamples(sample[input], sample[input], sample[input]);
            }
    }
    RecorderConfiguration(log.document.Config);
    // Shown as the download shows it: a saved file keeps the first input's flicker alone.
    log.file = EventLog::File::Download;
    log.store = image.bytes();
    log.inputChannels = { 0, 3 };
}

// ---- The logger ----

// A trend record of mode 0 whose phases hold voltages of their own.
loggertest::Bytes LoggerTrend(const decoders::LoggerTime& time)
{
    using loggertest::Put16;
    loggertest::Bytes r = loggertest::ThreePhaseTrendRecord(time);
    for (int v = 0; v < 3; ++v) {
        const auto counts = static_cast<std::uint16_t>(17600 + 800 * v);
        Put16(r, 10 + 2 * v, counts);
        Put16(r, 16 + 2 * v, static_cast<std::uint16_t>(counts - 300));
        Put16(r, 22 + 2 * v, static_cast<std::uint16_t>(counts + 200));
    }
    return r;
}

// A curve piece whose phases hold extremes of their own.
loggertest::Bytes LoggerPiece(int mode)
{
    using loggertest::Put16;
    loggertest::Bytes piece = loggertest::CurvePiece(mode, 0, 0);
    const std::size_t phases = static_cast<std::size_t>(6 - mode);
    for (std::size_t p = 0; p < phases; ++p) {
        Put16(piece, 2 + 2 * p, static_cast<std::uint16_t>(9000 + 500 * p));
        Put16(piece, 2 + 2 * (phases + p), static_cast<std::uint16_t>(24000 + 500 * p));
    }
    return piece;
}

void DecodeLogger(LogDocument& log, int mode, int wiring, std::vector<Planted>* planted)
{
    using namespace loggertest;
    LoggerImageBuilder b;
    b.settings.applicationMode = static_cast<std::int16_t>(mode);
    b.settings.wiring = static_cast<std::int16_t>(wiring);
    if (mode <= 2) {
        for (int n = 0; n < kTrendRecords; ++n)
            b.records.push_back(LoggerTrend(Time(9, 3, 4, 12, 0, n)));
    } else {
        // Each phase: a dip, a swell and an interruption, each back to normal a second on.
        // A curve piece a second, the first at the first event's.
        const int phases = 6 - mode;
        constexpr int kFirst = 10;
        std::uint32_t pieces = 0;
        for (int phase = 1; phase <= phases; ++phase) {
            const int first = 10 * phase;
            const struct {
                int second, transition;
                std::uint8_t kind;
            } steps[] = { { first, 0, Dip::KindTag }, { first + 1, 3, 0 },
                { first + 3, 1, Swell::KindTag }, { first + 4, 3, 0 },
                { first + 6, 2, Interrupcion::KindTag }, { first + 7, 3, 0 } };
            for (const auto& s : steps) {
                const auto piece = std::uint32_t(s.second - kFirst);
                b.records.push_back(
                    EventRecord(mode, Time(9, 3, 4, 12, 1, s.second), s.transition, phase, piece));
                pieces = piece + 1;
                if (s.kind && planted)
                    planted->push_back({ s.kind, phase - 1,
                        *EncodeDateTime({ 2009, 3, 4, 12, 1, s.second }) });
            }
        }
        for (std::uint32_t i = 0; i < pieces + 4; ++i)
            b.curvePieces.push_back(LoggerPiece(mode));
    }
    log.Config.instrumentType = Instrument::Logger6280;
    const auto decoded = decoders::Decode6280Memory(
        log.Config, log.Records, b.Build(), log.Screens, { "6280", "S1", "1.0" });
    ASSERT_EQ(decoded.error, "");
}

// The trend recording of a logger mode with the event recording of the same wiring in one log.
void LoggerLog(EventLog& log, int mode, int wiring)
{
    DecodeLogger(log.document, mode, wiring, nullptr);
    LogDocument events;
    DecodeLogger(events, mode + 3, wiring, &log.planted);
    for (std::uint32_t i = 0; i < events.Records.Count(); ++i)
        log.document.Records.Add(CopyRecord(*events.Records.Get(i)));
}

// ---- The analysers ----

constexpr std::uint16_t kRmsVoltage = 266;
constexpr std::uint16_t kRmsCurrent = 273;

// The voltages and currents of an analyser's wiring.
std::uint8_t voltagesOf(unsigned wiring)
{
    return StandardChannelSet(StandardSet::Voltage, wiring)->mask;
}
std::uint8_t currentsOf(unsigned wiring)
{
    return StandardChannelSet(StandardSet::Current, wiring)->mask;
}

// An analyser's log store of the raw wiring code (the log's wiring `wiring`): RMS voltages and
// currents of the wiring's channels, and a dip, a swell and an interruption of each voltage,
// written item by item with the analyser library's frame builder.
void LogStoreLog(EventLog& log, int raw, unsigned wiring)
{
    using logstore_image::Store;
    const std::uint8_t voltages = voltagesOf(wiring);
    const std::uint8_t currents = currentsOf(wiring);
    std::vector<std::tuple<std::uint16_t, unsigned, float, float>> scales;
    for (unsigned c = 0; c < 8; ++c)
        if (TestChannelBit(c, std::uint8_t(voltages | currents)))
            scales.emplace_back(c < 4 ? kRmsVoltage : kRmsCurrent, c, 0.1f, 0.0f);
    Store store;
    store.Header(raw, scales);
    for (int n = 0; n < kTrendRecords; ++n) {
        std::vector<std::tuple<std::uint16_t, unsigned, std::uint16_t,
            std::array<std::uint16_t, 3>>>
            items;
        for (unsigned c = 0; c < 8; ++c) {
            if (!TestChannelBit(c, std::uint8_t(voltages | currents)))
                continue;
            const auto base = std::uint16_t(c < 4 ? 2000 + 100 * c : 100 + 20 * c);
            items.push_back({ c < 4 ? kRmsVoltage : kRmsCurrent, c, 0,
                { std::uint16_t(base + 5), base, std::uint16_t(base - 5) } });
        }
        store.Trend(std::uint64_t(1000 * (n + 1)), items);
    }
    // The store starts on 9 March 2024 at noon.
    const double start = *EncodeDateTime({ 2024, 3, 9, 12, 0, 0 });
    for (unsigned c = 0; c < 4; ++c) {
        if (!TestChannelBit(c, voltages))
            continue;
        const std::uint64_t first = 10000 + 10000 * c;
        store.Event(261, c, first, 100.0f + float(c), 200);
        store.Event(262, c, first + 3000, 300.0f + float(c), 300);
        store.Event(263, c, first + 6000, 0.0f, 1500);
        log.planted.push_back({ Dip::KindTag, int(c), start + double(first) / 1000 * kSecond });
        log.planted.push_back(
            { Swell::KindTag, int(c), start + double(first + 3000) / 1000 * kSecond });
        log.planted.push_back(
            { Interrupcion::KindTag, int(c), start + double(first + 6000) / 1000 * kSecond });
    }
    log.file = EventLog::File::LogStore;
    log.store = store.bytes();
}

// A Q56's log of `wiring`: 200 ms values of the wiring's channels, each channel its own, and a
// dip, a swell and an interruption of each voltage on the voltage's channel, as the analyser's
// events come (model/ChannelNames.h: an analyser's input is its channel).
void Q56Log(EventLog& log, unsigned wiring)
{
    constexpr Instrument kAnalyser = Instrument::AnalyserQ56;
    LogDocument& document = log.document;
    document.Config.instrumentType = kAnalyser;
    document.Config.Topol = std::int32_t(wiring);
    document.Config.NomFa = 'E';
    document.Config.FNom = 50;
    document.Config.VNom = 230;
    document.Config.interval = 60 * kSecond;
    RecordArena& arena = document.Records.Arena();
    const double start = 45000.5;
    std::vector<RecordPtr> records;
    // Each set of the record's channels holds the values of its channel.
    const auto fill = [](Medida& r, double time) {
        r.time = time;
        int slot = 0;
        for (int c = 0; c < 8; ++c)
            if (TestChannelBit(unsigned(c), r.channelMask)) {
                const float v = c < 4 ? 200.0f + 10.0f * float(c) : 10.0f + 2.0f * float(c);
                r.minValues[std::size_t(slot)] = v - 1;
                r.avgValues[std::size_t(slot)] = v;
                r.maxValues[std::size_t(slot)] = v + 1;
                ++slot;
            }
    };
    // The 200 ms values, and the RMS voltages (between the lines on a wiring without a
    // neutral) and currents.
    // A minute apart, around the events.
    for (int n = 0; n < kTrendRecords; ++n) {
        const double time = start + 60 * n * kSecond;
        RecordPtr records3[] = { arena.New<Medida>(kAnalyser, wiring, true, true),
            PhaseToPhaseWiring(std::int32_t(wiring))
                ? RecordPtr(arena.New<RMSVoltPhPh>(kAnalyser, wiring))
                : RecordPtr(arena.New<RMSVoltPhN>(kAnalyser, wiring)),
            arena.New<RMSCurrent>(kAnalyser, wiring) };
        for (RecordPtr& r : records3) {
            fill(static_cast<Medida&>(*r), time);
            records.push_back(std::move(r));
        }
    }
    for (int c = 0; c < 4; ++c) {
        if (!TestChannelBit(unsigned(c), voltagesOf(wiring)))
            continue;
        const double first = start + (10.0 + 10.0 * c) * kSecond;
        // As the log store gives them: the dip's extreme 100 V on, the swell's 300 V.
        for (const bool swell : { false, true }) {
            auto event = swell ? TypedRecordPtr<Dip>(arena.New<Swell>()) : arena.New<Dip>();
            event->time = first + (swell ? 3 : 0) * kSecond;
            event->duration = (swell ? 0.3 : 0.2) * kSecond;
            event->channel = std::uint8_t(c);
            event->extremeValue = (swell ? 300.0f : 100.0f) + float(c);
            records.push_back(std::move(event));
        }
        auto cut = arena.New<Interrupcion>();
        cut->time = first + 6 * kSecond;
        cut->duration = 1.5 * kSecond;
        cut->channel = std::uint8_t(c);
        records.push_back(std::move(cut));
        log.planted.push_back({ Dip::KindTag, c, first });
        log.planted.push_back({ Swell::KindTag, c, first + 3 * kSecond });
        log.planted.push_back({ Interrupcion::KindTag, c, first + 6 * kSecond });
    }
    std::stable_sort(records.begin(), records.end(),
        [](const RecordPtr& a, const RecordPtr& b) { return a->time < b->time; });
    for (RecordPtr& r : records)
        document.Records.Add(std::move(r));
    log.file = EventLog::File::Wzdx;
}

// ---- The checks ----

bool sameSecond(double a, double b)
{
    return std::abs(a - b) < 0.5 * kSecond;
}

bool isDipOrSwell(std::uint8_t kind)
{
    return kind == Dip::KindTag || kind == Swell::KindTag;
}

class EventChannelViewsTest : public ChannelValueViewsTest {
protected:
    // An event of the opened log: where it was put and what it holds.
    struct Event {
        Planted planted;
        std::optional<float> value; // a dip's or a swell's extreme
        double time = 0; // exact
        int storedChannel = -1; // the record's own number
    };

    std::optional<std::set<float>> valuesOfName(const QString& name) const override
    {
        const auto found = channelOfName_.find(name);
        if (found == channelOfName_.end())
            return std::nullopt;
        const auto held = values_.find(found->second);
        std::set<float> out { 0.0f }; // an interruption's
        if (held != values_.end())
            out.insert(held->second.begin(), held->second.end());
        return out;
    }

    // Opens the log, finds each planted event among its records and learns each channel's
    // values and name.
    TVen* openLog(EventLog& log)
    {
        TVen* w = nullptr;
        if (log.file == EventLog::File::LogStore) {
            const QString path = TempPath() + QStringLiteral("/Data1.DAT");
            std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(log.store.data()),
                    std::streamsize(log.store.size()));
            window.resize(1024, 700);
            window.show();
            w = logs.opening().OpenChosenFile(path);
            QCoreApplication::processEvents();
        } else if (log.file == EventLog::File::Download) {
            window.resize(1024, 700);
            window.show();
            w = logs.opening().OpenDownloadedLog(log.document.Config,
                QByteArray(reinterpret_cast<const char*>(log.store.data()), qsizetype(log.store.size())),
                0.0);
            QCoreApplication::processEvents();
        } else if (log.file == EventLog::File::Wzdx) {
            const QString path = TempPath() + QStringLiteral("/events.wzdx");
            if (!SaveWzdx(log.document, path.toStdString()))
                return nullptr;
            window.resize(1024, 700);
            window.show();
            w = logs.opening().OpenChosenFile(path);
            QCoreApplication::processEvents();
        } else {
            w = openDocument(log.document);
        }
        if (!w)
            return nullptr;
        naming_ = w->Config.NomFa;
        events_.clear();
        values_.clear();
        channelOfName_.clear();
        for (const Planted& p : log.planted) {
            Event e { p, std::nullopt, 0, -1 };
            for (std::uint32_t i = 0; i < w->Records.Count(); ++i) {
                const Base& r = *w->Records.Get(i);
                if (r.kindTag != p.kind || !sameSecond(r.time, p.time))
                    continue;
                const auto cells = EventCellsOf(r);
                e.time = r.time;
                e.value = cells ? cells->value : std::nullopt;
                e.storedChannel = cells ? cells->channel : -1;
            }
            EXPECT_GE(e.storedChannel, 0) << log.name << ": no event of kind " << int(p.kind)
                                          << " at its time on channel " << p.channel;
            if (e.storedChannel >= 0)
                events_.push_back(e);
        }
        // Each channel's values: those its records hold and its events'.
        // The recorder keeps its second input as input 1 in the records that keep values by
        // input (harmonics, flicker, captures), as the fourth voltage in its half-cycle values.
        const bool recorder = w->Config.instrumentType == Instrument::Recorder6250;
        for (std::uint32_t i = 0; i < w->Records.Count(); ++i) {
            const Base& r = *w->Records.Get(i);
            for (int c = 0; c < 8; ++c) {
                if (!TestChannelBit(unsigned(c), r.channelMask))
                    continue;
                const int channel = recorder && c == 1 ? 3 : c;
                std::set<float>& own = values_[channel];
                if (const auto v = CountedValuesAt(r, { ChannelSlot(c, r.channelMask), c }))
                    own.insert({ v->min, v->avg, v->max });
                if (r.kindTag == VHarm::KindTag && c < 4)
                    for (const ArmMaxMedMin& o : static_cast<const VHarm&>(r).orders[std::size_t(c)])
                        own.insert(o.average.magnitude);
                if (r.kindTag == Transitorio::KindTag)
                    for (const float sample : static_cast<const Transitorio&>(r).samples[std::size_t(c)])
                        own.insert(float(sample * charts::kTransientSampleScale));
            }
        }
        for (const Event& e : events_)
            if (e.value)
                values_[e.planted.channel].insert(*e.value);
        std::sort(events_.begin(), events_.end(),
            [](const Event& a, const Event& b) { return a.time < b.time; });
        return w;
    }

    // The Voltage and Current page with every box ticked: each chart names its channel, and
    // each event is drawn on the chart of its channel alone, a dip or a swell at its value.
    void checkVoltageAndCurrent(TVen& log, const std::string& where)
    {
        log.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        QCoreApplication::processEvents();
        for (QCheckBox* box : window.ChannelBoxes())
            if (box->isEnabled() && !box->isChecked() && box->isVisibleTo(&window)) {
                box->click();
                QCoreApplication::processEvents();
            }
        const charts::GraficosPanel& panel = log.panelOf(LogPage::VoltsAmps);
        const auto shown = [&](int c) -> platform::Chart* {
            return panel.Visible[c] && panel.Graficos[c] ? panel.Graficos[c].data() : nullptr;
        };
        for (int c = 0; c < charts::kChartsPerPanel; ++c)
            if (platform::Chart* chart = shown(c)) {
                const std::set<QString> title =
                    names(chart->leftAxis().title(), where + ", chart " + std::to_string(c));
                if (title.size() == 1)
                    channelOfName_[*title.begin()] = c;
            }
        const auto checkEvent = [&](const Event& e) {
            const int own = e.planted.channel;
            const std::string at = where + ", Voltage and Current, " + describe(e);
            for (int c = 0; c < charts::kChartsPerPanel; ++c) {
                platform::Chart* chart = shown(c);
                if (!chart)
                    continue;
                const bool drawn = drawsEvent(*chart, e);
                // A recorder's first input stops it measuring altogether: its interruptions
                // band both charts.
                const bool everyChart = e.planted.kind == Interrupcion::KindTag &&
                    GapsStopEveryChannel(log.Config.instrumentType) && own == 0;
                if (c == own) {
                    EXPECT_TRUE(drawn) << at << ": not on the chart of its channel";
                } else if (!everyChart) {
                    EXPECT_FALSE(drawn) << at << ": on the chart '"
                                        << chart->leftAxis().title().toStdString() << "'";
                }
            }
            EXPECT_TRUE(shown(own)) << at << ": its channel has no chart";
        };
        // A chart the boxes of the lines leave out (a Q56 shows its neutral with the phases
        // only) comes with its own box.
        std::set<int> later;
        for (const Event& e : events_)
            if (shown(e.planted.channel))
                checkEvent(e);
            else
                later.insert(e.planted.channel);
        for (const int c : later) {
            QCheckBox* box = window.ChannelBoxes()[std::size_t(c)];
            if (box->isEnabled() && !box->isChecked()) {
                box->click();
                QCoreApplication::processEvents();
            }
            if (platform::Chart* chart = shown(c)) {
                const std::set<QString> title = names(chart->leftAxis().title(), where);
                if (title.size() == 1 && !channelOfName_.count(*title.begin()))
                    channelOfName_[*title.begin()] = c;
            }
            for (const Event& e : events_)
                if (e.planted.channel == c)
                    checkEvent(e);
        }
    }

    // A dip or swell mark at the event's time and value, or an interruption band from its time.
    static bool drawsEvent(const platform::Chart& chart, const Event& e)
    {
        for (int s = 0; s < chart.seriesCount(); ++s) {
            const platform::ChartSeries& series = chart.series(s);
            const QString title = series.title();
            if (isDipOrSwell(e.planted.kind)) {
                const QString wanted =
                    e.planted.kind == Dip::KindTag ? QStringLiteral("Dip") : QStringLiteral("Swell");
                if (title != wanted)
                    continue;
                for (std::size_t i = 0; i < series.count(); ++i)
                    if (sameSecond(series.x(i), e.time) &&
                        (!e.value || sameValue(float(series.y(i)), *e.value)))
                        return true;
            } else if (title == QStringLiteral("Interr") && series.count() > 0 &&
                sameSecond(series.x(0), e.time)) {
                return true;
            }
        }
        return false;
    }

    std::string describe(const Event& e) const
    {
        const char* kind = e.planted.kind == Dip::KindTag ? "dip"
            : e.planted.kind == Swell::KindTag           ? "swell"
                                                         : "interruption";
        return std::string(kind) + " of channel " + std::to_string(e.planted.channel) +
            " (recorded as " + std::to_string(e.storedChannel) + ")";
    }

    // The name of a channel, as its chart gives it.
    QString nameOf(int channel) const
    {
        for (const auto& [name, c] : channelOfName_)
            if (c == channel)
                return name;
        return {};
    }

    // Dips and Swells offers a box for each channel with events, named as the channel, and
    // none for a channel the log lacks; with one box ticked it counts that channel's events.
    void checkDipsAndSwells(TVen& log, const std::string& where)
    {
        log.HojaPestanyas->setCurrentIndex(LogPage::DipsSwells);
        QCoreApplication::processEvents();
        const std::string at = where + ", Dips and Swells";
        const std::set<QString> offered = shownBoxNames(at, true);
        for (const QString& name : offered)
            EXPECT_TRUE(valuesOfName(name))
                << at << ": a box names " << name.toStdString() << ", a channel the log lacks";
        std::set<int> channels;
        for (const Event& e : events_)
            channels.insert(e.planted.channel);
        for (const int channel : channels) {
            const QString name = nameOf(channel);
            if (!offered.count(name)) {
                ADD_FAILURE() << at << ": no box for channel " << channel << " ("
                              << name.toStdString() << ")";
                continue;
            }
            for (QCheckBox* box : window.ChannelBoxes()) {
                if (!box->isEnabled() || !box->isVisibleTo(&window))
                    continue;
                const bool mine = names(box->text(), at).count(name) > 0;
                if (box->isChecked() != mine) {
                    box->click();
                    QCoreApplication::processEvents();
                }
            }
            // A point for each event of a known extreme, the others in the grids' last row.
            std::map<QString, std::size_t> counted;
            const platform::Chart& chart = *log.DipsSwells->GrDipsSwells;
            for (int s = 0; s < chart.seriesCount(); ++s)
                counted[chart.series(s).title()] += chart.series(s).count();
            const auto unknown = [](const QTableWidget& grid) {
                std::size_t n = 0;
                const int last = grid.rowCount() - 1;
                if (last >= 0 && grid.item(last, 0) &&
                    grid.item(last, 0)->text() == QStringLiteral("u not known"))
                    for (int c = 1; c < grid.columnCount(); ++c)
                        n += grid.item(last, c) ? grid.item(last, c)->text().toUInt() : 0;
                return n;
            };
            counted[QStringLiteral("Dips")] += unknown(*log.DipsSwells->RejillaDips);
            counted[QStringLiteral("Swells")] += unknown(*log.DipsSwells->RejillaSwells);
            std::map<QString, std::size_t> own;
            for (const Event& e : events_)
                if (e.planted.channel == channel)
                    ++own[e.planted.kind == Dip::KindTag ? QStringLiteral("Dips")
                            : e.planted.kind == Swell::KindTag ? QStringLiteral("Swells")
                                                                : QStringLiteral("Intr")];
            for (const auto& [series, count] : own)
                EXPECT_EQ(counted[series], count)
                    << at << ", " << name.toStdString() << " alone: " << series.toStdString();
        }
    }

    // Each event's value stands in a shown column of the spreadsheet, of its row; the column
    // checks hold every value to the names of its head.
    void checkSpreadsheetEvents(TVen& log, const std::string& where)
    {
        // Tall enough for every row.
        window.resize(1024, 1600);
        QCoreApplication::processEvents();
        const sheet::SheetWindowModel& model = log.Spreadsheet->model();
        checkSpreadsheet(log, where, [&model](int row) { return !model.cell(row, 2).isEmpty(); });
        std::size_t next = 0;
        for (int row = 0; row < model.rowCount() && next < events_.size(); ++row) {
            if (model.cell(row, 2).isEmpty())
                continue; // no event
            const Event& e = events_[next++];
            if (isDipOrSwell(e.planted.kind) && !e.value)
                continue; // nothing to show
            const QString head = nameOf(e.planted.channel);
            const std::string at = where + ", spreadsheet row " + std::to_string(row) + " (" +
                model.cell(row, 1).toStdString() + "), " + describe(e);
            bool found = false;
            for (int column = 3; column < model.columnCount(); ++column) {
                const std::optional<float> value = numberIn(model.cell(row, column));
                if (!value || !sameValue(*value, e.value.value_or(0.0f)))
                    continue;
                const QString columnHead =
                    model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                if (!log.Spreadsheet->Rejilla->isColumnHidden(column) &&
                    names(columnHead, at).count(head))
                    found = true;
            }
            EXPECT_TRUE(found) << at << ": its value stands in no shown column of "
                               << head.toStdString();
        }
        EXPECT_EQ(next, events_.size()) << where << ": the spreadsheet shows fewer events";
        window.resize(1024, 700);
        QCoreApplication::processEvents();
    }

    // The export of events: heads named, each event's value under its channel's name.
    void checkEventExport(TVen& log, const std::string& where)
    {
        checkExport(log, where + ", events", true);
        OfferedExport offered = ExportOfEveryOffer(log);
        offered.options.onlyEvents = true;
        const std::vector<QStringList> rows = exportRows(offered.options, offered.view);
        ASSERT_GT(rows.size(), 1u) << where;
        std::size_t next = 0;
        for (std::size_t r = 1; r < rows.size() && next < events_.size(); ++r) {
            if (rows[r].size() < 4)
                continue;
            const Event& e = events_[next++];
            const std::string at = where + ", export of events, " + describe(e);
            // A dip or swell whose extreme is not known leaves its cell empty, "#" in the others.
            const bool valueless = isDipOrSwell(e.planted.kind) && !e.value;
            bool found = false;
            for (int column = 4; column < rows[r].size() && column < rows[0].size(); ++column) {
                const bool own = names(rows[0][column], at).count(nameOf(e.planted.channel)) > 0;
                if (valueless) {
                    found = found || (own && rows[r][column].isEmpty());
                } else if (const auto value = numberIn(rows[r][column]);
                           value && sameValue(*value, e.value.value_or(0.0f))) {
                    found = found || own;
                }
            }
            EXPECT_TRUE(found) << at << ": not under " << nameOf(e.planted.channel).toStdString()
                               << " in '" << rows[r].join(' ').toStdString() << "'";
        }
        EXPECT_EQ(next, events_.size()) << where << ": the export of events holds fewer";
    }

    // The spreadsheet printed, with the names of each column's heads (its voltage's on the
    // first head line, its current's on the second) by page and x, and the head lines.
    struct Printout {
        sheettest::RecordingCanvas canvas;
        std::map<std::pair<int, int>, std::set<QString>> heads;
        std::set<std::pair<int, int>> headLines;
    };
    // The spreadsheet printed as its page shows it.
    Printout print(TVen& log, const std::string& where) const
    {
        log.HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        QCoreApplication::processEvents();
        const SpreadsheetPrintLog printed(log);
        Printout out;
        // Wide enough for every head whole.
        out.canvas.width *= 2;
        sheet::PrintSpreadsheet(printed, out.canvas);
        for (const auto& t : out.canvas.texts)
            if (t.text.ends_with(" Min") || t.text.ends_with(" Avg") || t.text.ends_with(" Max")) {
                for (const QString& name :
                    names(QString::fromStdString(t.text), where + ", printout head"))
                    out.heads[{ t.page, t.x }].insert(name);
                out.headLines.insert({ t.page, t.y });
            }
        return out;
    }

    // The spreadsheet's printout: each event's value under a head of its channel's name.
    void checkPrintout(TVen& log, const std::string& where)
    {
        const Printout printout = print(log, where);
        const sheettest::RecordingCanvas& canvas = printout.canvas;
        const auto& heads = printout.heads;
        const auto& headTexts = printout.headLines;
        // A grid column of both voltages of a phase ("L1N(V), L12(V) / L1(A)") prints the
        // first's name alone in the room of its head: the other stands under it too.
        std::map<QString, std::set<QString>> printedAs;
        const sheet::SheetWindowModel& model = log.Spreadsheet->model();
        for (int column = 3; column < model.columnCount(); ++column) {
            const QString head = model.headerData(column, Qt::Horizontal, Qt::DisplayRole)
                                     .toString()
                                     .section(QLatin1Char('/'), 0, 0);
            const std::set<QString> first = names(head.section(QLatin1Char('('), 0, 0), where);
            for (const QString& name : names(head, where))
                printedAs[name].insert(first.begin(), first.end());
        }
        for (const Event& e : events_) {
            const std::string at = where + ", printout, " + describe(e);
            const QString own = nameOf(e.planted.channel);
            const auto printedOwn = [&](const std::set<QString>& head) {
                if (head.count(own))
                    return true;
                for (const QString& name : printedAs[own])
                    if (head.count(name))
                        return true;
                return false;
            };
            bool found = false;
            if (isDipOrSwell(e.planted.kind) && !e.value)
                continue; // nothing to print
            for (const auto& t : canvas.texts) {
                const auto head = heads.find({ t.page, t.x });
                if (head == heads.end() || headTexts.count({ t.page, t.y }))
                    continue;
                const std::optional<float> value = numberIn(QString::fromStdString(t.text));
                if (!value || !sameValue(*value, e.value.value_or(0.0f)))
                    continue;
                // An interruption's "0" of another event stands under another name.
                if (printedOwn(head->second))
                    found = true;
                else if (e.value)
                    ADD_FAILURE() << at << ": its value under "
                                  << QStringList(head->second.begin(), head->second.end())
                                         .join('/')
                                         .toStdString();
            }
            EXPECT_TRUE(found) << at << ": not under " << own.toStdString();
        }
    }

    // The EN50160 report counts the events of the phases, not the neutral's.
    void checkReport(TVen& log, const std::string& where)
    {
        const en50160::Evaluation evaluation = en50160::Evaluate(log.Records, log.Config);
        std::uint32_t counted = 0;
        for (const en50160::Week& week : evaluation.weeks) {
            const en50160::EventCounts& events = week.events;
            for (const auto& row : events.dips)
                for (std::uint32_t n : row)
                    counted += n;
            for (const auto& row : events.swells)
                for (std::uint32_t n : row)
                    counted += n;
            counted +=
                events.shortInterruptions + events.longInterruptions + events.unclassified;
        }
        std::uint32_t phases = 0;
        for (const Event& e : events_)
            phases += e.planted.channel < 3 ? 1 : 0;
        EXPECT_EQ(counted, phases) << where << ", EN50160 report";
    }

    void check(EventLog& log)
    {
        TVen* w = openLog(log);
        ASSERT_NE(w, nullptr) << log.name;
        ASSERT_FALSE(events_.empty()) << log.name;
        checkVoltageAndCurrent(*w, log.name);
        checkSpreadsheetEvents(*w, log.name);
        checkEventExport(*w, log.name);
        checkPrintout(*w, log.name);
        checkReport(*w, log.name);
        // Last: its boxes choose the events the export and the printout take.
        checkDipsAndSwells(*w, log.name);
        closeLogs();
    }

    // The names each input's records keep its values under, learnt from the Voltage and
    // Current charts.
    void learnNames(TVen& log, const std::string& where)
    {
        channelOfName_.clear();
        checkVoltageAndCurrent(log, where);
        for (const int c : std::set<int>(inputChannelsOf_.begin(), inputChannelsOf_.end()))
            ASSERT_FALSE(nameOf(c).isEmpty()) << where << ": channel " << c << " has no chart";
    }

    // The value series of a chart, each value one its name stands over; returns the names.
    std::set<QString> checkSeries(const platform::Chart& chart, const QString& ofChart,
        const std::set<QString>& boxes, const std::string& at)
    {
        std::set<QString> named;
        for (int s = 0; s < chart.seriesCount(); ++s) {
            const platform::ChartSeries& series = chart.series(s);
            if (platform::isReservedSeriesTitle(series.title()) ||
                series.role().values == platform::SeriesValues::Other)
                continue;
            const std::set<QString> legend = names(series.title(), at + " legend");
            for (const QString& name : legend)
                EXPECT_TRUE(boxes.count(name))
                    << at << ": legend '" << name.toStdString() << "' names no box";
            const QString name =
                !ofChart.isEmpty() ? ofChart : legend.size() == 1 ? *legend.begin() : QString();
            if (name.isEmpty())
                continue;
            named.insert(name);
            for (std::size_t i = 0; i < series.count(); ++i)
                expectValueOf(name, float(series.y(i)), at + " " + series.title().toStdString());
        }
        return named;
    }

    // Flicker and Harmonics: a chart for each input, named as its channel, drawing the
    // values of that input alone.
    void checkInputCharts(TVen& log, int page, const std::string& where)
    {
        ASSERT_TRUE(log.HojaPestanyas->isTabVisible(page)) << where << ", page " << page;
        log.HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const std::string at = where + ", " + log.HojaPestanyas->tabText(page).toStdString();
        const std::set<QString> boxes = shownBoxNames(at);
        const charts::GraficosPanel& panel = log.panelOf(page);
        std::set<QString> charted;
        for (int c = 0; c < charts::kChartsPerPanel; ++c) {
            platform::Chart* chart = panel.Graficos[c].data();
            if (!chart || !panel.Visible[c])
                continue;
            const std::string atChart = at + ", chart " + std::to_string(c);
            const std::set<QString> title = names(chart->leftAxis().title(), atChart);
            ASSERT_EQ(title.size(), 1u) << atChart << ": '"
                                        << chart->leftAxis().title().toStdString() << "'";
            EXPECT_TRUE(boxes.count(*title.begin())) << atChart << ": its title names no box";
            if (!checkSeries(*chart, *title.begin(), boxes, atChart).empty())
                charted.insert(*title.begin());
        }
        for (const int c : inputChannelsOf_)
            EXPECT_TRUE(charted.count(nameOf(c)))
                << at << ": no chart draws the values of " << nameOf(c).toStdString();
    }

    // Transients: each capture drawn under its channel's name, with its channel's box and its
    // samples, and read out under that name.
    void checkTransients(TVen& log, const std::string& where)
    {
        ASSERT_TRUE(log.HojaPestanyas->isTabVisible(LogPage::Transients)) << where;
        log.HojaPestanyas->setCurrentIndex(LogPage::Transients);
        QCoreApplication::processEvents();
        const int count = log.count(CountTransitorio);
        ASSERT_EQ(count, int(captureChannels_.size())) << where;
        for (int n = 1; n <= count; ++n) {
            log.IrATransitorio(n);
            QCoreApplication::processEvents();
            const QString own = nameOf(captureChannels_[std::size_t(n - 1)]);
            const std::string at = where + ", transient " + std::to_string(n) + " of " +
                own.toStdString();
            const std::set<QString> boxes = shownBoxNames(at, true);
            EXPECT_TRUE(boxes.count(own)) << at << ": no box of its channel";
            platform::Chart* chart = log.panelOf(LogPage::Transients).Graficos[0].data();
            ASSERT_NE(chart, nullptr) << at;
            EXPECT_EQ(checkSeries(*chart, {}, boxes, at), std::set<QString> { own }) << at;
            // The read-out at the middle of the capture.
            charts::PanelHost* host = logs.panelHost();
            ASSERT_NE(host, nullptr);
            charts::ReadoutContext context = host->readoutContext(LogPage::Transients);
            context.x = chart->bottomAxis().minimum() +
                (chart->bottomAxis().maximum() - chart->bottomAxis().minimum()) / 2;
            const QString text =
                charts::composeReadout(context, charts::readoutSeriesAt(*chart, context.x));
            bool read = false;
            for (const QString& line : text.split(QLatin1Char('\r'))) {
                const std::set<QString> named = names(line, at + ", read-out");
                const std::optional<float> value =
                    numberIn(line.section(QLatin1Char(' '), -1, -1, QString::SectionSkipEmpty));
                if (named.size() == 1 && value) {
                    expectValueOf(*named.begin(), *value, at + ", read-out '" +
                            line.toStdString() + "'");
                    read = read || *named.begin() == own;
                }
            }
            EXPECT_TRUE(read) << at << ": the read-out '" << text.toStdString()
                              << "' reads no value of " << own.toStdString();
        }
    }

    // The spreadsheet's printout: every value under a head of one name is that name's.
    void checkPrintedValues(TVen& log, const std::string& where)
    {
        const Printout printout = print(log, where);
        const sheettest::RecordingCanvas& canvas = printout.canvas;
        const auto& heads = printout.heads;
        const auto& headLines = printout.headLines;
        std::set<QString> read;
        for (const auto& t : canvas.texts) {
            const auto head = heads.find({ t.page, t.x });
            if (head == heads.end() || head->second.size() != 1 || headLines.count({ t.page, t.y }))
                continue;
            if (const std::optional<float> value = numberIn(QString::fromStdString(t.text))) {
                expectValueOf(*head->second.begin(), *value,
                    where + ", printout '" + t.text + "'");
                read.insert(*head->second.begin());
            }
        }
        for (const int c : inputChannelsOf_)
            EXPECT_TRUE(read.count(nameOf(c)))
                << where << ": the printout shows no value of " << nameOf(c).toStdString();
    }

    void checkInputs(EventLog& log)
    {
        inputChannelsOf_ = log.inputChannels;
        captureChannels_ = log.inputChannels;
        TVen* w = openLog(log);
        ASSERT_NE(w, nullptr) << log.name;
        learnNames(*w, log.name);
        checkInputCharts(*w, LogPage::Flicker, log.name);
        checkInputCharts(*w, LogPage::NuevosArmonicos, log.name);
        checkTransients(*w, log.name);
        const std::set<QString> phases = checkStatistics(*w, log.name);
        for (const int c : inputChannelsOf_)
            EXPECT_TRUE(phases.count(nameOf(c)))
                << log.name << ": the statistics show no value of " << nameOf(c).toStdString();
        checkSpreadsheet(*w, log.name);
        checkExport(*w, log.name);
        checkPrintedValues(*w, log.name);
        closeLogs();
    }

    std::vector<int> inputChannelsOf_;
    std::vector<int> captureChannels_;
    std::vector<Event> events_;
    std::map<int, std::set<float>> values_;
    std::map<QString, int> channelOfName_;
};

TEST_F(EventChannelViewsTest, RecorderEventsOfBothInputs)
{
    EventLog log;
    log.name = "recorder";
    RecorderLog(log);
    check(log);
}

// The recorder's flicker, harmonics and captures of both inputs: the second input's drawn,
// read out, listed, exported and printed as its channel (NG), with its own values.
TEST_F(EventChannelViewsTest, RecorderValuesOfBothInputs)
{
    EventLog log;
    log.name = "recorder inputs";
    RecorderInputsLog(log);
    checkInputs(log);
}

// The logger's wirings with the trend mode of each: wye, two-element delta, three-element
// delta (mode 0), split phase (mode 1), single phase (mode 2).
TEST_F(EventChannelViewsTest, LoggerEventsOfEveryWiring)
{
    const struct {
        int mode, wiring;
    } recordings[] = { { 0, 0 }, { 0, 1 }, { 0, 4 }, { 1, 3 }, { 2, 2 } };
    for (const auto& r : recordings) {
        EventLog log;
        log.name = "logger mode " + std::to_string(r.mode) + " wiring " + std::to_string(r.wiring);
        LoggerLog(log, r.mode, r.wiring);
        check(log);
    }
}

// Every raw wiring code of the analyser's log stores, with the wiring the log takes.
TEST_F(EventChannelViewsTest, AnalyserLogStoreEventsOfEveryWiring)
{
    const std::pair<int, unsigned> wirings[] { { 0, 2 }, { 1, 5 }, { 2, 3 }, { 3, 6 }, { 4, 0 },
        { 5, 4 }, { 6, 7 }, { 7, 8 }, { 12, 1 }, { 13, 9 } };
    for (const auto& [raw, wiring] : wirings) {
        EventLog log;
        log.name = "log store of wiring " + std::to_string(wiring);
        LogStoreLog(log, raw, wiring);
        check(log);
    }
}

TEST_F(EventChannelViewsTest, Q56EventsOfEveryWiring)
{
    for (unsigned wiring = 0; wiring < WiringCount; ++wiring) {
        EventLog log;
        log.name = "Q56 wiring " + std::to_string(wiring);
        Q56Log(log, wiring);
        check(log);
    }
}

} // namespace
