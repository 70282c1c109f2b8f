/*
 * Turns the bytes of the analyser's event list into EventLine values, one call per line.
 * ReadEventListStart has to run first, to take the two opening dates. ParseEventLine is then
 * called again and again on the same cursor, whose position is all that carries over between
 * lines. Date, phase and type come in a fixed order, and the type and the byte after it decide how
 * the rest is read. A field whose terminator is missing or comes too late makes the whole line
 * Malformed.
 */
#include "q5xlib/EventListParser.h"

#include "q5xlib/LogStoreItems.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace q5x {

namespace {

constexpr char kCr = '\r';

struct Field {
    std::string_view text;
    char end = 0;
};

// Characters up to one of `ends` (which is consumed); none when more than `most` come first
// or the list ends.
std::optional<Field> ReadUntil(ReplyCursor& cursor, std::size_t most, std::string_view ends)
{
    std::size_t start = cursor.Offset();
    // The bound is inclusive, so a field of exactly `most` characters still gets its terminator
    // read on the last pass: with most = 3, "L1N," is accepted, but a fourth character before the
    // comma is not.
    for (std::size_t n = 0; n <= most; ++n) {
        auto byte = cursor.U8();
        if (!byte)
            return std::nullopt;
        char c = static_cast<char>(*byte);
        if (ends.find(c) != std::string_view::npos) {
            // The search consumed the characters one at a time, so step back, take them as one
            // view and pass the terminator again. These bytes were already read once, which is why
            // `*text` needs no check.
            cursor.Seek(start);
            auto text = cursor.Text(n);
            cursor.U8();
            return Field { *text, c };
        }
    }
    return std::nullopt;
}

bool ReadDateField(ReplyCursor& cursor, DateFields& date)
{
    auto text = cursor.Text(kDateTextLength);
    auto end = cursor.U8();
    return text && end && (*end == ',' || *end == kCr) && ParseDateText(*text, date);
}

std::optional<unsigned> ParsePhase(std::string_view text)
{
    // Two characters decide: "L1N" counts as "L1", while a one-letter phase must be the whole
    // field, as "AB" matches nothing.
    std::string_view head = text.substr(0, 2);
    if (head == "L1" || head == "A")
        return 0;
    if (head == "L2" || head == "B")
        return 1;
    if (head == "L3" || head == "C")
        return 2;
    return std::nullopt;
}

enum class EventType { Kept, PassedOver, Harmonic, Unknown };

EventType ParseEventType(std::string_view text, std::uint16_t& id)
{
    struct Prefix {
        std::string_view prefix;
        std::uint16_t id;
    };
    static constexpr Prefix kKept[] { { "INTERRUPT", item::kInterruption }, { "DIP", item::kDip },
        { "SWE", item::kSwell }, { "RAPIDVOLTCHANGE", item::kRapidVoltageChange } };
    static constexpr std::string_view kPassedOver[] { "RMS", "THD", "UNBALANCE", "SIG1", "SIG2",
        "MEMORY F", "HZ", "PL" };
    // The id stays 0 for all but the kept types, and EventLine::Kept() relies on that.
    id = 0;
    for (const Prefix& kept : kKept) {
        if (text.starts_with(kept.prefix)) {
            id = kept.id;
            return EventType::Kept;
        }
    }
    if (text.starts_with("HARMONIC"))
        return EventType::Harmonic;
    for (std::string_view prefix : kPassedOver) {
        if (text.starts_with(prefix))
            return EventType::PassedOver;
    }
    return EventType::Unknown;
}

// hours:minutes:seconds:milliseconds, each number ended by ':' or ','.
bool ParseDuration(ReplyCursor& cursor, std::uint32_t& ms)
{
    std::uint64_t parts[4] {};
    for (std::uint64_t& part : parts) {
        // At most nine characters per number keeps each part below 10^9, so neither the parts nor
        // the total can overflow 64 bits. An empty field counts as 0.
        auto field = ReadUntil(cursor, 9, ":,");
        if (!field)
            return false;
        for (char c : field->text) {
            if (c < '0' || c > '9')
                return false;
            part = part * 10 + static_cast<unsigned>(c - '0');
        }
    }
    // For example 0:01:02:500 gives 62 * 1000 + 500 = 62500 ms. A total beyond 32 bits, such as
    // 1194 hours, is held at UINT32_MAX instead of wrapping to a short duration.
    std::uint64_t total = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000 + parts[3];
    ms = total > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(total);
    return true;
}

bool ParseEventValue(ReplyCursor& cursor, float& value)
{
    auto field = ReadUntil(cursor, 11, "V%H \r");
    if (!field)
        return false;
    // The unit's first letter ended the number; after 'H' one more byte of the unit is skipped.
    if (field->end == 'H')
        cursor.U8();
    double number = 0;
    const char* first = field->text.data();
    const char* last = first + field->text.size();
    // Text that is no number gives the value 0 and does not make the line malformed.
    if (std::from_chars(first, last, number).ec != std::errc {})
        number = 0;
    value = static_cast<float>(number);
    // In "230.5V\r" the 'V' ended the field, so the CR is still to be taken; when CR itself ended
    // it, another read would eat into the next line.
    if (field->end != kCr)
        cursor.U8();
    return true;
}

} // namespace

bool ReadEventListStart(ReplyCursor& cursor, DateFields& first, DateFields& second)
{
    return ReadDateField(cursor, first) && ReadDateField(cursor, second);
}

EventLineResult ParseEventLine(ReplyCursor& cursor, EventLine& line)
{
    line = EventLine {};
    if (!ReadDateField(cursor, line.date))
        return EventLineResult::Malformed;
    auto phaseField = ReadUntil(cursor, 3, ",");
    // A missing phase field and an unknown phase name both end up as an empty optional, so one
    // check covers them.
    std::optional<unsigned> phase = phaseField ? ParsePhase(phaseField->text) : std::nullopt;
    if (!phase)
        return EventLineResult::Malformed;
    line.phase = *phase;
    auto typeField = ReadUntil(cursor, 19, ",");
    if (!typeField)
        return EventLineResult::Malformed;
    EventType type = ParseEventType(typeField->text, line.id);
    if (type == EventType::Unknown)
        return EventLineResult::Malformed;
    // Harmonic events carry one extra field before the common tail; it is read only to get past
    // it.
    if (type == EventType::Harmonic && !ReadUntil(cursor, 5, ","))
        return EventLineResult::Malformed;
    auto next = cursor.U8();
    if (!next)
        return EventLineResult::Malformed;
    if (*next == kCr)
        return EventLineResult::Parsed;
    // The byte was only a peek: a digit opens the duration, anything else opens two fields that
    // are skipped. Either way it belongs to the next field and has to be put back.
    cursor.Seek(cursor.Offset() - 1);
    if (*next < '0' || *next > '9') {
        if (!ReadUntil(cursor, 11, ",") || !ReadUntil(cursor, 11, "\r"))
            return EventLineResult::Malformed;
        return EventLineResult::Parsed;
    }
    if (!ParseDuration(cursor, line.durationMs) || !ParseEventValue(cursor, line.value))
        return EventLineResult::Malformed;
    // Set only after both duration and value were read, since Kept() takes it as proof that they
    // are there.
    line.hasDuration = true;
    return EventLineResult::Parsed;
}

} // namespace q5x
