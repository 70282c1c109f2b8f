/*
 * Turns the raw event list into CSV text in one pass. ConvertEvents cuts the input at each CR,
 * skips blank lines, writes the first line left as a bare time and splits the others into fields,
 * which convertLine spreads over the header's columns before they are joined again. Nothing here
 * reports an error: a short line or stamp gives shorter output.
 */
#include "export/core/KelmarindEvents.h"

#include <vector>

namespace exportcore {

namespace {

constexpr std::string_view kUnknownStamp = "------------.--";

std::string_view part(std::string_view s, std::size_t from, std::size_t n)
{
    // substr throws for a start past the end, so the test comes first.
    return from < s.size() ? s.substr(from, n) : std::string_view {};
}

std::vector<std::string> fields(std::string_view line)
{
    std::vector<std::string> out;
    for (std::size_t from = 0;;) {
        const std::size_t comma = line.find(',', from);
        // After the last comma the count is npos less from, which substr clamps to the rest. Even
        // an empty line yields one field, so f[0] exists.
        out.emplace_back(line.substr(from, comma - from));
        if (comma == std::string_view::npos)
            return out;
        from = comma + 1;
    }
}

void convertLine(std::vector<std::string>& f)
{
    if (f.size() == 5) {
        // The added commas fill columns the source lacks: DOWN leaves HARMONICS NR and DURATION
        // empty, while a duration skips HARMONICS NR and DIRECTION.
        if (f[3] == "DOWN" || f[3] == "UP")
            f[3] = ',' + f[3] + ',';
        else if (f[2] == "HARMONICS")
            f[3] = std::string(part(f[3], 1, 1)) + ",,,,V";
        else
            f[3] = ",," + f[3];
        // The last character is taken as the unit: "12.3V" becomes "12.3,V".
        if (!f[4].empty()) {
            const char unit = f[4].back();
            f[4].pop_back();
            f[4] += ',';
            f[4] += unit;
        }
    } else if (f.size() > 3 && f[2] == "PLT") {
        f[3] += ",,,,%";
    }
}

} // namespace

std::string FormatEventTime(std::string_view s)
{
    if (s == kUnknownStamp)
        return "----.--.-- --:--:--";
    std::string out;
    out.reserve(19);
    out += part(s, 0, 4);
    out += '.';
    out += part(s, 4, 2);
    out += '.';
    out += part(s, 6, 2);
    out += ' ';
    out += part(s, 8, 2);
    out += ':';
    out += part(s, 10, 2);
    out += ':';
    out += part(s, 12, 2);
    return out;
}

std::string ConvertEvents(std::string_view input)
{
    std::string out(KelmarindEventsHeader);
    bool first = true;
    for (std::size_t from = 0; from < input.size();) {
        std::size_t end = input.find('\r', from);
        if (end == std::string_view::npos)
            end = input.size();
        std::string_view line = input.substr(from, end - from);
        from = end + 1;
        // A CR LF file gives each line after the first a leading LF.
        while (!line.empty() && line.front() == '\n')
            line.remove_prefix(1);
        while (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::vector<std::string> f = fields(line);
        if (first) {
            out += FormatEventTime(f[0]);
            out += '\n';
            first = false;
            continue;
        }
        convertLine(f);
        out += FormatEventTime(f[0]);
        for (std::size_t j = 1; j < f.size(); ++j) {
            out += ',';
            out += f[j];
        }
        out += '\n';
    }
    return out;
}

} // namespace exportcore
