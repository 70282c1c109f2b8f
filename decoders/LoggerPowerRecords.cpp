/*
 * Turns power records of the 6280 logger into model records for voltages and currents, frequency,
 * powers, power factor, energies and THD, all with the same time stamp. Mode and wiring are first
 * reduced to a PowerShape, which tells WritePhases whether to write phases, a total or both. The
 * lambda then reads the stored fields strictly in sequence, including those the shape has no use
 * for, because only their position identifies them. Records are added after the last read, in an
 * order that differs between mode 11 and the others.
 */
#include "decoders/LoggerPowerRecords.h"

#include "decoders/LoggerRecords.h"
#include "decoders/LoggerValueSets.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"

#include <cmath>

namespace decoders {

namespace {

// Mode 11 gives layout index 0 for LoggerChannelsOf, mode 12 gives 1.
constexpr int kFirstPowerMode = 11;
constexpr unsigned kTotalChannel = 3;
constexpr double kPowerThdPercentPerCount = 0.1;

enum class PowerShape {
    Wye, // three phases and their total
    TotalOnly, // delta: only the system, from the first phase's values
    Split, // two phases and their total
    PhasesOnly, // single phase, or a mode that does not suit the wiring: no total
};

// Both mode and wiring must match to earn a total. Mode 12 with wiring 0, for example, falls
// through to PhasesOnly, so an unexpected pair still shows its phases but no sum.
PowerShape ShapeOf(int mode, int wiring)
{
    if (mode == 11 && wiring == 0)
        return PowerShape::Wye;
    if (mode == 11 && (wiring == 1 || wiring == 4))
        return PowerShape::TotalOnly;
    if (mode == 12 && wiring == 3)
        return PowerShape::Split;
    return PowerShape::PhasesOnly;
}

// Compared exactly in WritePhases, which works because callers pass this very constant and not a
// computed value.
constexpr double kNoTotal = 0;

// `totalWeight` multiplies the sum of the phases into the total; kNoTotal: no total.
void WritePhases(Medida& record, std::span<const unsigned> phases, const CountSets& sets,
    double scale, PowerShape shape, double totalWeight)
{
    // This case returns before any phase is written, so the total is the record's only channel
    // here. The weight is not applied: the first phase's values already stand for the system, and
    // a mean weight of 1/3 would shrink a power factor of 0.9 to 0.3.
    if (shape == PowerShape::TotalOnly) {
        WriteChannelValues(
            record, kTotalChannel, sets[0][0] * scale, sets[1][0] * scale, sets[2][0] * scale);
        return;
    }
    WriteValueSets(record, phases, sets, scale);
    if (shape == PowerShape::PhasesOnly || totalWeight == kNoTotal)
        return;
    // Each of the three value sets is summed over the phases on its own. Power factors of 0.9, 0.8
    // and 0.7 add up to 2.4, and a weight of 1/3 makes the total 0.8; powers pass a weight of 1
    // and keep the plain sum.
    std::array<double, 3> totals {};
    for (std::size_t set = 0; set < 3; ++set)
        for (std::size_t i = 0; i < phases.size(); ++i)
            totals[set] += sets[set][i] * scale;
    WriteChannelValues(record, kTotalChannel, totals[0] * totalWeight, totals[1] * totalWeight,
        totals[2] * totalWeight);
}

// The record holds one 64-bit counter per phase and no spread, so the same energy fills all three
// sets. The result is already scaled, which is why callers hand WritePhases a scale of 1.0.
CountSets ReadEnergies(logfile::BinaryCursor& cursor, std::size_t phases, double powerScale)
{
    CountSets sets {};
    for (std::size_t i = 0; i < phases; ++i) {
        const double energy = LoggerEnergy(cursor.read<std::int64_t>(), powerScale);
        sets[0][i] = sets[1][i] = sets[2][i] = energy;
    }
    return sets;
}

// For the record types built from instrument and wiring alone; Medida and THD take two more
// arguments and are made directly.
template<class Record>
TypedRecordPtr<Record> Make(
    RecordArena& arena, Instrument instrumentType, unsigned wiring, double time)
{
    auto record = arena.New<Record>(instrumentType, wiring);
    record->time = time;
    return record;
}

} // namespace

// With a power scale of 1, a counter of 72000 gives 72000 * 0.2 / 3600 * 0.25 = 1.
double LoggerEnergy(std::int64_t counter, double powerScale)
{
    // Counters advance every 0.2 s; a quarter of that gives the instrument's energy unit.
    const double energy = static_cast<double>(counter) * powerScale * 0.2 / 3600 * 0.25;
    // A scale that is not a number would otherwise spread through the phase sum into the total.
    return std::isnan(energy) ? 0.0 : energy;
}

LoggerRecordsLeftOut DecodePowerRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType, const platform::RegionalFormats& formats)
{
    const int mode = settings.applicationMode;
    const LoggerChannels channels = LoggerChannelsOf(mode - kFirstPowerMode, settings.wiring);
    const auto wiring = static_cast<unsigned>(settings.wiring);
    const PowerShape shape = ShapeOf(mode, settings.wiring);
    const auto phases = channels.Voltages(); // phase channels 0 to P-1 in every record
    const std::size_t p = channels.phases;
    const double mean = 1.0 / static_cast<double>(p);
    // Three-phase mode 11 makes distortion power and cos phi with the wye wiring only.
    const bool threePhase = mode == kFirstPowerMode;
    // True for every mode other than 11, whatever the wiring; the last branch of the lambda relies
    // on this.
    const bool distortionAndCos = !threePhase || shape == PowerShape::Wye;

    return ForEachLoggerRecord(image, directory, settings, formats,
        [&](logfile::BinaryCursor& r, double time, std::uint32_t) {
            auto medida = records.Arena().New<Medida>(instrumentType, wiring, true, true);
            medida->time = time;
            // The currents come first in the record but sit above the voltages in the mask:
            // every channel's bit is set before a slot is taken, or a wiring whose preset lacks
            // the voltages would shift the currents into the wrong slots.
            for (unsigned channel : channels.Voltages())
                AddChannel(*medida, channel);
            WriteValueSets(*medida, channels.Currents(),
                ReadCountSets<std::uint16_t>(r, channels.storedCurrents), scales.current);
            WriteValueSets(
                *medida, channels.Voltages(), ReadCountSets<std::uint16_t>(r, p), scales.voltage);

            auto apparent = Make<PAparente>(records.Arena(), instrumentType, wiring, time);
            WritePhases(
                *apparent, phases, ReadCountSets<std::uint16_t>(r, p), scales.power, shape, 1.0);
            // Read here even when no distortion record will be made, because the frequency and all
            // later fields lie behind these counts.
            const CountSets distortionCounts = ReadCountSets<std::uint16_t>(r, p);
            auto frequency = ReadLoggerFrequency(records.Arena(), r, time);
            auto active = Make<PActiva>(records.Arena(), instrumentType, wiring, time);
            // Active and reactive power, power factor and cos phi are read as signed counts, so a
            // negative value keeps its sign. Read as unsigned, -1 would become 65535.
            WritePhases(
                *active, phases, ReadCountSets<std::int16_t>(r, p), scales.power, shape, 1.0);
            auto reactive = Make<PReactiva>(records.Arena(), instrumentType, wiring, time);
            WritePhases(
                *reactive, phases, ReadCountSets<std::int16_t>(r, p), scales.power, shape, 1.0);
            auto powerFactor = Make<FactorPotencia>(records.Arena(), instrumentType, wiring, time);
            WritePhases(*powerFactor, phases, ReadCountSets<std::int16_t>(r, p), scales.powerFactor,
                shape, mean);
            // Kept aside like the distortion counts: the energies come next in the record, and
            // whether a cos phi record is made is settled only later.
            const CountSets cosCounts = ReadCountSets<std::int16_t>(r, p);
            auto activeEnergy = Make<EActiva>(records.Arena(), instrumentType, wiring, time);
            WritePhases(*activeEnergy, phases, ReadEnergies(r, p, scales.power), 1.0, shape, 1.0);
            auto reactiveEnergy = Make<EReactiva>(records.Arena(), instrumentType, wiring, time);
            WritePhases(*reactiveEnergy, phases, ReadEnergies(r, p, scales.power), 1.0, shape, 1.0);
            auto thd = records.Arena().New<THD>(instrumentType, wiring, true, true);
            thd->time = time;
            WriteValueSets(*thd, channels.Voltages(), ReadCountSets<std::uint16_t>(r, p),
                kPowerThdPercentPerCount);
            WriteValueSets(*thd, channels.Currents(),
                ReadCountSets<std::uint16_t>(r, channels.storedCurrents), kPowerThdPercentPerCount);

            records.Add(RecordPtr(medida.release()));
            records.Add(RecordPtr(frequency.release()));
            records.Add(RecordPtr(active.release()));
            records.Add(RecordPtr(reactive.release()));
            records.Add(RecordPtr(apparent.release()));
            // Both stay empty for mode 11 without the wye wiring, so they may be released only
            // where distortionAndCos holds.
            TypedRecordPtr<DPotencia> distortion;
            TypedRecordPtr<CosenoPhi> cosPhi;
            if (distortionAndCos) {
                distortion = Make<DPotencia>(records.Arena(), instrumentType, wiring, time);
                WritePhases(*distortion, phases, distortionCounts, scales.power, shape, 1.0);
                cosPhi = Make<CosenoPhi>(records.Arena(), instrumentType, wiring, time);
                // Split phase keeps cos phi per phase only.
                const double cosTotal = shape == PowerShape::Split ? kNoTotal : mean;
                WritePhases(*cosPhi, phases, cosCounts, scales.powerFactor, shape, cosTotal);
            }
            // Mode 11 lists the power factor before the distortion power, the other modes after
            // it.
            if (threePhase) {
                records.Add(RecordPtr(powerFactor.release()));
                if (distortionAndCos) {
                    records.Add(RecordPtr(distortion.release()));
                    records.Add(RecordPtr(cosPhi.release()));
                }
            } else {
                // No test is needed here: outside mode 11 distortionAndCos is true, so both
                // optional records exist.
                records.Add(RecordPtr(distortion.release()));
                records.Add(RecordPtr(powerFactor.release()));
                records.Add(RecordPtr(cosPhi.release()));
            }
            records.Add(RecordPtr(thd.release()));
            records.Add(RecordPtr(activeEnergy.release()));
            records.Add(RecordPtr(reactiveEnergy.release()));
        });
}

} // namespace decoders
