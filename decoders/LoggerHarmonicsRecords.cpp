/*
 * Turns harmonics records of the 6280 logger's image into six model records apiece, all with the
 * same time stamp. The mode and the wiring decide which channels a stored record holds;
 * ForEachLoggerRecord supplies a cursor and a time, and the lambda does the rest. The stored
 * fields are told apart only by their position, so the reads must keep their order. The finished
 * records join the list after the last read, in an order of their own.
 */
#include "decoders/LoggerHarmonicsRecords.h"

#include "decoders/LoggerRecords.h"
#include "decoders/LoggerValueSets.h"
#include "model/ChannelMask.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <array>

namespace decoders {

namespace {

// Subtracted from the application mode to give the layout index passed to LoggerChannelsOf: mode 7
// gives 0, mode 9 gives 2.
constexpr int kFirstHarmonicsMode = 7;
constexpr std::size_t kOrders = 25;
constexpr double kKFactorPerCount = 0.01;
constexpr double kThdPercentPerCount = 0.1;

using Amplitudes = std::array<std::uint16_t, kOrders>;

// Orders 1-25 as percent of the fundamental, in the averages; a zero fundamental gives 0.
void WriteHarmonics(VHarm& record, unsigned channel, const Amplitudes& amplitudes)
{
    SetChannelBit(record.channelMask, channel, true);
    auto& orders = record.orders[channel];
    // One slot more than there are orders, so that order k sits at index k; index 0 is not written
    // here.
    orders.resize(kOrders + 1);
    const double fundamental = amplitudes[0];
    for (std::size_t k = 1; k <= kOrders; ++k) {
        ArmMaxMedMin& element = orders[k];
        element.maximum = {};
        element.minimum = {};
        // Order 1 is amplitudes[0], hence k - 1. With a fundamental of 2000 and a fifth order of
        // 100, slot 1 gets 100 and slot 5 gets 5.
        const float percent =
            fundamental == 0 ? 0.0f : static_cast<float>(100.0 * amplitudes[k - 1] / fundamental);
        element.average = { percent, 0 };
    }
}

Amplitudes ReadAmplitudes(logfile::BinaryCursor& cursor)
{
    Amplitudes amplitudes;
    for (auto& a : amplitudes)
        a = cursor.read<std::uint16_t>();
    return amplitudes;
}

} // namespace

LoggerRecordsLeftOut DecodeHarmonicsRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType, const platform::RegionalFormats& formats)
{
    const LoggerChannels channels =
        LoggerChannelsOf(settings.applicationMode - kFirstHarmonicsMode, settings.wiring);
    const auto wiring = static_cast<unsigned>(settings.wiring);
    return ForEachLoggerRecord(image, directory, settings, formats,
        [&](logfile::BinaryCursor& record, double time, std::uint32_t) {
            auto medida = records.Arena().New<Medida>(instrumentType, wiring, true, true);
            medida->time = time;
            WriteValueSets(*medida, channels.Voltages(),
                ReadCountSets<std::uint16_t>(record, channels.phases), scales.voltage);
            WriteValueSets(*medida, channels.Currents(),
                ReadCountSets<std::uint16_t>(record, channels.storedCurrents), scales.current);

            auto kFactor = records.Arena().New<KFactorA>(instrumentType, wiring);
            kFactor->time = time;
            WriteValueSets(*kFactor, channels.Currents(),
                ReadCountSets<std::uint16_t>(record, channels.storedCurrents), kKFactorPerCount);

            auto thd = records.Arena().New<THD>(instrumentType, wiring, true, true);
            thd->time = time;
            WriteValueSets(*thd, channels.Voltages(),
                ReadCountSets<std::uint16_t>(record, channels.phases), kThdPercentPerCount);
            WriteValueSets(*thd, channels.Currents(),
                ReadCountSets<std::uint16_t>(record, channels.storedCurrents), kThdPercentPerCount);

            // Harmonic records number their conductors 0-3, the neutral 3: current channel - 4.
            auto currentHarmonics = records.Arena().New<AHarm>();
            currentHarmonics->time = time;
            // Amplitudes are stored for hidden currents too. They are read before the test,
            // because skipping 25 counts would leave the cursor 50 bytes short and the voltage
            // harmonics would start on a current's counts.
            for (std::size_t i = 0; i < channels.storedCurrents; ++i) {
                const Amplitudes amplitudes = ReadAmplitudes(record);
                if (i < channels.shownCurrents)
                    WriteHarmonics(*currentHarmonics, channels.currentChannels[i] - 4, amplitudes);
            }
            auto voltageHarmonics = records.Arena().New<VHarm>();
            voltageHarmonics->time = time;
            for (unsigned channel : channels.Voltages())
                WriteHarmonics(*voltageHarmonics, channel, ReadAmplitudes(record));

            // The frequency follows the voltage harmonics in the record although it is added
            // second below, so this read cannot move up to match the list.
            auto frequency = ReadLoggerFrequency(records.Arena(), record, time);
            records.Add(RecordPtr(medida.release()));
            records.Add(RecordPtr(frequency.release()));
            records.Add(RecordPtr(kFactor.release()));
            records.Add(RecordPtr(thd.release()));
            records.Add(RecordPtr(voltageHarmonics.release()));
            records.Add(RecordPtr(currentHarmonics.release()));
        });
}

} // namespace decoders
