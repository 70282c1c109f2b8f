/*
 * Builds log documents in memory from short specs. A caller walks EventLogs() and hands each spec
 * with a document to MakeEventLog, which sets the configuration, adds the minute trend and then
 * runs one step for every pair of item and page. Record adders append to one shared list, sorted
 * by time before it moves into the document, while screens go straight to the document's own list.
 * What sets the items apart comes from formulas in the item number, 0 to 2.
 */
#pragma once
// Small logs of the instruments whose logs hold captured events, each event page with three
// items that differ, so that stepping from one to the next draws other values: RMS profiles,
// transients and screens of the logger, transients of the recorder, inrush captures and screens
// of the clamp meter, wave events and transients of an analyser. A few minutes of RMS voltages
// give each log its time window.
#include "MadeEventLog.h"

#include "logview/PageTable.h"
#include "model/EventoVelka.h"
#include "model/InrushCurrent.h"
#include "model/LogDocument.h"
#include "model/Medida.h"
#include "model/PerfilRMS.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"

#include <QColor>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace eventlogs {

// Raising this needs new formulas below: the screens' hue of 120 * item passes the HSV limit of
// 359 at item 3, and depthOf falls to about zero at item 4.
inline constexpr int kItems = 3;

struct EventLog {
    std::string name;
    Instrument instrument;
    std::vector<int> pages; // the event pages it fills
};

inline std::vector<EventLog> EventLogs()
{
    using P = LogPage::Index;
    return {
        { "logger", Instrument::Logger6280, { P::EventProf, P::Transients, P::Screens } },
        { "recorder", Instrument::Recorder6250, { P::Transients } },
        { "clamp meter", Instrument::ClampMeter582, { P::Inrush, P::Screens } },
        { "analyser", Instrument::AnalyserLogStore, { P::WaveEvent, P::Transients } },
    };
}

namespace detail {

constexpr double kStart = 46000.0; // days
constexpr double kMinute = 1.0 / 1440.0;
constexpr double kMillisecond = 1.0 / 86400000.0;

// The reference is to the record behind the pointer, so it stays valid while later calls grow the
// list. The cast is unchecked and relies on MakeRecord giving a T for T::KindTag.
template<class T> T& add(std::vector<RecordPtr>& records, double time)
{
    records.push_back(MakeRecord(T::KindTag));
    records.back()->time = time;
    return static_cast<T&>(*records.back());
}

// Voltages of the channels in `voltages` (bits 0-3) every minute for ten minutes.
inline void addTrend(std::vector<RecordPtr>& records, std::uint8_t voltages)
{
    for (int i = 0; i < 10; ++i) {
        auto& m = add<Medida>(records, kStart + i * kMinute);
        m.channelMask = voltages;
        m.channelCount = std::popcount(voltages);
        m.sizeArrays(m.channelCount);
        // Slots are packed, one for each set bit: with mask 0x09, slot 0 belongs to channel 0 and
        // slot 1 to channel 3.
        for (int s = 0; s < m.channelCount; ++s) {
            const float v = 228.0f + float(i % 4) + float(s);
            m.maxValues[std::size_t(s)] = v + 2;
            m.avgValues[std::size_t(s)] = v;
            m.minValues[std::size_t(s)] = v - 2;
        }
    }
}

// Item `item` dips deeper than the one before it.
inline double depthOf(int item)
{
    // The share of the voltage that remains: 0.8, 0.6 and 0.4 for items 0, 1 and 2.
    return 0.8 - 0.2 * item;
}

inline void addProfile(std::vector<RecordPtr>& records, int item, std::uint8_t mask)
{
    auto& p = add<PerfilRMS>(records, kStart + (2 + item) * kMinute + 100 * kMillisecond);
    p.profileMask = mask;
    p.sampleInterval = 10 * kMillisecond;
    p.hasValues = p.hasAverages = p.hasMinima = 1;
    for (int c = 0; c < 8; ++c) {
        if (!((mask >> c) & 1U))
            continue;
        const double base = c < 4 ? 230 : 50 + 10 * c;
        for (int k = 0; k < 120; ++k) {
            // The dip starts 300 ms in and lasts 300, 400 or 500 ms. Channels 0-3 fall from 230 to
            // 184, 138 or 92, while the higher channels double.
            const bool inDip = k >= 30 && k < 60 + 10 * item;
            const double v = inDip ? (c < 4 ? base * depthOf(item) : base * 2) : base;
            p.maxima[std::size_t(c)].push_back(float(v * 1.01));
            p.averages[std::size_t(c)].push_back(float(v));
            p.minima[std::size_t(c)].push_back(float(v * 0.99));
        }
    }
}

inline void addTransient(std::vector<RecordPtr>& records, int item, std::uint8_t mask)
{
    auto& t = add<Transitorio>(records, kStart + (2 + item) * kMinute + 300 * kMillisecond);
    t.channelMask = mask;
    for (int c = 0; c < 8; ++c) {
        if (!((mask >> c) & 1U))
            continue;
        auto& samples = t.samples[std::size_t(c)];
        samples.resize(Transitorio::MaxSamples);
        for (std::uint32_t i = 0; i < Transitorio::MaxSamples; ++i) {
            const double angle = i * 2 * M_PI / 640 - (c % 4) * 2 * M_PI / 3;
            // Ten samples get a spike that moves and grows with the item: 200 from sample 300 for
            // item 0, 600 from sample 500 for item 2. It is added before the scaling below, so it
            // keeps its proportion to the wave.
            double value = (c < 4 ? 325 : 20) * std::sin(angle);
            if (i >= 300 + 100 * std::uint32_t(item) && i < 310 + 100 * std::uint32_t(item))
                value += 200.0 * (item + 1);
            samples[i] = float(value * 45.254833);
        }
    }
}

inline void addInrush(std::vector<RecordPtr>& records, int item)
{
    auto& r = add<InrushCurrent>(records, kStart + (2 + item) * kMinute);
    r.extra1 = item + 1;
    r.extra2 = 240;
    r.extra3 = 0;
    r.extra4 = 12.5f;
    r.byte1 = r.byte2 = 1;
    r.trace1.resize(240);
    r.trace2.resize(240);
    for (std::size_t k = 0; k < 240; ++k) {
        // Both traces peak at k = 0 and decay more slowly with each item; trace1 starts at 170,
        // 210 and 250.
        const double decay = std::exp(-double(k) / (30.0 + 20 * item));
        r.trace1[k] = float(20 + (150 + 40 * item) * decay);
        r.trace2[k] = float(15 + (120 + 30 * item) * decay);
    }
}

inline void addWaveEvent(std::vector<RecordPtr>& records, int item)
{
    constexpr std::size_t kSamples = 400;
    auto& w = add<EventoVelka>(records, kStart + (2 + item) * kMinute + 250 * kMillisecond);
    w.channelMask = 0x77;
    w.timeAxis.resize(kSamples);
    // All eight slots exist because waves are indexed by channel; 3 and 7 stay empty, in step with
    // mask 0x77.
    w.waves.resize(8);
    for (std::size_t k = 0; k < kSamples; ++k)
        w.timeAxis[k] = w.time + double(k) * 0.5 * kMillisecond;
    for (int c : { 0, 1, 2, 4, 5, 6 }) {
        auto& s = w.waves[std::size_t(c)].samples;
        s.resize(kSamples);
        for (std::size_t k = 0; k < kSamples; ++k) {
            // A period of 40 samples at 0.5 ms is 20 ms, which matches the 50 Hz set in FNom.
            const double phase = double(k) * 2 * M_PI / 40 - (c % 4) * 2 * M_PI / 3;
            const double depth = k > 100 && k < 200 ? depthOf(item) : 1.0;
            s[k] = (c < 4 ? 325 : 60) * depth * std::sin(phase) + (k % 2 ? 10.0 : -10.0);
        }
    }
}

} // namespace detail

// The log of `log`'s instrument with three items on each of its event pages.
inline void MakeEventLog(const EventLog& log, LogDocument& document)
{
    using namespace detail;
    Configuration& config = document.Config;
    config.instrumentType = log.instrument;
    config.Topol = 0;
    config.NomFa = 'E';
    config.VNom = 230;
    config.FNom = 50;
    config.interval = kMinute;
    std::vector<RecordPtr> records;
    const bool recorder = log.instrument == Instrument::Recorder6250;
    const bool clamp = log.instrument == Instrument::ClampMeter582;
    addTrend(records, recorder ? 0x09 : clamp ? 0x01 : 0x07);
    // With items in the outer loop, screens are pushed in time order, which matters as they are
    // not sorted afterwards. A page without a case adds nothing, so a new page in a spec needs one
    // here.
    for (int item = 0; item < kItems; ++item)
        for (const int page : log.pages)
            switch (page) {
            case LogPage::EventProf:
                addProfile(records, item, 0x77);
                break;
            case LogPage::Transients:
                addTransient(records, item, recorder ? 0x01 : 0x77);
                break;
            case LogPage::Inrush:
                addInrush(records, item);
                break;
            case LogPage::WaveEvent:
                addWaveEvent(records, item);
                break;
            case LogPage::Screens:
                // Widths of 160, 200 and 240 let a screen be told from the others by its size
                // alone.
                document.Screens.push_back(madelogs::BitmapScreen(
                    160 + 40 * item, 120, QColor::fromHsv(120 * item, 200, 220)));
                document.Screens.back()->time = kStart + (2 + item) * kMinute;
                break;
            default:
                break;
            }
    // The trend runs to minute 9 before the first item at minute 2 is added, so the list is out of
    // order. An inrush capture has exactly the time of a trend record, and the stable sort keeps
    // the trend record first.
    std::stable_sort(records.begin(), records.end(),
        [](const RecordPtr& a, const RecordPtr& b) { return a->time < b->time; });
    for (RecordPtr& r : records)
        document.Records.Add(std::move(r));
}

} // namespace eventlogs
