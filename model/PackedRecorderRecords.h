#pragma once
// The six-byte packed records of the KS6250 recorder's memory. The memory decoder walks the
// image, creates each record with its constructor and hands the six bytes to one of these,
// which fill the record. Bytes are b0 to b5; 12-bit fields are b1:b2 (first), b3:b4 (middle)
// and b4:b5 (last).
#include "model/Configuration.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <cstdint>
#include <optional>
#include <span>

using PackedRecord = std::span<const std::uint8_t, 6>;

// Volts per count: PT x 125 / ST.
double RecorderVoltageScale(const Configuration& configuration);

// One channel of a half-cycle record. False, and nothing stored, for a channel whose slot
// lies beyond the record's capacity.
bool DecodeHalfCycle(MedidaHalfCycle& record, PackedRecord packed, unsigned channel,
    const Configuration& configuration);

// Maximum, average and minimum frequency in hertz; the nominal frequency is in b1.
void DecodeFrequency(UnbalanceVn& record, PackedRecord packed);

// 50 or 60 Hz as b1 says, 0 when it names neither.
double NominalFrequency(PackedRecord packed);

// Relative voltage change in per cent, in slot 0.
void DecodeRelativeChange(DVV& record, PackedRecord packed);

// Four even or four odd harmonic orders of one channel (-1: the channel is in b0). False,
// and nothing stored, for a channel above 3.
bool DecodeHarmonics(VHarm& record, PackedRecord packed, int channel);

// A dip or swell that started within the hour of base (a date-time), or the next hour when
// its minute lies before base's.
void DecodeDipOrSwell(Dip& record, PackedRecord packed, std::uint8_t channel,
    const Configuration& configuration, double base);

// The date-time packed in b1 to b5 (year 99 is 1999), with the hundredths in b5 as
// milliseconds or 0 milliseconds. Nothing for an impossible date or time.
std::optional<double> DecodePackedTime(PackedRecord packed, bool withHundredths);

// An interruption that began at start and ended at the date-time packed in the record;
// start becomes 0 to mark it closed. False for an impossible end (month 0, day 32 ...), in
// which case the duration stays 0.
bool DecodeInterruption(Interrupcion& record, PackedRecord packed, double& start);

// Appends three 14-bit samples of one channel at the shared sample count, which stops at
// 1280. Nothing is stored for a channel outside 0 to 7.
void AddTransientSamples(Transitorio& record, PackedRecord packed, int channel, double voltageScale,
    double currentScale);
