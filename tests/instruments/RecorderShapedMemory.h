#pragma once
// KS6250 memories of every recording and flicker interval and firmware generation, with events
// and stretches unmeasured, and where their flicker sets and stretches lie: for the decoder's
// table of lost blocks and the recorder simulator alike.
#include "RecorderRecordGenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace recorder_image {

inline constexpr int Sets = 18; // the fewest flicker intervals of a memory: three long-term values

struct Firmware {
    const char* text;
    bool tellsFlickerInterval; // from 1.25 on; older firmware keeps ten minutes
};

inline bool Newer(const Firmware& firmware)
{
    return std::string(firmware.text) >= "1.26";
}

// A stretch the recorder measured nothing in, after the interval that holds a set; its
// flicker interval starts again where it measures again.
struct Pause {
    int afterSet; // the set's number, from 1
    int seconds;
    int transientRecords; // samples of a transient it recorded as it stopped
};

struct Shape {
    const Firmware* firmware;
    int intervalSeconds;
    int flickerSeconds;
    std::vector<Pause> pauses;
};

// How long the recorder measures: eighteen flicker intervals at least, and 120 recording
// intervals where they hold no more than 360 flicker sets.
inline int MeasuredSeconds(const Shape& shape)
{
    return std::max(Sets * shape.flickerSeconds,
        std::min(120 * shape.intervalSeconds, 360 * shape.flickerSeconds));
}

// A shape with two stretches unmeasured: one that puts the sets off their pace, and one of whole
// flicker intervals that a long transient begins, which keeps it.
inline Shape PausedShape(const Firmware& firmware, int interval, int flicker)
{
    Shape shape { &firmware, interval, flicker, {} };
    const int sets = MeasuredSeconds(shape) / flicker;
    shape.pauses = { { sets * 2 / 9, 37 * 60 + 25, 0 }, { sets * 5 / 9, 2 * flicker, 420 } };
    return shape;
}

inline std::string Describe(const Shape& shape)
{
    std::string text = std::string(shape.firmware->text) + ", " +
        std::to_string(shape.intervalSeconds) + " s, flicker every " +
        std::to_string(shape.flickerSeconds) + " s";
    for (const Pause& pause : shape.pauses)
        text += ", " + std::to_string(pause.seconds) + " s unmeasured after set " +
            std::to_string(pause.afterSet) +
            (pause.transientRecords > 0 ? " with a transient" : "");
    return text;
}

struct Memory {
    struct Set {
        std::size_t dated; // the stamp that dates its values
        std::size_t end; // after its last short-term value
    };
    std::vector<std::uint8_t> bytes;
    std::vector<Set> sets;
    std::vector<std::size_t> values; // each short-term value's record, in the memory's order
    std::vector<std::size_t> resumes; // the stamp after each pause
    std::vector<std::size_t> transients; // the start of each transient that fills a block
};

// A recorder memory as `shape.firmware` writes it, from 10 November 2012: each recording
// interval the half-cycle values of two channels after a main stamp (older firmware, which dates
// its values by counting intervals, stamps every minute) and, from 1 min, the frequency; each
// flicker interval, as it ends, a set of harmonics and the short-term flicker of two channels (a
// flicker stamp dated at the interval's start first on newer firmware; older firmware dates the
// set by the value before it). About twelve times each over the memory: a relative voltage
// change, a dip, a swell, a short transient, every third time a transient long enough to fill a
// memory block with its samples alone, every second time an interruption as an interval ends,
// with a dip after its end that waits for the next stamp.
inline Memory RecorderMemory(const Shape& shape)
{
    const bool newer = Newer(*shape.firmware);
    const int interval = shape.intervalSeconds;
    const int flicker = shape.flickerSeconds;
    const int stampEvery = newer ? 1 : std::max(1, 60 / interval);
    const int intervals = MeasuredSeconds(shape) / interval;
    const int step = std::max(6, intervals / 12); // intervals between two events of a kind
    const auto stampAt = [](int seconds, int hundredths = 0) {
        return Stamp { 12, 11, 10 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
            seconds % 60, hundredths };
    };
    Memory memory;
    Image image;
    const auto at = [&image] { return image.bytes().size(); };
    int time = interval; // of the interval's values
    int sinceStart = 0; // intervals since the recorder (re)started measuring
    int sinceSet = 0;
    int nextSet = flicker; // the end of the flicker interval running
    std::size_t dated = 0;
    std::vector<bool> paused(shape.pauses.size(), false);
    int interruptions = 0;
    bool interruptionDue = false; // written before the next stamp
    for (int i = 0; i < intervals; ++i, time += interval) {
        interruptionDue = interruptionDue || i % (2 * step) == step / 4 + 1;
        if (sinceStart++ % stampEvery == 0) {
            // Not as the recorder measures again: the stretch unmeasured shows by the stamp.
            if (interruptionDue && sinceStart > 1) {
                const int channel = interruptions++ % 2;
                image << TimeStamp(9, stampAt(time - 1, 20), channel)
                      << TimeStamp(10, stampAt(time - 1, 90), channel)
                      << DipOrSwell(4, channel, time / 60 % 60, time % 60, 1400, 30);
                interruptionDue = false;
            }
            dated = at();
            image << TimeStamp(6, stampAt(time));
        }
        image << HalfCycle(0, 1900 + i % 40, 1840, 1700 + i % 30)
              << HalfCycle(1, 1910, 1845 + i % 20, 1720);
        if (interval >= 60)
            image << ThreeFields(23, 0, 10 + i % 5, 0, 4090);
        if (i % step == 0)
            image << ThreeFields(2, 0, 30 + i % 7, 10, 4086);
        if (i % step == step / 3)
            image << DipOrSwell(4, 0, time / 60 % 60, time % 60, 1500, 40 + i % 9);
        if (i % step == 2 * step / 3)
            image << DipOrSwell(16, 1, time / 60 % 60, time % 60, 2100, 20 + i % 7);
        if (i % step == step / 2) {
            image << TimeStamp(21, stampAt(time, 40), 1);
            for (int s = 0; s < 4; ++s)
                image << TransientSamples(s + i % 50, -s, 7);
        }
        if (i % (3 * step) == step + 1) {
            memory.transients.push_back(at());
            image << TimeStamp(21, stampAt(time, 60), 0);
            for (int s = 0; s < 190; ++s)
                image << TransientSamples(s, -s, i % 100);
        }
        ++sinceSet;
        while (nextSet <= time) {
            const int n = static_cast<int>(memory.sets.size());
            if (newer) {
                dated = at();
                image << TimeStamp(7, stampAt(nextSet - flicker));
            }
            for (int channel = 0; channel < 2; ++channel)
                for (int code = 0; code < 13; ++code) {
                    const auto m =
                        static_cast<std::uint8_t>(10 + (n * 7 + code * 13 + channel) % 90);
                    image << Harmonics(channel, code, { m, m, m, m });
                }
            memory.values.push_back(at());
            image << Flicker(0, n % 3, 100 + n % 50);
            memory.values.push_back(at());
            image << Flicker(1, 1, (n * 37) % 256);
            memory.sets.push_back({ dated, at() });
            nextSet += flicker;
            sinceSet = 0;
        }
        if (sinceSet != 0)
            continue;
        // At most one pause after an interval: where several sets end in one interval, the
        // next pause waits for the next interval with a set.
        for (std::size_t p = 0; p < shape.pauses.size(); ++p) {
            const Pause& pause = shape.pauses[p];
            if (paused[p] || memory.sets.size() < static_cast<std::size_t>(pause.afterSet))
                continue;
            paused[p] = true;
            if (pause.transientRecords > 0) {
                memory.transients.push_back(at());
                image << TimeStamp(21, stampAt(time, 50), 0);
                for (int s = 0; s < pause.transientRecords; ++s)
                    image << TransientSamples(3 * s, 3 * s + 1, 3 * s + 2);
            }
            time += pause.seconds;
            nextSet = time + flicker; // measured again from the next interval on
            sinceStart = 0;
            memory.resumes.push_back(at());
            break;
        }
    }
    memory.bytes = image.bytes();
    return memory;
}

} // namespace recorder_image
