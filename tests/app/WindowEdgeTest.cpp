// A time window that starts between two records, on every trend page of a logger's log and the
// harmonic time lines of an analyser's log, in the main window at its default size: each stair
// starts at the window's start with the value the record before it holds there, as a wider
// window shows it.
#include "OpenLogMainWindowTest.h"

#include "charts/GraficosPanel.h"
#include "ClampImageBuilder.h"
#include "charts/VerticalScale.h"
#include "decoders/Decode582Memory.h"
#include "decoders/RecorderDecoder.h"
#include "logfile/WzdReader.h"
#include "logview/PageTable.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/TimeWindow.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "platform/core/FormatDateTime.h"
#include "stats/core/StatsComputation.h"
#include "stats/core/StatsValueRule.h"
#include "tests/instruments/RecorderMemoryFixture.h"
#include "tools/harmonicsdemo/HarmonicsDemoLog.h"
#include "tools/wzdgen/WzdLogMaker.h"

#include <QAbstractButton>
#include <QAction>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr double kMinute = 1.0 / 1440;

using WindowEdgeTest = OpenLogMainWindowTest;

struct Stair {
    double firstTime;
    double firstValue;
    double valueAt; // the value held at the time asked for
    bool inAxis;
};

// Calls f(chart number, chart, series) with each stair series of values on the shown charts of
// the page on view.
template<class F> void forEachValueStair(TVen& log, int page, F&& f)
{
    const charts::GraficosPanel& panel = log.panelOf(page);
    for (int c = 0; c < charts::kChartsPerPanel; ++c) {
        const platform::Chart* chart = panel.Graficos[c].data();
        if (!chart || !panel.Visible[c])
            continue;
        for (int i = 0; i < chart->seriesCount(); ++i) {
            const platform::ChartSeries& s = chart->series(i);
            if (s.stairs() == platform::StairStyle::InvertedStairs &&
                !charts::isEventMarkTitle(s.title()) &&
                !s.title().startsWith(QLatin1String("ignorar")))
                f(c, *chart, s);
        }
    }
}

// The stairs of a page's charts by chart and title, drawn for the window [from, to].
std::map<std::string, Stair> stairsOf(TVen& log, int page, double from, double to, double at)
{
    log.WindowStart = from;
    log.WindowEnd = to;
    log.CambiarVentanaTiempo();
    log.HojaPestanyas->setCurrentIndex(page);
    QCoreApplication::processEvents();
    std::map<std::string, Stair> out;
    forEachValueStair(
        log, page, [&](int c, const platform::Chart& chart, const platform::ChartSeries& s) {
            if (s.count() == 0)
                return;
            std::size_t held = 0;
            while (held + 1 < s.count() && s.x(held + 1) <= at)
                ++held;
            const platform::ChartAxis& axis = chart.axis(s.verticalAxis());
            out[std::to_string(c) + " " + s.title().toStdString()] = { s.x(0), s.y(0), s.y(held),
                axis.minimum() <= s.minY() && s.maxY() <= axis.maximum() };
        });
    return out;
}

// A page and the boxes that show its stairs over time (the harmonic pages open on a spectrum).
struct EdgePage {
    int page;
    std::vector<const char*> boxes;
};

// The logs and their pages: a logger's trend pages, and an analyser's harmonic time lines of
// orders, THD and K-factor.
struct EdgeLog {
    const char* name;
    void (*make)(LogDocument&);
    std::vector<EdgePage> pages;
};

void makeHarmonicsLog(LogDocument& document)
{
    document.Config.instrumentType = Instrument::AnalyserLogStore;
    document.Config.interval = harmonicsdemo::kInterval;
    harmonicsdemo::makeLog(document.Records, false, 144);
}

// Zoomed to an hour that starts four minutes after a record of the ten-minute trends: the stretch
// up to the window's first record was blank on every page, the record before the window never
// read from the cache.
TEST_F(WindowEdgeTest, EveryTrendPageHoldsTheRecordBeforeTheWindowFromItsStart)
{
    const EdgeLog edgeLogs[] = {
        { "logger", [](LogDocument& d) { demolog::MakeDemoDocument(d, 50, 1); },
            { { LogPage::VoltsAmps, {} }, { LogPage::FreqUnbal, {} }, { LogPage::Power, {} },
                { LogPage::PowerUnbalance, {} }, { LogPage::Energy, {} },
                { LogPage::EnergyLosses, {} } } },
        { "analyser", makeHarmonicsLog,
            { { LogPage::NuevosArmonicos, { "ArmTimeEvol", "ArmTHD", "CheckKFactorA", "Arm5" } },
                { LogPage::PowerHarm, { "ArmWTimeEvol", "ArmWTHD", "CheckKFactorW", "ArmW5" } } } },
    };
    for (const EdgeLog& edgeLog : edgeLogs) {
        SCOPED_TRACE(edgeLog.name);
        closeLogs();
        LogDocument document;
        edgeLog.make(document);
        TVen* log = openDocument(document);
        ASSERT_NE(log, nullptr);
        ASSERT_DOUBLE_EQ(log->Config.interval, 10 * kMinute);
        const double record = log->Records.FirstTime() + 180 * kMinute;
        const double start = record + 4 * kMinute;
        const double end = start + 60 * kMinute;
        for (const EdgePage& edgePage : edgeLog.pages) {
            const int page = edgePage.page;
            const std::string name = log->HojaPestanyas->tabText(page).toStdString();
            if (!log->HojaPestanyas->isTabVisible(page)) {
                ADD_FAILURE() << name << " not shown";
                continue;
            }
            log->HojaPestanyas->setCurrentIndex(page);
            for (const char* box : edgePage.boxes) {
                auto* b = log->HojaPestanyas->widget(page)->findChild<QAbstractButton*>(
                    QLatin1String(box));
                ASSERT_NE(b, nullptr) << name << " " << box;
                if (!b->isChecked())
                    b->click();
            }
            const auto wide = stairsOf(*log, page, start - 30 * kMinute, end, start);
            const auto zoomed = stairsOf(*log, page, start, end, start);
            EXPECT_FALSE(zoomed.empty()) << name;
            for (const auto& [title, stair] : zoomed) {
                const std::string where = name + " chart " + title;
                EXPECT_DOUBLE_EQ(stair.firstTime, start) << where;
                const auto before = wide.find(title);
                ASSERT_NE(before, wide.end()) << where;
                EXPECT_DOUBLE_EQ(stair.firstValue, before->second.valueAt) << where;
                EXPECT_TRUE(stair.inAxis) << where;
            }
        }
    }
}

// The read-out at the left edge of a window that starts four minutes after a record shows that
// record's values and names its time, not the window's start where its stair begins.
TEST_F(WindowEdgeTest, TheReadoutAtTheWindowStartNamesTheRecordsOwnTime)
{
    TVen* log = openDemoLog();
    ASSERT_NE(log, nullptr);
    window.ViewCursors->trigger();
    const double record = log->Records.FirstTime() + 180 * kMinute;
    const double start = record + 4 * kMinute;
    const platform::DateTimeTexts& formats = platform::systemRegionalFormats().dateTime;
    const auto clock = [&formats](double t) {
        return QString::fromStdString(platform::formatDateTime(t, "tt", formats));
    };
    for (const int page : { LogPage::VoltsAmps, LogPage::FreqUnbal, LogPage::Power,
             LogPage::PowerUnbalance, LogPage::Energy }) {
        const std::string name = log->HojaPestanyas->tabText(page).toStdString();
        stairsOf(*log, page, start, start + 60 * kMinute, start);
        charts::GraficosPanel& panel = log->panelOf(page);
        const int c = int(std::find(std::begin(panel.Visible), std::end(panel.Visible), true) -
            std::begin(panel.Visible));
        ASSERT_LT(c, charts::kChartsPerPanel) << name;
        platform::Chart& chart = *panel.Graficos[c];
        panel.CursorSnapChange(&chart, start);
        const platform::ChartSeries& box = chart.series(chart.seriesCount() - 1);
        ASSERT_EQ(box.title(), platform::kTitleMarca) << name;
        const QString text = box.label(0);
        EXPECT_TRUE(text.contains(clock(record))) << name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(clock(start))) << name << ": " << text.toStdString();
    }
}

// A page drawn for one window and shown again after the window moved on another page, by the
// zoom commands or the time scroll bar, shows the window it moved to: it was kept as drawn for
// the old one.
TEST_F(WindowEdgeTest, APageShownAgainAfterTheWindowMovedShowsTheNewWindow)
{
    TVen* log = openDemoLog();
    ASSERT_NE(log, nullptr);
    const std::pair<const char*, std::function<void()>> moves[] = {
        { "zoom in", [&] { window.BotonZoomMas->trigger(); } },
        { "zoom in again", [&] { window.BotonZoomMas->trigger(); } },
        { "scroll bar",
            [&] { log->BarraDesplGrafico->triggerAction(QAbstractSlider::SliderPageStepAdd); } },
        { "zoom out", [&] { window.BotonZoomMenos->trigger(); } },
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        QCoreApplication::processEvents();
        log->HojaPestanyas->setCurrentIndex(LogPage::FreqUnbal);
        QCoreApplication::processEvents();
        const TimeWindow before { log->WindowStart, log->WindowEnd };
        move();
        QCoreApplication::processEvents();
        EXPECT_TRUE(log->WindowStart != before.start || log->WindowEnd != before.end);
        log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        QCoreApplication::processEvents();
        const platform::Chart* chart = log->panelOf(LogPage::VoltsAmps).Graficos[0].data();
        ASSERT_NE(chart, nullptr);
        EXPECT_DOUBLE_EQ(chart->axis(platform::ChartAxisId::Bottom).minimum(), log->WindowStart);
        EXPECT_DOUBLE_EQ(chart->axis(platform::ChartAxisId::Bottom).maximum(), log->WindowEnd);
    }
}

// Twenty-six minutes without measurements on channel 0, from five minutes after a record of the
// ten-minute trends, and a window that starts inside them: the band and its duration stay, and
// the record before the band, which holds only up to it on the band's channel, is drawn across
// none of it there.
TEST_F(WindowEdgeTest, AWindowStartingInAPeriodWithoutMeasurementsKeepsItsBand)
{
    // The demonstration log, blank over the gap but for the period's own record.
    LogDocument full;
    demolog::MakeDemoDocument(full, 50, 1);
    const double record = full.Records.FirstTime() + 180 * kMinute;
    const double gapStart = record + (4 * 60 + 55) / 86400.0;
    const double gapEnd = record + (31 * 60 + 13) / 86400.0;
    LogDocument blank;
    blank.Config = full.Config;
    for (std::uint32_t i = 0; i < full.Records.Count(); ++i) {
        const Base& r = *full.Records.Get(i);
        if (r.time > gapStart && r.time < gapEnd)
            continue;
        if (r.time > gapStart && blank.Records.CountOfKind(SinMedidas::KindTag) == 0) {
            RecordPtr gap = MakeRecord(SinMedidas::KindTag);
            gap->time = gapStart;
            static_cast<SinMedidas&>(*gap).duration = gapEnd - gapStart;
            blank.Records.Add(std::move(gap));
        }
        blank.Records.Add(CopyRecord(r));
    }
    TVen* log = openDocument(blank);
    ASSERT_NE(log, nullptr);
    const double start = record + 10 * kMinute;
    const double end = start + 40 * kMinute;
    for (const int page : { LogPage::VoltsAmps, LogPage::FreqUnbal, LogPage::Power,
             LogPage::PowerUnbalance, LogPage::Energy, LogPage::EnergyLosses }) {
        const std::string name = log->HojaPestanyas->tabText(page).toStdString();
        log->WindowStart = start;
        log->WindowEnd = end;
        log->CambiarVentanaTiempo();
        log->HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const charts::GraficosPanel& panel = log->panelOf(page);
        for (int c = 0; c < charts::kChartsPerPanel; ++c) {
            const platform::Chart* chart = panel.Graficos[c].data();
            if (!chart || !panel.Visible[c])
                continue;
            const std::string where = name + " chart " + std::to_string(c);
            bool band = false;
            bool label = false;
            for (int i = 0; i < chart->seriesCount(); ++i) {
                const platform::ChartSeries& s = chart->series(i);
                if (s.title() == QLatin1String("NoMeas")) {
                    band = band || (s.minX() <= start && s.maxX() >= gapEnd - 1e-9);
                } else if (s.title() == QLatin1String("LabelDuracion")) {
                    for (std::size_t p = 0; p < s.count(); ++p)
                        label = label || (start <= s.x(p) && s.x(p) <= gapEnd);
                } else if (s.count() > 0 && s.stairs() == platform::StairStyle::InvertedStairs &&
                    !charts::isEventMarkTitle(s.title())) {
                    // The other channels hold on through the period.
                    if (c == 0)
                        EXPECT_GE(s.x(0), gapEnd - 1e-9) << where << " " << s.title().toStdString();
                    else
                        EXPECT_DOUBLE_EQ(s.x(0), start) << where << " " << s.title().toStdString();
                }
            }
            // The period is channel 0's, as the instruments record it, so it marks the first
            // chart.
            if (c == 0) {
                EXPECT_TRUE(band) << where;
                EXPECT_TRUE(label) << where;
            }
        }
    }
}

// The pages that draw stairs over time.
constexpr int kStairPages[] = { LogPage::VoltsAmps, LogPage::FreqUnbal, LogPage::Power,
    LogPage::PowerUnbalance, LogPage::Energy, LogPage::EnergyLosses, LogPage::Flicker,
    LogPage::MainsSign, LogPage::PowerHarm, LogPage::NuevosArmonicos };

// A log of the window table: a period without measurements that starts in the 18th interval
// and ends by the 21st, and the records of the 37th and 38th intervals lost (as a download that
// lost them leaves the log).
struct TableLog {
    LogDocument document;
    double gapStart = 0;
    double gapEnd = 0;
    bool gapOnEveryChannel = false; // else on channel 0 alone
    bool summed = false; // record times summed, a rounding step off their milliseconds
    std::vector<double> stamps; // of the intervals from the first record, at their milliseconds
    // The pages whose stairs are compared, those the log shows; with `everyPage`, every page of
    // the log that draws stairs over time must be among them, and each drawn.
    std::vector<int> pages = std::vector<int>(std::begin(kStairPages), std::end(kStairPages));
    bool everyPage = false;
};

// The records of `full` but those of intervals 37 and 38, with a period without measurements on
// `gapChannels` from 03:04:55 after the first record for 26 minutes (its records kept) and the
// times `time` gives them.
void Blemish(TableLog& log, const LogDocument& full, const std::vector<std::uint8_t>& gapChannels,
    double (*time)(double first, int k, double exact))
{
    log.gapOnEveryChannel = gapChannels.size() > 1;
    log.document.Config = full.Config;
    const double first = full.Records.FirstTime();
    const double interval = full.Config.interval;
    for (int k = 0; k < 200; ++k)
        log.stamps.push_back(first + double(k) * interval);
    log.gapStart = log.stamps[18] + (4 * 60 + 55) / 86400.0;
    log.gapEnd = log.gapStart + 26 * kMinute;
    bool gapAdded = false;
    for (std::uint32_t i = 0; i < full.Records.Count(); ++i) {
        RecordPtr r = CopyRecord(*full.Records.Get(i));
        const long long k = std::llround((r->time - first) / interval);
        if (k >= 0 && k < 200 && std::fabs(r->time - log.stamps[std::size_t(k)]) < 1e-8)
            r->time = time(first, int(k), r->time);
        if (TimeInWindow(r->time, log.stamps[37], log.stamps[38]))
            continue;
        if (!gapAdded && r->time > log.gapStart) {
            gapAdded = true;
            for (const std::uint8_t channel : gapChannels) {
                RecordPtr gap = MakeRecord(SinMedidas::KindTag);
                gap->time = log.gapStart;
                static_cast<SinMedidas&>(*gap).duration = log.gapEnd - log.gapStart;
                static_cast<SinMedidas&>(*gap).channel = channel;
                log.document.Records.Add(std::move(gap));
            }
        }
        log.document.Records.Add(std::move(r));
    }
}

// The demonstration log with its stamps summed from the interval.
void LoggerLog(TableLog& log, const std::vector<std::uint8_t>& gapChannels)
{
    LogDocument full;
    demolog::MakeDemoDocument(full, 50, 1);
    log.summed = true;
    Blemish(log, full, gapChannels, [](double first, int k, double) {
        double summed = first;
        for (int j = 0; j < k; ++j)
            summed += 10 * kMinute;
        return summed;
    });
}

// An analyser's log of phase-to-neutral and phase-to-phase voltages and currents, read from its
// file.
void AnalyserLog(TableLog& log, const std::vector<std::uint8_t>& gapChannels)
{
    wzdgen::LogSpec spec;
    spec.instrument = '4';
    spec.kinds = { RMSVoltPhN::KindTag, RMSVoltPhPh::KindTag, RMSCurrent::KindTag };
    spec.count = 50;
    const std::vector<unsigned char> image = wzdgen::MakeLog(spec);
    LogDocument full;
    if (logfile::LoadWzdImage(image.data(), image.size(), full))
        Blemish(log, full, gapChannels, [](double, int, double exact) { return exact; });
}

// A recorder's log, decoded from its memory as older firmware writes it, each value's time the
// stamp before it less an interval plus an interval: sixty ten-minute intervals but the 19th
// and 20th, in which the recorder measured nothing, so that its decoder marks a period without
// measurements from the 18th's record up to the 21st's interval (on channel 0, and the recorder
// stops every channel in it); the records of the 37th and 38th intervals lost.
void RecorderLog(TableLog& log)
{
    using recorder_image::MixedMemory;
    const MixedMemory memory = recorder_image::MakeMixedMemory(60, { 19, 20 });
    LogDocument full;
    full.Config.instrumentType = Instrument::Recorder6250;
    full.Config.firmware = MixedMemory::Firmware;
    full.Config.interval = MixedMemory::IntervalMinutes * kMinute;
    full.Config.PT = 1;
    full.Config.ST = 1000;
    decoders::DownloadImage image;
    image.bytes = std::as_bytes(std::span(memory.bytes));
    // The recorder's clock seven seconds behind the computer's.
    image.timeBase = 7.0 / 86400;
    if (!decoders::RecorderDecoder().Decode(image, full).ok)
        return;
    log.summed = true;
    Blemish(log, full, {}, [](double, int, double exact) { return exact; });
    for (std::uint32_t i = 0; i < log.document.Records.Count(); ++i)
        if (const Base& r = *log.document.Records.Get(i); r.kindTag == SinMedidas::KindTag) {
            log.gapStart = r.time;
            log.gapEnd = r.time + static_cast<const SinMedidas&>(r).duration;
        }
    log.gapOnEveryChannel = true;
    log.pages = { LogPage::VoltsAmps, LogPage::FreqUnbal, LogPage::Flicker,
        LogPage::NuevosArmonicos };
    log.everyPage = true;
}

// A clamp meter's voltage recording of ten-minute records, decoded from its memory, each record
// timed by its own entry; a period without measurements on `gapChannels` and two records lost
// as Blemish places them.
void ClampLog(TableLog& log, const std::vector<std::uint8_t>& gapChannels)
{
    const clamp::Image image = clamp::VoltageRecording(
        60, 60, 0, [](int n) { return 2300 + (n * 37) % 90; }, false, 600);
    LogDocument full;
    const decoders::ClampDecodeResult decoded = decoders::Decode582Memory(
        full.Config, full.Records, full.Screens, image.bytes(), { "582", "V1.7", "1" }, {});
    if (decoded.result != 0)
        Blemish(log, full, gapChannels, [](double, int, double exact) { return exact; });
    // Its decoder adds each entry's time of day to its date: times a rounding step off.
    log.summed = true;
    log.pages = { LogPage::VoltsAmps, LogPage::FreqUnbal };
    log.everyPage = true;
}

// The harmonic pages show their time lines of THD and an order rather than a spectrum.
void showTimeLines(TVen& log)
{
    for (const int page : { LogPage::NuevosArmonicos, LogPage::PowerHarm }) {
        if (!log.HojaPestanyas->isTabVisible(page))
            continue;
        log.HojaPestanyas->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const bool power = page == LogPage::PowerHarm;
        for (const char* box : { power ? "ArmWTimeEvol" : "ArmTimeEvol", power ? "ArmWTHD" : "ArmTHD",
                 power ? "ArmW5" : "Arm5" }) {
            auto* b = log.HojaPestanyas->widget(page)->findChild<QAbstractButton*>(
                QLatin1String(box));
            if (b && b->isEnabled() && !b->isChecked())
                b->click();
        }
    }
}

// A stair series' points and how far its last value holds.
struct Drawn {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> recorded; // the time of the record each point stands for
    double lastStep = 0;
    double axisEnd = 0;

    // The millisecond of the record the read-out at t names, as for the value.
    std::optional<long long> recordAt(double t) const
    {
        std::optional<long long> named;
        for (std::size_t i = 0; i < x.size() && TimeAtOrAfter(t, x[i]); ++i)
            named = DateTimeSpanMs(recorded[i]);
        return at(t) ? named : std::nullopt;
    }

    // The value drawn at t; none before the first point and past the last one's step.
    std::optional<double> at(double t) const
    {
        std::optional<double> value;
        for (std::size_t i = 0; i < x.size() && TimeAtOrAfter(t, x[i]); ++i)
            value = y[i];
        if (value && TimeAfter(t, x.back() + lastStep))
            value.reset();
        // A point without a value ends the stair before it.
        if (value && std::isnan(*value))
            value.reset();
        return value;
    }
};

// Every stair series of `pages`, by page, chart and title, drawn for [from, to].
std::map<std::string, Drawn> drawnSeries(
    TVen& log, double from, double to, const std::vector<int>& pages)
{
    log.WindowStart = from;
    log.WindowEnd = to;
    std::map<std::string, Drawn> out;
    for (const int page : pages) {
        // A log's pages without records are hidden; the page on view draws the window.
        if (!log.HojaPestanyas->isTabVisible(page))
            continue;
        log.HojaPestanyas->setCurrentIndex(page);
        log.CambiarVentanaTiempo();
        QCoreApplication::processEvents();
        forEachValueStair(
            log, page, [&](int c, const platform::Chart& chart, const platform::ChartSeries& s) {
                Drawn d;
                for (std::size_t p = 0; p < s.count(); ++p) {
                    d.x.push_back(s.x(p));
                    d.y.push_back(s.y(p));
                    d.recorded.push_back(s.pointTime(p));
                }
                d.lastStep = s.lastStep();
                d.axisEnd = chart.axis(platform::ChartAxisId::Bottom).maximum();
                out[std::to_string(page) + " " + std::to_string(c) + " " +
                    s.title().toStdString()] = std::move(d);
            });
    }
    return out;
}

// Windows whose edges lie on a record, a rounding step beside one, between records, in a period
// without measurements and in a stretch of lost records, and windows of one instant: every
// trend page's stairs hold the whole log's values at the window's times (but under the band of
// a period without measurements, on its charts), the read-out names the same record, and the
// statistics take exactly the records whose millisecond lies within the window; on a logger's
// log with times summed from the interval and an analyser's log of RMS voltages and currents,
// each with a period on channel 0 alone and on every channel; and on a recorder's log as its
// decoder makes it, on every page of it.
TEST_F(WindowEdgeTest, EveryWindowShowsTheWholeLogsValuesAtItsTimes)
{
    const std::vector<std::uint8_t> everyChannel { 0, 1, 2, 3, 4, 5, 6, 7 };
    const std::pair<const char*, std::function<void(TableLog&)>> logs[] = {
        { "logger, a period on channel 0", [](TableLog& l) { LoggerLog(l, { 0 }); } },
        { "logger, a period on every channel", [&](TableLog& l) { LoggerLog(l, everyChannel); } },
        { "analyser, a period on channel 0", [](TableLog& l) { AnalyserLog(l, { 0 }); } },
        { "analyser, a period on every channel",
            [&](TableLog& l) { AnalyserLog(l, everyChannel); } },
        { "recorder, its own period", RecorderLog },
        { "clamp meter, a period on channel 0", [](TableLog& l) { ClampLog(l, { 0 }); } },
        { "clamp meter, a period on every channel",
            [&](TableLog& l) { ClampLog(l, everyChannel); } },
    };
    for (const auto& [name, make] : logs) {
        SCOPED_TRACE(name);
        closeLogs();
        TableLog made;
        make(made);
        ASSERT_GT(made.document.Records.Count(), 50u);
        ASSERT_LT(made.gapStart, made.gapEnd);
        int offTheMillisecond = 0;
        for (std::uint32_t i = 0; i < made.document.Records.Count(); ++i) {
            const double t = made.document.Records.Get(i)->time;
            offTheMillisecond += t != DateTimeFromMs(DateTimeSpanMs(t));
        }
        EXPECT_EQ(offTheMillisecond > 0, made.summed);
        const auto exact = [&made](int k, double minutes = 0) {
            const long long ms = DateTimeSpanMs(made.stamps[std::size_t(k)]);
            return DateTimeFromMs(ms + std::llround(minutes * 60'000));
        };
        TVen* log = openDocument(made.document);
        ASSERT_NE(log, nullptr);
        showTimeLines(*log);
        for (const int page : kStairPages) {
            if (made.everyPage && log->HojaPestanyas->isTabVisible(page)) {
                EXPECT_NE(std::find(made.pages.begin(), made.pages.end(), page), made.pages.end())
                    << log->HojaPestanyas->tabText(page).toStdString();
            }
        }
        const double first = log->Records.FirstTime();
        const double last = log->Records.LastTime();
        const auto whole = drawnSeries(*log, first, last, made.pages);
        for (const int page : made.pages) {
            const std::string key = std::to_string(page) + " ";
            const bool drawn = std::any_of(whole.begin(), whole.end(),
                [&key](const auto& entry) { return entry.first.rfind(key, 0) == 0; });
            EXPECT_TRUE(drawn || (!made.everyPage && !log->HojaPestanyas->isTabVisible(page)))
                << log->HojaPestanyas->tabText(page).toStdString();
        }
        struct Window {
            const char* name;
            double from;
            double to;
        };
        const Window windows[] = {
            { "edges on records", exact(20), exact(26) },
            { "a rounding step beside", std::nextafter(exact(20), 0.0),
                std::nextafter(exact(26), 1e9) },
            { "between records", exact(20, 4), exact(26, 3) },
            { "from inside the period", exact(18, 10.5), exact(18, 70) },
            { "into the lost records", exact(30), exact(38, 5) },
            { "from inside the lost records", exact(38, 5), exact(44) },
            { "one instant on a record", exact(22), exact(22) },
            { "one instant between records", exact(22, 5), exact(22, 5) },
            { "one instant in the lost records", exact(38), exact(38) },
            { "one instant in the period", exact(18, 15), exact(18, 15) },
            { "one instant as the pickers give it", exact(24), exact(24, 0.345 / 60) },
            { "three seconds between records", exact(24, 4), exact(24, 4.05) },
        };
        for (const Window& w : windows) {
            SCOPED_TRACE(w.name);
            const auto shown = drawnSeries(*log, w.from, w.to, made.pages);
            std::vector<double> times { w.from, w.to };
            for (int k = 0; k < 200; ++k)
                for (const double minutes : { 0.0, 5.0 })
                    if (const double t = exact(k, minutes); TimeInWindow(t, w.from, w.to))
                        times.push_back(t);
            for (const auto& [title, all] : whole) {
                const auto found = shown.find(title);
                const Drawn none;
                const Drawn& part = found == shown.end() ? none : found->second;
                const int chart = std::stoi(title.substr(title.find(' ') + 1));
                const bool banded = made.gapOnEveryChannel || chart == 0;
                for (const double t : times) {
                    if (banded && TimeInWindow(t, made.gapStart, made.gapEnd))
                        continue;
                    EXPECT_EQ(part.at(t), all.at(t))
                        << title << " at " << DateTimeSpanMs(t - w.from) << " ms";
                    EXPECT_EQ(part.recordAt(t), all.recordAt(t))
                        << title << " read at " << DateTimeSpanMs(t - w.from) << " ms";
                }
            }
            // An axis spans more than a short window, for room to show its times: the values
            // drawn there were the window's own held on over the log's later records and events.
            for (const auto& [title, part] : shown)
                if (!part.x.empty()) {
                    EXPECT_TRUE(TimeAtOrAfter(part.x.front(), w.from)) << title;
                    const double reach = std::min(part.x.back() + part.lastStep, part.axisEnd);
                    EXPECT_TRUE(TimeAtOrBefore(reach, w.to))
                        << title << " held " << DateTimeSpanMs(reach - w.to) << " ms past";
                }
            // A window starting in the period between its records shows the band of its first
            // chart, and no value there but a record's at that instant: the record before holds
            // nothing on that channel.
            const bool onRecord = DateTimeSpanMs(w.from - made.stamps[0]) % 600'000 == 0;
            if (TimeInWindow(w.from, made.gapStart, made.gapEnd) && !onRecord) {
                log->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
                QCoreApplication::processEvents();
                const platform::Chart* chart = log->panelOf(LogPage::VoltsAmps).Graficos[0].data();
                ASSERT_NE(chart, nullptr);
                bool band = false;
                for (int i = 0; i < chart->seriesCount(); ++i)
                    band = band || chart->series(i).title() == QLatin1String("NoMeas");
                EXPECT_TRUE(band);
                log->HojaPestanyas->setCurrentIndex(LogPage::PowerUnbalance);
                QCoreApplication::processEvents();
                for (const auto& [title, drawn] : shown) {
                    if (title.rfind(std::to_string(LogPage::VoltsAmps) + " 0 ", 0) == 0) {
                        EXPECT_TRUE(
                            !drawn.at(w.from) || drawn.recordAt(w.from) == DateTimeSpanMs(w.from))
                            << title;
                    }
                }
            }
            // The statistics of a channel over the window.
            stats::ValueQuery query;
            query.kind = log->Records.Get(1)->kindTag;
            query.instrumentType = log->Config.instrumentType;
            std::vector<long long> expected;
            for (std::uint32_t i = 0; i < log->Records.Count(); ++i) {
                const Base& r = *log->Records.Get(i);
                if (r.kindTag == query.kind && stats::statisticValue(r, query) &&
                    TimeInWindow(r.time, w.from, w.to))
                    expected.push_back(DateTimeSpanMs(r.time));
            }
            const stats::CollectedValues values =
                stats::collectValues(log->Records, query, w.from, w.to);
            EXPECT_EQ(values.values.size(), expected.size());
        }
    }
}

} // namespace
