/*
 * Builds the translated sentences that name a log entry whose time is impossible or missing,
 * choosing a catalogue template by the kind of entry and filling its numbered places with text.
 */
#include "logfile/ImpossibleTime.h"

#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <charconv>

namespace logfile {

namespace {

// As C++ writes it, whatever the user's locale: 1e+300, -inf, nan.
std::string numberText(double value)
{
    // The shortest text that reads back as the same double needs at most 24 characters, as
    // -2.2250738585072014e-308 does, so to_chars always has room.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // to_chars writes no terminating null, so the length must come from its end pointer.
    return std::string(buffer, end);
}

} // namespace

std::string ImpossibleTimeText(TimedEntry entry, std::uint64_t number, double time)
{
    const std::string n = std::to_string(number);
    const std::string value = numberText(time);
    switch (entry) {
    case TimedEntry::Record:
        return texts::Fill(
            texts::Catalogue(N_("Record %1 has an impossible time (%2).")), { n, value });
    case TimedEntry::Screen:
        return texts::Fill(
            texts::Catalogue(N_("Screen %1 has an impossible time (%2).")), { n, value });
    // Goes on to the sentence below the switch, which has no place for `number`.
    case TimedEntry::Identification:
        break;
    }
    return texts::Fill(
        texts::Catalogue(N_("The identification has an impossible time (%1).")), { value });
}

std::string MissingTimeText(TimedEntry entry, std::uint64_t number)
{
    const std::string n = std::to_string(number);
    if (entry == TimedEntry::Screen)
        return texts::Fill(texts::Catalogue(N_("Screen %1 has no time.")), { n });
    return texts::Fill(texts::Catalogue(N_("Record %1 has no time.")), { n });
}

} // namespace logfile
