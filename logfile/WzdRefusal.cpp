/*
 * Words the sentences that tell a user why a wzd file was refused: where it ends early, which
 * limit it breaks, or what its first bytes show. The functions keep no state; the reader passes
 * the place or the error it caught. Each picks an English sentence, which is looked up in the
 * catalogue and then filled with numbers or texts.
 */
#include "logfile/WzdRefusal.h"

#include "logfile/WzdLayout.h"
#include "platform/core/Windows1252.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <array>

namespace logfile::wzd {

namespace {

// The sentence is looked up with its markers still in it, because that is its key; filling it
// first would miss the translation. The values stand in the order of %1, %2, %3.
std::string filled(const char* english, std::initializer_list<std::string> values)
{
    return texts::Fill(texts::Catalogue(english), values);
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    // Text of blanks alone must return early, as there is no first position to cut from. " 3.5"
    // gives first 1 and last 3, so three characters remain.
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == text.npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string CutShortText(const ReadPlace& place)
{
    const std::string n = std::to_string(place.number);
    // No entry means that reading stopped before the entries, and the number then says nothing.
    if (!place.entry)
        return texts::Catalogue(N_("The file is cut short in its header."));
    switch (*place.entry) {
    case TimedEntry::Record:
        return filled(N_("The file is cut short at record %1."), { n });
    case TimedEntry::Screen:
        return filled(N_("The file is cut short at screen %1."), { n });
    case TimedEntry::Identification:
        break;
    }
    // Reached by the identification, which is told without a number. A new entry kind without a
    // case of its own would also get this sentence.
    return texts::Catalogue(N_("The file is cut short at the identification."));
}

std::string ExcessText(const ExcessError& error, const ReadPlace& place)
{
    const std::string n = std::to_string(place.number);
    const std::string& found = error.Found();
    const std::string room = std::to_string(error.Room());
    switch (error.Kind()) {
    case Excess::Channels:
        return filled(
            N_("Record %1 names %2 channels, where a record has room for %3."), { n, found, room });
    case Excess::Orders:
        return filled(N_("Record %1 holds %2 orders in a channel, where a record has room for %3."),
            { n, found, room });
    case Excess::Samples:
        return filled(
            N_("Record %1 holds %2 samples in a channel, where a record has room for %3."),
            { n, found, room });
    case Excess::TracePoints:
        return filled(N_("Record %1 holds %2 points in a trace, where a record has room for %3."),
            { n, found, room });
    case Excess::EmptyCycles:
        return filled(N_("Record %1 is a wave event whose cycles hold no samples."), { n });
    case Excess::UnwrittenKind:
        return filled(N_("Record %1 is of kind %2, which a wzd file never holds."), { n, found });
    // Header faults come before any record, so the record number is left out and %1 is the value
    // found.
    case Excess::LineBytes:
        return filled(N_("A line of the header holds %1 bytes, where a line has room for %2."),
            { found, room });
    case Excess::SettingsChannel:
        break;
    }
    return filled(N_("A settings line names channel %1; the channels are 1 to 8."), { found });
}

std::string UnreadableHeaderText(std::string_view firstBytes)
{
    // Has to be first: an empty opening is a prefix of every magic and would be told as a file cut
    // short.
    if (firstBytes.empty())
        return texts::Catalogue(N_("The file is empty."));
    // The same two magics that versionOfHeader accepts; a change to one list needs the other.
    static constexpr std::array<std::string_view, 2> magics { "Fichero WZD", "File   WZDO" };
    for (const std::string_view magic : magics) {
        // At most 11 bytes are compared, so a file holding just "Fich" still counts as the start
        // of a wzd log.
        const std::string_view opening = firstBytes.substr(0, magic.size());
        if (!magic.starts_with(opening))
            continue;
        // Also guards the substr below, which throws when its start lies beyond the text.
        if (firstBytes.size() < kMagicBytes)
            return CutShortText({});
        // Bytes 13 to 16 hold the version: "Fichero WZD V 3.5" gives " 3.5", shown as 3.5. It
        // comes from the file, so it is converted to UTF-8 like other texts.
        const std::string version = platform::windows1252ToUtf8(trimmed(firstBytes.substr(13, 4)));
        return filled(
            N_("It is a wzd log of version %1, which this program cannot read."), { version });
    }
    return texts::Catalogue(N_("It is not a wzd log."));
}

} // namespace logfile::wzd
