#pragma once
// The memory image of the KS6250 recorder: a flat run of six-byte records, time stamps being
// records of their own that date the values after them.
#include "decoders/InstrumentDecoder.h"
#include "model/Configuration.h"
#include "model/PackedRecorderRecords.h"
#include "model/RecordList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

using RecorderTimeTable = std::array<double, 8>; // one date-time per channel

// The packed time stamp with 0 milliseconds, minus offset, in every entry of table; returns
// the first entry. Nothing, and the table untouched, for an impossible date or time.
std::optional<double> SetTimestampTable(
    PackedRecord record, double offset, RecorderTimeTable& table);

// The packed time stamp with the hundredths as milliseconds (999 at most).
std::optional<double> DecodeEventTime(PackedRecord record);

// Adds the image's records to the log's list, timeBase (the clock difference between the
// computer and the recorder) added to every time; may set configuration.FNom. True when the
// list holds a record afterwards. `undated` receives the count of records left out for want
// of a time (a harmonics set that lost its start, flicker before any flicker stamp). Records
// touching a gap are left out, and nothing after a gap takes its time or joins a record from
// before it: values wait for the next time stamp.
bool DecodeRecorderMemory(Configuration& configuration, qz::vector& records,
    std::span<const std::uint8_t> image, double timeBase, std::uint32_t* undated = nullptr,
    std::span<const decoders::ImageGap> gaps = {});
