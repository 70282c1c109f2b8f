/*
 * Builds records whose values follow from a base number, a kind tag and the slot number, so the
 * same arguments give the same record. The filling function collects the kinds that have a print
 * line, deals them out in turn and then sets up charts, counts, exponents, flags and heads so that
 * those lines have something to show. It appends to the log's records but overwrites its flags and
 * heads, so a caller who wants others must set them afterwards.
 */
#pragma once
// A made log with one record of every printed kind, all eight channels held, for the PDF
// look and the benchmark; records are built the same way whatever their count.
#include "PrintTestLog.h"

#include "model/Dip.h"
#include "model/Espectro.h"
#include "model/Interrupcion.h"
#include "model/Pst.h"
#include "model/RecordKinds.h"
#include "model/UnbalanceVn.h"
#include "model/VRT.h"
#include "sheet/core/PrintLines.h"

namespace sheettest {

// The layout decides which class the record is cast to, and static_cast checks nothing, so each
// case must name the class MakeRecord gives for that layout. With base 200, slot 3 of a Medida
// holds 203, 203.5 and 204.25.
inline RecordPtr printedKindRecord(std::uint8_t kind, double time, float base)
{
    RecordPtr r = MakeRecord(kind);
    r->time = time;
    r->channelMask = 0xFF;
    switch (LayoutOf(kind)) {
    case RecordLayout::Medida: {
        auto& m = static_cast<Medida&>(*r);
        // Eight slots, one for each bit of the mask 0xFF; the loop below writes all of them.
        m.holdSlots(8);
        for (std::size_t s = 0; s < 8; ++s) {
            m.minValues[s] = base + float(s);
            m.avgValues[s] = base + float(s) + 0.5f;
            m.maxValues[s] = base + float(s) + 1.25f;
        }
        break;
    }
    case RecordLayout::UnbalanceVn: {
        auto& u = static_cast<UnbalanceVn&>(*r);
        u.minValue = base;
        u.avgValue = base + 0.5f;
        u.maxValue = base + 1.25f;
        break;
    }
    case RecordLayout::Pst: {
        auto& p = static_cast<Pst&>(*r);
        // The resize must come before the indexed writes. The values run from 0.25 to 2.
        p.values.resize(8);
        for (std::size_t s = 0; s < 8; ++s)
            p.values[s] = 0.25f * float(s + 1);
        break;
    }
    case RecordLayout::Espectro:
        for (auto& spectrum : static_cast<Espectro&>(*r).spectra) {
            spectrum.resize(51);
            spectrum[1] = 12.5f;
        }
        break;
    case RecordLayout::Dip: {
        auto& d = static_cast<Dip&>(*r);
        // Spreads events over the channels: base 200 gives channel 0, base 203 channel 3. A
        // negative base would give a negative remainder.
        d.channel = std::uint8_t(int(base) % 8);
        // Durations are in days, so seconds are divided by 86400.
        d.duration = 1.25 / 86400;
        d.extremeValue = base;
        break;
    }
    case RecordLayout::Interrupcion: {
        auto& i = static_cast<Interrupcion&>(*r);
        i.channel = 2;
        // 1 hour, 2 minutes and 5.5 seconds.
        i.duration = 3725.5 / 86400;
        break;
    }
    case RecordLayout::VRT:
        static_cast<VRT&>(*r).value = base;
        break;
    // Other layouts get just their time and mask.
    default:
        break;
    }
    return r;
}

// `count` records cycling through every printed kind, one second apart; all charts shown,
// every two-line kind with voltage and current records.
inline void fillEveryPrintedKind(TestPrintLog& log, std::size_t count)
{
    std::vector<std::uint8_t> kinds;
    // An int counter, since a std::uint8_t can't run past 255 and might never end the loop.
    for (int k = 0; k < KindTagCount; ++k)
        if (sheet::HasPrintLine(std::uint8_t(k)))
            kinds.push_back(std::uint8_t(k));
    log.records.reserve(count);
    // The kinds and the base values cycle separately, the latter every 37 records: record 40
    // stands 40 seconds after the start with base 203.
    for (std::size_t i = 0; i < count; ++i)
        log.records.push_back(printedKindRecord(
            kinds[i % kinds.size()], 46000 + double(i) / 86400, 200 + float(i % 37)));
    for (auto page :
        { sheet::ChartPage::VoltsAmps, sheet::ChartPage::Power, sheet::ChartPage::Energy,
            sheet::ChartPage::Harmonics, sheet::ChartPage::PowerHarmonics,
            sheet::ChartPage::Flicker, sheet::ChartPage::MainsSignaling })
        log.showAll(page);
    for (int c = 0; c < 5; ++c)
        log.created[c] = true;
    // Not real counts: 1 and 1 merely say that both lines of a two-line kind have records.
    for (std::uint8_t k : kinds)
        log.counts[k] = { 1, 1 };
    log.exponents[{ sheet::ChartPage::Power, 0, 3 }] = 3;
    log.exponents[{ sheet::ChartPage::Energy, 8, 4 }] = 3;
    log.log.currency = "EUR";
    log.printFlags = { true, { true, true, true, true, true } };
    // Just the first column of each group of three has a head here.
    log.heads = { { 0, "Date" }, { 1, "Function" }, { 2, "Duration" },
        { 3, "L1N (V) / L1 (A) Min" }, { 6, "L2N (V) / L2 (A) Min" }, { 9, "L3N (V) / L3 (A) Min" },
        { 12, "N (V) / N (A) Min" }, { 15, "Total Min" } };
}

} // namespace sheettest
