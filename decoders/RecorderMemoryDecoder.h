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
#include <vector>

using RecorderTimeTable = std::array<double, 8>; // one date-time per channel

// The packed time stamp with 0 milliseconds, minus offset, in every entry of table; returns
// the first entry. Nothing, and the table untouched, for an impossible date or time.
std::optional<double> SetTimestampTable(
    PackedRecord record, double offset, RecorderTimeTable& table);

// The packed time stamp with the hundredths as milliseconds (999 at most).
std::optional<double> DecodeEventTime(PackedRecord record);

// What one gap of the image cost the log beyond its own bytes.
struct RecorderGapLoss {
    std::size_t gap = 0; // its index among the gaps given
    // The records the gap held or cut, and those after it left out for what it held, lie
    // between these times; none where the image bounds them on that side by no time.
    std::optional<double> from;
    std::optional<double> to;
    // The long-term flicker values of the whole memory that short-term values the gap held
    // belonged to, by their times.
    std::vector<double> longTermFlicker;
    // How many short-term values the gap held is unknown: long-term values after it are made of
    // twelve counted afresh from the first short-term value after it, which need not be the
    // whole memory's twelve; those the gap cost cannot be named.
    bool longTermFlickerCountedAfresh = false;
    // How many short-term values the gap at the memory's end held is unknown: those it cost
    // cannot be named.
    bool longTermFlickerUnknown = false;
    // Older firmware dates a set of THD, harmonics and short-term flicker that follows a value
    // by one of two periods that alternate; how many turns the gap held is unknown, so every
    // such set after it is left out (those it dates by their value keep their time).
    bool alternatingSetsLeftOut = false;
};

// Adds the image's records to the log's list, timeBase (the clock difference between the
// computer and the recorder) added to every time; may set configuration.FNom. True when the
// list holds a record afterwards. `undated` receives the records left out for want of a time
// (a harmonics set that lost its start, by its first record; flicker before any flicker stamp),
// numbered by their place among the memory's six-byte records and placed by the latest time
// kept before them, written in `formats`. A record
// any of whose bytes lie in a gap is left out whole, and so is a record of several parts that
// may go on into a gap (a harmonics set, a value of several channels, a transient): its end
// shows only by the record after it. Nothing after a gap takes its time or joins a record from
// before it: values wait for the next main time stamp, and sets whose time depends on what the
// gap held are left out. Long-term flicker is only ever made of twelve
// short-term values in a row that the log holds: it keeps the whole memory's count of twelve
// across a gap that held no more than the rest of one set, leaving out and naming the
// long-term values made of what the gap held, and counts afresh after any other gap. `losses`
// receives one entry per gap.
bool DecodeRecorderMemory(Configuration& configuration, qz::vector& records,
    std::span<const std::uint8_t> image, double timeBase, texts::NumberRuns* undated = nullptr,
    std::span<const decoders::ImageGap> gaps = {}, std::vector<RecorderGapLoss>* losses = nullptr,
    const platform::RegionalFormats& formats = {});
