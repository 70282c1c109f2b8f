/*
 * Turns each usable trend record into a measurement and a frequency record of the same time.
 * ForEachLoggerRecord hands over a cursor just past the stamp, and the reads then have to follow
 * the stored order: voltages, currents, frequency.
 */
#include "decoders/LoggerTrendRecords.h"

#include "decoders/LoggerRecords.h"
#include "decoders/LoggerValueSets.h"
#include "model/Medida.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"

namespace decoders {

LoggerRecordsLeftOut DecodeTrendRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType, const platform::RegionalFormats& formats)
{
    // The application modes 0, 1 and 2 serve directly as the layout number.
    const LoggerChannels channels = LoggerChannelsOf(settings.applicationMode, settings.wiring);
    return ForEachLoggerRecord(image, directory, settings, formats,
        [&](logfile::BinaryCursor& record, double time, std::uint32_t) {
            auto medida = records.Arena().New<Medida>(instrumentType, settings.wiring, true, true);
            medida->time = time;
            WriteValueSets(*medida, channels.Voltages(),
                ReadCountSets<std::uint16_t>(record, channels.phases), scales.voltage);
            // A delta recording stores I4 too; it is read past, not shown.
            WriteValueSets(*medida, channels.Currents(),
                ReadCountSets<std::uint16_t>(record, channels.storedCurrents), scales.current);
            auto frequency = ReadLoggerFrequency(records.Arena(), record, time);
            // Release passes each record on to the list, the measurement ahead of its frequency.
            records.Add(RecordPtr(medida.release()));
            records.Add(RecordPtr(frequency.release()));
        });
}

} // namespace decoders
