/*
 * Builds the bytes and canned replies that let a simulated analyser stand in for a real one.
 * TrendData, WaveformRecord and ScreenStream lay out binary contents with big-endian numbers,
 * which the Offer functions cut into blocks and register with the simulator under the command that
 * fetches them. Such a reply starts with the acknowledgement "0\r", followed by a text part and,
 * for bulk data, the blocks. LimitFile stands apart: it returns a little-endian file image and
 * touches no simulator. Offsets in these layouts follow from the order of the appends, so fields
 * cannot be reordered freely.
 */
#include "AnalyserContent.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace q5x::test {

namespace {

void PutBE16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutBE32(Bytes& out, std::uint32_t v)
{
    PutBE16(out, static_cast<std::uint16_t>(v >> 16));
    PutBE16(out, static_cast<std::uint16_t>(v));
}

void PutBEFloat(Bytes& out, float v)
{
    PutBE32(out, std::bit_cast<std::uint32_t>(v));
}

// Appends the low `size` bytes of v, lowest first, and drops anything above them: 0x1234 with size
// 2 gives 34 12.
void PutLE(Bytes& out, std::uint64_t v, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// Cuts 1200 bytes at size 512 into 512, 512 and 176; an exact multiple leaves no empty block at
// the end. The size must not be zero, as the loop would then never advance.
std::vector<Bytes> SplitIntoBlocks(const Bytes& data, std::size_t size)
{
    std::vector<Bytes> blocks;
    for (std::size_t at = 0; at < data.size(); at += size)
        blocks.emplace_back(data.begin() + static_cast<long>(at),
            data.begin() + static_cast<long>(std::min(data.size(), at + size)));
    if (blocks.empty())
        blocks.emplace_back();
    return blocks;
}

Bytes TrendData(const std::string& start, std::uint32_t records, std::uint32_t intervalMs,
    const std::vector<TrendQuantity>& quantities, const TrendValues& values)
{
    Bytes out;
    PutText(out, start);
    PutBE32(out, records);
    PutBE32(out, intervalMs);
    PutBE16(out, static_cast<std::uint16_t>(quantities.size()));
    // A quantity's description takes 11 bytes: three single bytes and two 4-byte floats.
    for (const TrendQuantity& q : quantities) {
        out.push_back(q.type);
        out.push_back(q.sub);
        out.push_back(q.channel);
        PutBEFloat(out, q.gain);
        PutBEFloat(out, q.offset);
    }
    // Values are grouped by record, then by quantity, so the data part is records × quantities × 8
    // bytes long.
    for (std::uint32_t r = 1; r <= records; ++r) {
        for (std::size_t q = 0; q < quantities.size(); ++q) {
            for (std::uint16_t v : values(r, q))
                PutBE16(out, v);
        }
    }
    return out;
}

Bytes WaveformRecord(float gain, float intervalSeconds, const std::string& date, bool pairs,
    std::uint16_t firstSample)
{
    // The record has fixed offsets: gain at 22, interval at 26, date at 30, the pair flag at 51
    // and samples from 58.
    Bytes out(22, 0);
    PutBEFloat(out, gain);
    PutBEFloat(out, intervalSeconds);
    PutText(out, date);
    // This pads a short date and cuts one longer than 21 characters, so the flag stays at offset
    // 51.
    out.resize(51, 0);
    out.push_back(pairs ? 0x40 : 0);
    out.resize(58, 0);
    // Samples form a rising ramp, which makes a lost or swapped value visible. The record is 658
    // bytes long with single values and 1258 with pairs, whose second value lies 1000 above the
    // first.
    for (std::uint16_t v = 0; v < 300; ++v) {
        PutBE16(out, static_cast<std::uint16_t>(firstSample + v));
        if (pairs)
            PutBE16(out, static_cast<std::uint16_t>(firstSample + 1000 + v));
    }
    return out;
}

// GCC 12 reports the copies of std::vector's insert it inlines here, after a list-initialised
// vector, as reading and writing out of bounds; they stay within both vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
Bytes ScreenStream(const std::array<std::uint8_t, 192>& palette, const Bytes& pixels)
{
    Bytes out { 'F', 'B', 'R', 'L', 'E', '2', 'D', 0 };
    // The signature is padded to 15 bytes, so the palette ends and the stream starts at offset
    // 207.
    out.resize(15, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    constexpr std::size_t kWidth = 320;
    // Rows are read at full width, so the pixel count must be a multiple of 320. Runs end with
    // their row.
    for (std::size_t y = 0; y * kWidth < pixels.size(); ++y) {
        const std::uint8_t* row = pixels.data() + y * kWidth;
        for (std::size_t x = 0; x < kWidth;) {
            std::size_t same = 1;
            // Lengths are stored less 2 in one byte, so 257 is the longest run or copy.
            while (x + same < kWidth && row[x + same] == row[x] && same < 257)
                ++same;
            std::size_t copied = 0;
            while (y > 0 && x + copied < kWidth && copied < 257 &&
                row[x + copied] == row[x + copied - kWidth])
                ++copied;
            // A copy wins a tie, as both codes take two bytes. A row equal to the one above
            // becomes FF FF for 257 pixels and FF 3D for the other 63.
            if (copied >= 2 && copied >= same) {
                out.push_back(0xFF);
                out.push_back(static_cast<std::uint8_t>(copied - 2));
                x += copied;
            } else if (same >= 2) {
                // Run colours must stay below 0x7F, since 0x80 + 0x7F would give 0xFF, the code
                // for a copy.
                out.push_back(static_cast<std::uint8_t>(0x80 + row[x]));
                out.push_back(static_cast<std::uint8_t>(same - 2));
                x += same;
            } else {
                out.push_back(row[x]);
                ++x;
            }
        }
    }
    return out;
}
#pragma GCC diagnostic pop

// The count the analyser gives is that of the event lines after the two opening dates.
void OfferEvents(AnalyserSimulator& sim, const std::string& events)
{
    // Three carriage returns announce "2", and a text without any announces "0" instead of -1.
    auto lines = std::count(events.begin(), events.end(), '\r');
    Bytes list(events.begin(), events.end());
    sim.SetReply(
        "QE B", { "0\r", std::to_string(lines > 0 ? lines - 1 : 0) + "\r", SplitIntoBlocks(list) });
}

void OfferTrends(AnalyserSimulator& sim, const std::string& wiring, const Bytes& trends,
    const std::string& events)
{
    sim.SetReply("GC", { "0\r", wiring.empty() ? "4\r" : "1," + wiring + "\r" });
    sim.SetReply("QS 0", { "0\r", std::to_string(trends.size()) + "\r", SplitIntoBlocks(trends) });
    OfferEvents(sim, events);
}

void OfferWaveforms(AnalyserSimulator& sim, const std::string& channels,
    const std::vector<Bytes>& records, const std::string& events)
{
    sim.SetReply("GC", { "0\r", "1,WYE\r" });
    std::string list = std::to_string(channels.size()) + ",";
    // Channels "ABC" give the list "3,A,B,C\r". There must be a record for each channel, as
    // records[i] is not checked.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        list += channels[i];
        list += i + 1 < channels.size() ? ',' : '\r';
        sim.SetReply(
            std::string("QW 0, ") + channels[i], { "0\r", "", SplitIntoBlocks(records[i]) });
    }
    sim.SetReply("GW", { "0\r", list });
    OfferEvents(sim, events);
}

void OfferScreen(AnalyserSimulator& sim, const std::string& name, const Bytes& stream)
{
    sim.SetReply(name.empty() ? "QP" : "QP " + name,
        { "0\r", std::to_string(stream.size()) + "\r", SplitIntoBlocks(stream, 2000) });
}

void OfferScreenList(
    AnalyserSimulator& sim, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string text = std::to_string(entries.size()) + "\r";
    for (const auto& [a, b] : entries)
        text += a + "," + b + "\r";
    sim.SetReply("GP", { "0\r", text });
}

// GCC 12 reports the copies of std::vector's insert it inlines here, after a list-initialised
// vector, as reading and writing out of bounds; they stay within both vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
Bytes LimitFile(const LimitFileSpec& spec)
{
    // Format 0 uses 2-byte lengths for records and their fields, other formats 4-byte ones. The
    // lengths inside the limit field stay at 2 bytes either way.
    const bool wide = spec.format != 0;
    auto putLength = [&](Bytes& out, std::size_t n) { PutLE(out, n, wide ? 4 : 2); };

    Bytes field;
    PutLE(field, spec.data.size(), 2);
    field.insert(field.end(), spec.data.begin(), spec.data.end());
    PutLE(field, spec.text.size(), 2);
    PutText(field, spec.text);
    PutLE(field, spec.name.size(), 2);
    PutText(field, spec.name);

    Bytes record;
    // A field of another tag first, which the reader must pass over.
    record.push_back(0x30);
    putLength(record, 3);
    PutText(record, "xyz");
    if (spec.withLimitField) {
        record.push_back(0x41);
        putLength(record, field.size());
        record.insert(record.end(), field.begin(), field.end());
    }

    Bytes sub { 'K', 'M', '.', 'K', 'M', 'S', 0x1A, 0 };
    PutLE(sub, 2, 2); // skip count: just the format number
    PutLE(sub, spec.format, 2);
    // Tag 0x11 gets five filler bytes as its payload; other tags carry the record with the limit
    // field.
    for (std::uint8_t tag : spec.recordTags) {
        sub.push_back(tag);
        const Bytes& payload = tag == 0x11 ? Bytes(5, 0xEE) : record;
        putLength(sub, payload.size());
        sub.insert(sub.end(), payload.begin(), payload.end());
    }
    sub.push_back(0x00); // ends the record list

    Bytes empty { 'K', 'M', '.', 'K', 'M', 'S', 0x1A, 0 };
    PutLE(empty, 2, 2);
    PutLE(empty, spec.format, 2);
    empty.push_back(0x00);

    Bytes out { 'K', 'M', '.', 'K', 'M', 'F', 0x1A, 0 };
    PutLE(out, static_cast<std::uint16_t>(spec.version), 2);
    out.resize(22, 0);
    PutLE(out, spec.entryTypes.size(), 2);
    out.resize(28, 0);
    // Bodies start after the directory of 16-byte entries: at offset 44 for one entry, 60 for two.
    std::size_t at = 28 + 16 * spec.entryTypes.size();
    bool limitPlaced = false;
    std::vector<const Bytes*> bodies;
    for (std::uint16_t type : spec.entryTypes) {
        const Bytes* body = type == 2 && !limitPlaced ? &sub : &empty;
        limitPlaced = limitPlaced || type == 2;
        PutLE(out, at, 4);
        PutLE(out, body->size(), 4);
        PutLE(out, type, 2);
        out.resize(out.size() + 6, 0);
        at += body->size();
        bodies.push_back(body);
    }
    // The bodies must follow in directory order, because the offsets already written were summed
    // in that order.
    for (const Bytes* body : bodies)
        out.insert(out.end(), body->begin(), body->end());
    return out;
}
#pragma GCC diagnostic pop

} // namespace q5x::test
