#pragma once
// Reads back what a reader of a Rich Text document sees: its paragraphs and table rows as
// plain UTF-8 lines, the cells of a row joined by " | ".
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtftext {

// Writes at most three bytes, enough for the 16-bit values that Lines passes: 0xFC becomes C3 BC
// and 0x20AC becomes E2 82 AC.
inline void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

inline std::vector<std::string> Lines(std::string_view rtf)
{
    std::vector<std::string> lines;
    std::string line;
    bool inRow = false;
    for (std::size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        if (c != '\\') {
            line += c;
            ++i;
            continue;
        }
        if (i + 1 < rtf.size() && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
            line += rtf[i + 1];
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const std::string_view word = rtf.substr(i + 1, j - i - 1);
        std::size_t k = j;
        if (k < rtf.size() && rtf[k] == '-')
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        const std::string_view number = rtf.substr(j, k - j);
        // One space after a control word only ends the word and is not text, so "a\line b" reads
        // as "a b" with a single space.
        if (k < rtf.size() && rtf[k] == ' ')
            ++k;
        i = k;
        if (word == "u") {
            // Numbers above 0x7FFF are written as negative ones and the cast brings them back: -1
            // becomes 65535. The question mark that follows is the substitute for readers without
            // Unicode, so it is passed over.
            AppendUtf8(line, char32_t(static_cast<std::uint16_t>(std::stoi(std::string(number)))));
            if (i < rtf.size() && rtf[i] == '?')
                ++i;
        } else if (word == "fonttbl" || word == "colortbl") {
            // Skip the whole table group.
            int depth = 1;
            // Depth starts at 1 for the group's own opening brace, which was passed before the
            // control word was read.
            while (i < rtf.size() && depth > 0) {
                depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
                ++i;
            }
        } else if (word == "trowd") {
            inRow = true;
        } else if (word == "cell") {
            // The last cell adds its bar too, so a row of a and b reads "a | b | ".
            line += " | ";
        } else if (word == "row" || (word == "par" && !inRow)) {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            inRow = false;
        } else if (word == "line") {
            line += ' ';
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace rtftext
