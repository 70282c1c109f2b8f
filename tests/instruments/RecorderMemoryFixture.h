#pragma once
// A recorder memory with every kind of record the recorder writes, two channels, older
// firmware's stamps and a ten-minute interval, and where each log record it decodes to lies
// in it: from the stamp that dates it (or its own start) to its last byte; a transient, whose
// samples have no set count, to the end of the record after it, which alone shows that it
// ended. A lost range that meets a span takes that record out of the log; one that meets none
// leaves the record as the whole memory gives it.
#include "RecorderRecordGenerator.h"
#include "tests/support/RecordFieldText.h"

#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace recorder_image {

struct RecordSpan {
    std::uint8_t kind;
    std::size_t begin;
    std::size_t end;

    bool Meets(std::size_t lostBegin, std::size_t lostEnd) const
    {
        return begin < lostEnd && lostBegin < end;
    }
};

struct MixedMemory {
    std::vector<std::uint8_t> bytes;
    // Of each kind in time order, as the whole memory decodes.
    std::vector<RecordSpan> spans;
    static constexpr const char* Firmware = "1.25";
    static constexpr int IntervalMinutes = 10;
};

// `intervals` ten-minute intervals from 10 November 2012, 00:00; 180 fill 36 memory blocks.
// The recorder measured nothing in the `unmeasured` ones: they hold no stamp and no record.
inline MixedMemory MakeMixedMemory(int intervals = 180, const std::set<int>& unmeasured = {})
{
    MixedMemory memory;
    Image image;
    const auto at = [&image] { return image.bytes().size(); };
    const auto stampAt = [](int minutes) {
        return Stamp { 12, 11, 10 + minutes / 1440, minutes / 60 % 24, minutes % 60, 0 };
    };
    constexpr std::size_t Next = 6; // the record after a record of several parts
    std::vector<RecordSpan> psts;
    for (int i = 0; i < intervals; ++i) {
        if (unmeasured.count(i) > 0)
            continue;
        const int minutes = i * MixedMemory::IntervalMinutes;
        const Stamp stamp = stampAt(minutes);
        const std::size_t dated = at();
        image << TimeStamp(6, stamp) << HalfCycle(0, 1900 + i % 40, 1840, 1700 + i % 30)
              << HalfCycle(1, 1910, 1845 + i % 20, 1720);
        memory.spans.push_back({ MedidaHalfCycle::KindTag, dated, at() });
        image << ThreeFields(23, 0, 10 + i % 5, 0, 4090);
        memory.spans.push_back({ Frecuencia::KindTag, dated, at() });
        image << ThreeFields(2, 0, 30 + i % 7, 10, 4086);
        memory.spans.push_back({ DVV::KindTag, dated, at() });
        image << Flicker(0, i % 3, 100 + i % 50) << Flicker(1, 1, i % 200);
        psts.push_back({ Pst::KindTag, dated, at() });
        memory.spans.push_back(psts.back());
        // Plt: made with the twelfth value, of the six intervals' short-term values.
        if (psts.size() % 6 == 0)
            memory.spans.push_back({ Plt::KindTag, psts[psts.size() - 6].begin, psts.back().end });
        for (int channel = 0; channel < 2; ++channel)
            for (int code = 0; code < 13; ++code) {
                const auto m = static_cast<std::uint8_t>(10 + (i * 7 + code * 13 + channel) % 90);
                image << Harmonics(channel, code,
                    { m, static_cast<std::uint8_t>(m / 2), static_cast<std::uint8_t>(m / 3),
                        static_cast<std::uint8_t>(m / 4) });
            }
        memory.spans.push_back({ THD::KindTag, dated, at() });
        memory.spans.push_back({ VHarm::KindTag, dated, at() });
        const int minute = minutes % 60;
        if (i % 7 == 3) {
            image << DipOrSwell(4, 0, minute + 3, 15, 1500 + i, 40 + i);
            memory.spans.push_back({ Dip::KindTag, dated, at() });
        }
        if (i % 11 == 5) {
            image << DipOrSwell(16, 1, minute + 6, 20, 2100, 20 + i);
            memory.spans.push_back({ Swell::KindTag, dated, at() });
        }
        if (i % 13 == 7) {
            const std::size_t start = at();
            image << TimeStamp(21, stampAt(minutes + 4), 1);
            for (int s = 0; s < 4; ++s)
                image << TransientSamples(i + s, -i - s, 100 + i);
            memory.spans.push_back({ Transitorio::KindTag, start, at() + Next });
        }
        if (i % 17 == 9) {
            const std::size_t start = at();
            Stamp end = stampAt(minutes + 8);
            end.second = 30;
            image << TimeStamp(9, stampAt(minutes + 7), 0) << TimeStamp(10, end, 0);
            memory.spans.push_back({ Interrupcion::KindTag, start, at() });
        }
    }
    memory.bytes = image.bytes();
    return memory;
}

// The span of each record of the whole memory's log, in the log's order; empty when the log
// and the spans disagree on the records of a kind.
inline std::vector<const RecordSpan*> SpansOfLog(const MixedMemory& memory, const qz::vector& whole)
{
    std::map<std::uint8_t, std::vector<const RecordSpan*>> spansOfKind;
    for (const RecordSpan& span : memory.spans)
        spansOfKind[span.kind].push_back(&span);
    std::map<std::uint8_t, std::size_t> seen;
    std::vector<const RecordSpan*> spans;
    for (std::uint32_t i = 0; i < whole.Count(); ++i) {
        const std::uint8_t kind = whole.Get(i)->kindTag;
        if (seen[kind] >= spansOfKind[kind].size())
            return {};
        spans.push_back(spansOfKind[kind][seen[kind]++]);
    }
    for (const auto& [kind, list] : spansOfKind)
        if (seen[kind] != list.size())
            return {};
    return spans;
}

// The records of the whole memory's log that bytes [lostBegin, lostEnd) do not touch, as text;
// with `flickerRegrouped`, no long-term flicker value made after the range begins: the log
// counts their twelve afresh after it.
inline std::vector<std::string> UntouchedRecords(const qz::vector& whole,
    const std::vector<const RecordSpan*>& spans, std::size_t lostBegin, std::size_t lostEnd,
    bool flickerRegrouped)
{
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < whole.Count() && i < spans.size(); ++i) {
        const Base& record = *whole.Get(i);
        if (!spans[i]->Meets(lostBegin, lostEnd) &&
            !(flickerRegrouped && record.kindTag == Plt::KindTag && spans[i]->end > lostBegin))
            texts.push_back(test_support::RecordText(record));
    }
    return texts;
}

// The time of the last long-term flicker value the whole memory made before `lostBegin`; -inf
// when it made none.
inline double LastLongTermBefore(
    const qz::vector& whole, const std::vector<const RecordSpan*>& spans, std::size_t lostBegin)
{
    double last = -std::numeric_limits<double>::infinity();
    for (std::uint32_t i = 0; i < whole.Count() && i < spans.size(); ++i)
        if (whole.Get(i)->kindTag == Plt::KindTag && spans[i]->end <= lostBegin)
            last = whole.Get(i)->time;
    return last;
}

// A log's records as text, but the periods without measurements that mark its gaps and the
// long-term flicker values after `longTermUpTo`.
inline std::vector<std::string> RecordsButGapMarks(
    const qz::vector& log, double longTermUpTo = std::numeric_limits<double>::infinity())
{
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < log.Count(); ++i) {
        const Base& record = *log.Get(i);
        if (record.kindTag != SinMedidas::KindTag &&
            !(record.kindTag == Plt::KindTag && record.time > longTermUpTo))
            texts.push_back(test_support::RecordText(record));
    }
    return texts;
}

} // namespace recorder_image
