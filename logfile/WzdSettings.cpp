/*
 * Turns the settings lines of a wzd header into a Configuration and a Configuration back into
 * lines. parseSettingsBlock picks one of three dialects from the first line, and the chosen parser
 * pulls the remaining lines from the same cursor through readLine, so a parser must consume
 * exactly what its dialect holds or the bytes after the block are misread. settingsLines is the
 * counterpart of parseWritten: keys, line order and leading bytes must stay in step between the
 * two. The functions at the end measure the built lines against kMaxLineBytes and word the message
 * for the user.
 */
#include "logfile/WzdSettings.h"

#include "logfile/BinaryCursor.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdRefusal.h"
#include "logfile/WzdTexts.h"
#include "model/Configuration.h"
#include "platform/core/Windows1252.h"
#include "texts/Catalogue.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace logfile::wzd {

namespace {

std::string_view from(std::string_view line, std::size_t column)
{
    // A line that ends before the column gives an empty view, where substr would throw for a
    // column past the end; toInt and toFloat read that as 0.
    return column < line.size() ? line.substr(column) : std::string_view {};
}

std::string_view skipBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// Decimal integer after blanks, up to the first other character; wraps to 32 bits as the
// old conversion did, so an untouched -1 stays -1.
std::int32_t toInt(std::string_view s)
{
    s = skipBlanks(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Unsigned arithmetic makes the wrap well defined: "4294967295" becomes 0xFFFFFFFF and comes
    // back as -1, the same as "-1", which is 0 - 1 here. Text without a digit gives 0.
    std::uint32_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

float toFloat(std::string_view s)
{
    // from_chars ignores the locale, so the decimal mark is always a point, but it takes neither
    // leading blanks nor a plus sign; both are removed first. Text that is no number, or one
    // outside the range of a float, leaves the 0.
    s = skipBlanks(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    float value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Where a field's value starts: after its key when the line has it (every file this
// program writes), else at the column of the older fixed layout.
std::string_view field(std::string_view line, std::string_view key, std::size_t column)
{
    // The keys are passed with their leading blank and equals sign, so that " PT=" is not found
    // inside a longer word. The key wins over the column even where wide numbers have pushed it to
    // the right.
    const auto at = line.find(key);
    return at != std::string_view::npos ? line.substr(at + key.size()) : from(line, column);
}

char charAt(std::string_view line, std::size_t column)
{
    return column < line.size() ? line[column] : '\0';
}

bool textAt(std::string_view line, std::size_t column, std::string_view text)
{
    // substr clips to what is left of the line, so a line that ends early compares unequal instead
    // of throwing.
    return from(line, column).substr(0, text.size()) == text;
}

// Reads eleven lines after the first, eight for the channels and three for the rest, then the
// binary values behind them; the announced line count plays no part.
void parseWritten(BinaryCursor& in, std::string_view first, Configuration& c)
{
    // Index 0 is the zero byte and 1 to 5 hold "Tipo=", so the instrument's code is the character
    // at 6.
    c.instrumentType = InstrumentFromCode(charAt(first, 6));
    if (c.instrumentType == Instrument::Recorder6250)
        c.sampleSetting = 32000;
    // The channel is the line's position, not the number printed in it. A line without "Canal="
    // still uses up its position and leaves that channel's settings as they came in.
    for (int i = 0; i < 8; ++i) {
        const std::string_view line = readLine(in);
        if (!textAt(line, 1, "Canal="))
            continue;
        c.dipThreshold[i] = toInt(field(line, " Dip=", 15));
        c.swellThreshold[i] = toInt(field(line, " Pico=", 25));
        c.transientThreshold[i] = toInt(field(line, " Umbral=", 37));
        // Column 41 holds only while the numbers keep their padded width: thresholds of four
        // digits put the word at 41, one of five digits moves it to 42. A line with keys is
        // therefore searched. The flag is set here but not cleared, so the configuration must
        // arrive with 0.
        const bool keyed = line.find(" Dip=") != std::string_view::npos;
        if (keyed ? line.find(" Interrupciones") != std::string_view::npos
                  : textAt(line, 41, "Interrupciones"))
            c.interruptionRecording[i] = 1;
    }
    std::string_view line = readLine(in);
    c.Me = toInt(field(line, " Me=", 5));
    c.PT = toInt(field(line, " PT=", 19));
    c.ST = toInt(field(line, " ST=", 31));
    c.PC = toInt(field(line, " PC=", 43));
    c.SC = toInt(field(line, " SC=", 50));
    line = readLine(in);
    c.VNom = toFloat(field(line, " VNom=", 7));
    c.CNom = toFloat(field(line, " CNom=", 24));
    c.FNom = toFloat(field(line, " FNom=", 41));
    c.Topol = toInt(field(line, " Topol=", 56));
    c.Idiom = toInt(field(line, " Idiom=", 70));
    // Taken without skipping blanks, since the writer puts the character right behind the equals
    // sign; a line that ends there gives '\0'.
    c.NomFa = charAt(field(line, " NomFa=", 84), 0);
    if (c.instrumentType == Instrument::Recorder6250 && c.Topol == 0)
        c.Topol = 2;
    line = readLine(in);
    c.Armon = toInt(field(line, " Armon=", 8));
    // 2 (absolute values) is a scale this program saves; anything unknown means per cent.
    if (c.Armon < 0 || c.Armon > 2)
        c.Armon = 0;
    c.LXVer = toInt(field(line, " LXVer=", 16));
    const std::string_view tagged = from(line, 1);
    std::string text;
    // A missing tag leaves the target untouched, so the value the configuration came with stands;
    // a pair with nothing between its tags gives 0.
    auto number = [&](std::string_view key, std::int32_t& target) {
        if (tagValue(tagged, key, text))
            target = toInt(text);
    };
    auto ansi = [&](std::string_view key, std::string& target) {
        if (tagValue(tagged, key, text))
            target = platform::windows1252ToUtf8(text);
    };
    number("confMode", c.confMode);
    number("appMode", c.appMode);
    ansi("measName", c.measurementName);
    ansi("fw", c.firmware);
    ansi("ns", c.serialNumber);
    number("pm", c.pm);
    ansi("curr", c.curr);
    number("pd", c.pd);
    number("mt", c.mt);
    number("ne", c.ne);
    number("np", c.np);
    number("cm", c.cm);

    // These values are raw bytes with no key or length, so the version just read from the line
    // decides whether they are there. Version 4034 takes 16, 2 and 4 bytes, 22 in all; 4100 lies
    // between the two ranges of the last test and takes 18; 4003 takes none. A wrong limit would
    // shift everything read afterwards.
    if (c.LXVer >= 4004) {
        c.dateTimes[0] = in.f64();
        c.dateTimes[1] = in.f64();
    }
    if (c.LXVer >= 4016) {
        c.settingBytes[0] = in.u8();
        c.settingBytes[1] = in.u8();
    }
    if ((c.LXVer >= 4031 && c.LXVer <= 4034) || c.LXVer >= 4201)
        c.lastValue = in.f32();
}

void parseTorvanH(BinaryCursor& in, unsigned linesLeft, Configuration& c)
{
    // Takes as many lines as were announced and passes over those that are not about a channel.
    // The channel comes from the number in the line, so the lines may stand in any order.
    c.instrumentType = Instrument::TorvanH;
    for (unsigned n = 0; n < linesLeft; ++n) {
        const std::string_view line = readLine(in);
        if (!textAt(line, 1, "Canal="))
            continue;
        const int channel = toInt(from(line, 8));
        // The number becomes an index into the per-channel arrays below, so it is checked first.
        // Text without digits reads as 0 and is refused as well.
        if (channel < 1 || channel > 8)
            throw ExcessError(Excess::SettingsChannel, channel);
        const int i = channel - 1;
        c.dipThreshold[i] = toInt(from(line, 15));
        c.swellThreshold[i] = toInt(from(line, 25));
        c.transientThreshold[i] = toInt(from(line, 37));
        if (textAt(line, 41, "Interrupciones"))
            c.interruptionRecording[i] = 1;
        c.secondChannelFlags[i] = textAt(line, 55, " On ") ? 1 : 0;
    }
}

void parseH7W(BinaryCursor& in, Configuration& c)
{
    c.instrumentType = Instrument::H7W;
    // This dialect has four lines after the first, whatever count was announced. The first is used
    // up even when it is no channel line.
    std::string_view line = readLine(in);
    if (textAt(line, 1, "Canal=")) {
        // The one channel line serves three channels for dips and swells, while its other values
        // go to channel 0 alone.
        for (int i = 0; i < 3; ++i) {
            c.dipThreshold[i] = toInt(from(line, 15));
            c.swellThreshold[i] = toInt(from(line, 25));
        }
        c.transientThreshold[0] = toInt(from(line, 37));
        if (textAt(line, 41, "Interrupciones"))
            c.interruptionRecording[0] = 1;
        c.secondChannelFlags[0] = textAt(line, 55, " On ") ? 1 : 0;
    }
    line = readLine(in);
    // No Me stands in this line, so PT starts at column 5, where parseWritten would look for Me.
    c.PT = toInt(from(line, 5));
    c.ST = toInt(from(line, 17));
    c.PC = toInt(from(line, 29));
    c.SC = toInt(from(line, 36));
    line = readLine(in);
    c.VNom = toFloat(from(line, 7));
    c.CNom = toFloat(from(line, 24));
    c.FNom = toFloat(from(line, 41));
    c.Topol = toInt(from(line, 63));
    line = readLine(in);
    c.Idiom = toInt(from(line, 9));
}

// printf-style fields without the C library's locale: right-aligned in `width` characters.
std::string padded(std::string_view text, std::size_t width)
{
    // Longer text is kept whole, as printf does: 12345 in a width of 4 gives five characters. The
    // comparison keeps the unsigned subtraction from wrapping.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

std::string integer(std::int64_t value, std::size_t width = 0)
{
    // The longest 64-bit value has 20 characters with its sign, so to_chars cannot run out of room
    // here and its error code is not looked at.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return padded(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), width);
}

std::string fixed2(float value, std::size_t width)
{
    // The largest float has 39 digits before the point, 43 characters with sign, point and
    // decimals. A nominal of 230 in a width of 10 becomes four blanks and "230.00"; anything finer
    // than hundredths is rounded away.
    char buffer[64];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 2);
    if (result.ec != std::errc {})
        return padded("nan", width);
    return padded(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), width);
}

std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

std::string tagged(std::string_view key, const std::string& value)
{
    return joined({ "<", key, ">", value, "</", key, ">" });
}

} // namespace

std::string_view readLine(BinaryCursor& in)
{
    // The length is checked before any byte is taken, so a damaged count cannot ask for a huge
    // block. A length equal to the limit passes, and 0 gives an empty line.
    const std::uint32_t length = in.u32();
    if (length > kMaxLineBytes)
        throw ExcessError(Excess::LineBytes, length, kMaxLineBytes);
    return in.bytes(length);
}

bool tagValue(std::string_view line, std::string_view key, std::string& value)
{
    const std::string open = joined({ "<", key, ">" });
    const std::string close = joined({ "</", key, ">" });
    const auto start = line.find(open);
    const auto end = line.find(close);
    // On failure `value` keeps its old content. In "<fw>1.2</fw>" the opening tag is at 0, the
    // value begins at 4 and the closing tag is at 7, which gives 3 characters.
    if (start == std::string_view::npos || end == std::string_view::npos || start > end)
        return false;
    const auto begin = start + open.size();
    if (begin > end)
        return false;
    value.assign(line.substr(begin, end - begin));
    return true;
}

void parseSettingsBlock(
    BinaryCursor& in, std::string_view firstLine, unsigned linesLeft, Configuration& config)
{
    // Skips the zero byte. A first line that matches neither older dialect goes to parseWritten,
    // so a new dialect has to be tested before that last branch.
    const std::string_view dialect = from(firstLine, 1);
    if (dialect.substr(0, 13) == "Tipo=TORVAN/H")
        parseTorvanH(in, linesLeft, config);
    else if (dialect.substr(0, 11) == "Tipo=H7Wv05")
        parseH7W(in, config);
    else
        parseWritten(in, firstLine, config);
}

std::vector<std::string> settingsLines(const Configuration& c)
{
    std::vector<std::string> lines;
    lines.reserve(12);
    // The lines are built with a blank in front because a literal starting with a zero byte would
    // end right there when made into a string; the loop at the end puts the zero byte in.
    lines.push_back(std::string(" Tipo=") + InstrumentCode(c.instrumentType));
    for (int i = 0; i < 8; ++i)
        lines.push_back(" Canal=" + integer(i, 2) + " Dip=" + integer(c.dipThreshold[i], 4) +
            " Pico=" + integer(c.swellThreshold[i], 4) +
            " Umbral=" + integer(c.transientThreshold[i], 4) +
            (c.interruptionRecording[i] ? " Interrupciones" : " NoRegistraInte"));
    // Two blanks, as the first is overwritten: the second belongs to the key " Me=" that the
    // parser searches for. The next two lines need theirs for the same reason.
    lines.push_back("  Me=" + integer(c.Me, 10) + " PT=" + integer(c.PT, 7) +
        " ST=" + integer(c.ST, 7) + " PC=" + integer(c.PC, 7) + " SC=" + integer(c.SC, 7));
    lines.push_back("  VNom=" + fixed2(c.VNom, 10) + " CNom=" + fixed2(c.CNom, 10) +
        " FNom=" + fixed2(c.FNom, 10) + " Topol=" + integer(c.Topol, 7) +
        " Idiom=" + integer(c.Idiom, 7) + " NomFa=" + c.NomFa);
    // The texts of free length all stand on this line, encoded as the file holds them.
    // parseWritten finds them by tag, so their order is free but their names must match there.
    lines.push_back("  Armon=" + integer(c.Armon, 1) + " LXVer=" + integer(c.LXVer, 4) + " " +
        tagged("confMode", integer(c.confMode)) + tagged("appMode", integer(c.appMode)) +
        tagged("measName", platform::utf8ToWindows1252(c.measurementName)) +
        tagged("fw", platform::utf8ToWindows1252(c.firmware)) +
        tagged("ns", platform::utf8ToWindows1252(c.serialNumber)) + tagged("pm", integer(c.pm)) +
        tagged("curr", platform::utf8ToWindows1252(c.curr)) + tagged("pd", integer(c.pd)) +
        tagged("mt", integer(c.mt)) + tagged("ne", integer(c.ne)) + tagged("np", integer(c.np)) +
        tagged("cm", integer(c.cm)) + " 678901234 ");
    for (auto& line : lines)
        line[0] = '\0';
    return lines;
}

std::string tooLongText(SettingsText text, std::uint64_t bytes, std::uint64_t room)
{
    // The texts of the settings line are bound by what their line leaves them, not by a
    // line of their own: the room is said, so that a text below the line's size reads as
    // too long.
    const char* sentence = nullptr;
    switch (text) {
    case SettingsText::MeasurementName:
        sentence = N_("The measurement name is too long for a log file: %1 bytes, where the line "
                      "it shares with the firmware version, serial number and currency text "
                      "leaves room for %2.");
        break;
    case SettingsText::Firmware:
        sentence = N_("The firmware version is too long for a log file: %1 bytes, where the line "
                      "it shares with the measurement name, serial number and currency text "
                      "leaves room for %2.");
        break;
    case SettingsText::SerialNumber:
        sentence = N_("The serial number is too long for a log file: %1 bytes, where the line it "
                      "shares with the measurement name, firmware version and currency text "
                      "leaves room for %2.");
        break;
    case SettingsText::Currency:
        sentence = N_("The currency text is too long for a log file: %1 bytes, where the line it "
                      "shares with the measurement name, firmware version and serial number "
                      "leaves room for %2.");
        break;
    case SettingsText::Location:
        sentence = N_("The recording location is too long for a log file: %1 bytes.");
        break;
    case SettingsText::Client:
        sentence = N_("The client is too long for a log file: %1 bytes.");
        break;
    case SettingsText::Note:
        sentence = N_("A line of the notes is too long for a log file: %1 bytes.");
        break;
    }
    return texts::Fill(texts::Catalogue(sentence), { std::to_string(bytes), std::to_string(room) });
}

namespace {

// The bytes the settings line gives each of its texts, as the writer encodes them.
std::array<std::pair<SettingsText, std::size_t>, 4> settingsTexts(const Configuration& c)
{
    // Measured after encoding, because the sizes differ: "ñ" takes two bytes in UTF-8 and one in
    // Windows-1252.
    return { {
        { SettingsText::MeasurementName, platform::utf8ToWindows1252(c.measurementName).size() },
        { SettingsText::Firmware, platform::utf8ToWindows1252(c.firmware).size() },
        { SettingsText::SerialNumber, platform::utf8ToWindows1252(c.serialNumber).size() },
        { SettingsText::Currency, platform::utf8ToWindows1252(c.curr).size() },
    } };
}

} // namespace

std::uint64_t settingsLineRoom(const Configuration& c, SettingsText text)
{
    // The texts share the last line.
    const std::size_t line = settingsLines(c).back().size();
    // With a limit of 511, a line of 540 bytes and a name of 100, the others take 440 and the name
    // may have 71. A text that is not on this line finds no match and counts as 0.
    std::size_t own = 0;
    for (const auto& [which, bytes] : settingsTexts(c))
        if (which == text)
            own = bytes;
    const std::size_t others = line - own;
    // When the rest alone fills the line the answer is 0, where the unsigned subtraction could
    // wrap.
    return others < kMaxLineBytes ? kMaxLineBytes - others : 0;
}

std::string overlongSettingsText(const Configuration& c)
{
    const std::vector<std::string> lines = settingsLines(c);
    if (std::all_of(lines.begin(), lines.end(),
            [](const std::string& line) { return line.size() <= kMaxLineBytes; }))
        return {};
    // Only the line of texts can outgrow its room; its longest text is the one to shorten.
    const auto texts = settingsTexts(c);
    // Of texts equally long the first in the list is named, so the measurement name goes before
    // the currency text.
    const auto longest = std::max_element(texts.begin(), texts.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    return tooLongText(longest->first, longest->second, settingsLineRoom(c, longest->first));
}

} // namespace logfile::wzd
