/*
 * Computes demo logs from sines and exponentials on a fixed day, so each run gives the same
 * records. A maker sets the configuration, then creates records through add() and its helpers,
 * which gather them in a Pending. They reach the document only when the Pending is destroyed at
 * the end of the maker, sorted by time, so a maker may create them in whatever order suits it.
 * Screens take no part in this and are put straight into the document. Times are in days
 * throughout.
 */
#include "tools/capturedemo/CaptureDemoLog.h"

#include "model/EventoVelka.h"
#include "model/InrushCurrent.h"
#include "model/Interrupcion.h"
#include "model/MapaDeBits.h"
#include "model/Medida.h"
#include "model/Pst.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "platform/core/FormatDateTime.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace capturedemo {

namespace {

constexpr double kMinute = 1.0 / 1440.0; // days
constexpr double kMillisecond = 1.0 / 86400000.0;
constexpr std::uint8_t kPhases = 0x07; // V1-V3

double startTime()
{
    return platform::encodeDateTime(2026, 3, 2).value();
}

// Records are filled before they join the log, which indexes their kind and channels as they
// come.
struct Pending {
    // Held by reference and used in the destructor, so the document must outlive this object.
    LogDocument& log;
    std::vector<RecordPtr> records;

    ~Pending()
    {
        // The sort is stable: records of the same instant keep the order in which they were added.
        std::stable_sort(records.begin(), records.end(),
            [](const auto& a, const auto& b) { return a->time < b->time; });
        for (RecordPtr& r : records)
            log.Records.Add(std::move(r));
    }
};

// T must be the class that MakeRecord builds for this tag, as the cast is not checked. The
// reference stays valid while further records are added, because only the pointers move when the
// vector grows; use it before the Pending is destroyed.
template<class T> T& add(Pending& log, std::uint8_t tag, double time)
{
    RecordPtr record = MakeRecord(tag);
    record->time = time;
    T& ref = *static_cast<T*>(record.get());
    log.records.push_back(std::move(record));
    return ref;
}

// A measurement of the three phases: phase c at value + c, spread either side.
void addPhases(Pending& log, std::uint8_t tag, double t, double value, double spread)
{
    auto& m = add<Medida>(log, tag, t);
    m.channelMask = kPhases;
    m.channelCount = std::popcount(kPhases);
    // Makes room for the channels before the loop writes by index.
    m.sizeArrays(m.channelCount);
    for (int c = 0; c < 3; ++c) {
        const double v = value + c;
        m.maxValues[std::size_t(c)] = float(v + spread);
        m.avgValues[std::size_t(c)] = float(v);
        m.minValues[std::size_t(c)] = float(v - spread);
    }
}

// For quantities without channels. A value of 50 with spread 0.02 gives 49.98 to 50.02.
void addValue(Pending& log, std::uint8_t tag, double t, double value, double spread)
{
    auto& u = add<UnbalanceVn>(log, tag, t);
    u.avgValue = float(value);
    u.maxValue = float(value + spread);
    u.minValue = float(value - spread);
}

// Each phase lies a tenth of the value above the one before: 0.4 gives 0.4, 0.44 and 0.48. The
// five places outside the channel mask are zero.
void addFlicker(Pending& log, std::uint8_t tag, double t, double value)
{
    auto& p = add<Pst>(log, tag, t);
    p.channelMask = kPhases;
    for (std::size_t c = 0; c < 8; ++c)
        p.values[c] = c < 3 ? float(value * (1 + 0.1 * double(c))) : 0.0f;
}

QImage screenImage(int width, int height, const QString& text)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(220, 230, 200));
    QPainter p(&image);
    p.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past the given size, hence the -1 to
    // keep it inside the image.
    p.drawRect(0, 0, width - 1, height - 1);
    p.drawText(QRect(0, 0, width, height / 3), Qt::AlignCenter, text);
    // A sine with a period of a third of the width, ten pixels clear of either side; at 320 x 240
    // it swings 48 pixels about row 120.
    for (int x = 0; x < width - 20; ++x)
        p.drawPoint(10 + x, height / 2 + int(height / 5 * std::sin(x * 6.283 / (width / 3.0))));
    return image;
}

} // namespace

void makeLoggerLog(LogDocument& document)
{
    Pending log { document, {} };
    Configuration& config = document.Config;
    config.instrumentType = Instrument::Logger6280;
    config.Topol = 0;
    config.NomFa = 'E';
    config.VNom = 230;
    config.FNom = 50;
    config.interval = 10 * kMinute;
    config.location = "Capture demo";
    const double start = startTime();
    // Both ends count: 145 readings ten minutes apart, from midnight to the next midnight.
    for (int i = 0; i <= 144; ++i) {
        const double t = start + i * 10 * kMinute;
        // One sine over the day: +1 at i = 36 (06:00), -1 at i = 108 (18:00). With it the first
        // phase runs between 227 and 233.
        const double swing = std::sin(i * 2 * M_PI / 144);
        addPhases(log, Medida::KindTag, t, 230 + 3 * swing, 2);
        addValue(log, 70, t, 50 + 0.03 * swing, 0.02);
        addValue(log, 6, t, 50 + 0.02 * swing, 0.01);
        addValue(log, 85, t, 1.2 + 0.4 * swing, 0.2);
        addValue(log, 89, t, 229 + 2 * swing, 1.5);
        addValue(log, 90, t, 2.5 + swing, 0.5);
        addValue(log, 88, t, 1.0 + 0.5 * swing, 0.3);
        addValue(log, 121, t, 90 + 20 * swing, 10);
        addValue(log, 122, t, 6 + 2 * swing, 1);
        addValue(log, 57, t, 3 + swing, 0.5);
        addFlicker(log, 75, t, 0.4 + 0.2 * std::fabs(swing));
        // Every twelfth reading, so one record each two hours.
        if (i % 12 == 0)
            addFlicker(log, 76, t, 0.5 + 0.1 * swing);
        addPhases(log, 151, t, 1.0 + 0.3 * swing, 0.4);
        addPhases(log, 79, t, 2.3 + 0.5 * swing, 0.3);
        addPhases(log, 111, t, 1.5 + 0.3 * swing, 0.2);
        addPhases(log, 78, t, 1.0 + 0.2 * swing, 0.1);
        addPhases(log, 110, t, 0.6 + 0.1 * swing, 0.1);
    }
    // Falls at 07:15, between two readings. It is added after the loop, and the sort in Pending
    // brings it to its place.
    auto& transient = add<Transitorio>(log, Transitorio::KindTag, start + 7.25 / 24);
    transient.channelMask = 0x01;
    // Start in hours of the day, length in minutes: 09:00 for 20 minutes and 15:30 for 45 minutes.
    for (const auto& [hours, minutes, kind] : { std::tuple { 9.0, 20.0, Interrupcion::KindTag },
             std::tuple { 15.5, 45.0, SinMedidas::KindTag } }) {
        auto& gap = add<Interrupcion>(log, kind, start + hours / 24);
        gap.channel = 0;
        gap.channelMask = 0x01;
        gap.duration = minutes * kMinute;
    }
}

void makeWaveformLog(LogDocument& document)
{
    Pending log { document, {} };
    Configuration& config = document.Config;
    config.instrumentType = Instrument::ClampMeter582;
    config.NomFa = 'E';
    constexpr int kRecords = 256;
    constexpr std::uint8_t kMask = 0x11; // V1 and I1
    const double start = startTime() + 10.0 / 24 + 37 * kMillisecond;
    // 128 samples make a cycle of 20 ms, so the records lie about 0.156 ms apart and the 256 of
    // them span 40 ms.
    for (int i = 0; i < kRecords; ++i) {
        const double phase = i * 2 * M_PI / 128; // two cycles
        auto& m = add<Medida>(log, 55, start + i * 20.0 / 128 * kMillisecond);
        m.channelMask = kMask;
        m.channelCount = 2;
        // The arrays are packed: index 1 is the second channel set in the mask, I1, and not
        // channel number 1.
        m.sizeArrays(2);
        m.maxValues[0] = float(325 * std::sin(phase));
        // The current lags by 0.5 rad and carries a third harmonic a fifth as large as its
        // fundamental.
        m.maxValues[1] = float(40 * std::sin(phase - 0.5) + 8 * std::sin(3 * phase));
        m.minValues[0] = m.minValues[1] = -1;
        m.avgValues[0] = m.avgValues[1] = 0;
    }
}

void makeInrushLog(LogDocument& document)
{
    Pending log { document, {} };
    Configuration& config = document.Config;
    config.instrumentType = Instrument::ClampMeter582;
    const double start = startTime() + 8.0 / 24;
    int number = 0;
    for (int code : { 0, 5 }) {
        // The time uses the number before it is raised below: trace 1 starts at 08:00, trace 2 at
        // 08:01.
        auto& r = add<InrushCurrent>(log, InrushCurrent::KindTag, start + number * kMinute);
        r.extra1 = ++number;
        r.extra2 = 240;
        r.extra3 = code;
        r.extra4 = code == 0 ? 12.5f : 40.0f;
        r.byte1 = r.byte2 = 1;
        for (std::size_t k = 0; k < 240; ++k) {
            // Code 0 decays faster: at k = 40 its first trace has fallen from 200 to about 86,
            // where code 5 is still near 135.
            const double decay = std::exp(-double(k) / (code == 0 ? 40.0 : 90.0));
            r.trace1[k] = float(20 + 180 * decay);
            r.trace2[k] = float(18 + 150 * decay);
        }
    }
}

void makeScreensLog(LogDocument& log, const QString& caption)
{
    log.Config.instrumentType = Instrument::ClampMeter582;
    int n = 0;
    for (const auto& [width, height] : { std::pair { 320, 240 }, std::pair { 160, 120 } }) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Each arg() fills the lowest marker left, so the order must be number, width, height.
        // Raising n here also puts the first screen at one minute past midnight.
        screenImage(width, height, QString(caption).arg(++n).arg(width).arg(height))
            .save(&buffer, "BMP");
        auto screen = std::make_unique<MapaDeBits>();
        screen->time = startTime() + n * kMinute;
        screen->bytes.resize(std::uint32_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), screen->bytes.begin());
        log.Screens.push_back(std::move(screen));
    }
}

void makeWaveEventLog(LogDocument& document, float frequency)
{
    Pending log { document, {} };
    Configuration& config = document.Config;
    config.instrumentType = Instrument::AnalyserQ56;
    config.Topol = 0;
    config.NomFa = 'E';
    config.FNom = frequency;
    constexpr std::size_t kSamples = 1000;
    // A second at 50 or 60 Hz, 32.6 ms at 400 Hz: the spans the page's label steps assume.
    const double rate = double(kSamples) / (frequency == 400 ? 0.0326 : 1.0);
    // At 50 Hz this is 20 samples a cycle and 50 cycles in all; at 400 Hz about 77 samples and 13
    // cycles.
    const double perCycle = rate / frequency;
    const double start = startTime() + 11.0 / 24 + 250 * kMillisecond;
    for (int e = 0; e < 2; ++e) {
        auto& w = add<EventoVelka>(log, EventoVelka::KindTag, start + e * kMinute);
        // Bits 0 to 2 and 4 to 6, the same channels as in the list below; slots 3 and 7 of the
        // eight waves stay empty.
        w.channelMask = 0x77;
        w.timeAxis.resize(kSamples);
        w.waves.resize(8);
        for (std::size_t k = 0; k < kSamples; ++k)
            w.timeAxis[k] = w.time + double(k) / rate / 86400.0;
        for (int ch : { 0, 1, 2, 4, 5, 6 }) {
            auto& s = w.waves[std::size_t(ch)].samples;
            s.resize(kSamples);
            // Channels 4 to 6 get the same shifts as 0 to 2, a third of a cycle apart, so each
            // current goes with its voltage.
            const double shift = (ch % 4) * 2 * M_PI / 3;
            for (std::size_t k = 0; k < kSamples; ++k) {
                const double phase = double(k) * 2 * M_PI / perCycle - shift;
                // The dip in the middle fifth is what the first view shows.
                const double depth = (k > 420 && k < 560 && e == 0) ? 0.6 : 1.0;
                // Neighbouring samples differ by a ripple, so a voltage band has a width.
                const double ripple = (k % 2 ? 12.0 : -12.0);
                // In the dip the voltage peak falls from 325 to 195 while the current's rises from
                // 60 to 100, as it is divided by the depth.
                s[k] = ch < 4 ? depth * 325 * std::sin(phase) + ripple
                              : 60 * std::sin(phase - 0.4) / depth;
            }
        }
    }
}

} // namespace capturedemo
