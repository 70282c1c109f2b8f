/*
 * Builds a Rich Text document by appending to one string. The constructor opens the outer group
 * and writes the font and colour tables, and Finish closes that group and moves the string out, so
 * nothing may be written after it. Headings, paragraphs and cells pass their text through Run,
 * which puts size, weight and colour in a group of their own, and through AppendEscaped, which
 * turns UTF-8 into plain ASCII. Rows take their cell edges from the widths given to BeginTable,
 * which last until EndTable clears them.
 */
#include "print/core/RtfWriter.h"

#include <cstdint>

namespace {

// The \fs control word counts half points, so these are 10 and 9 point.
constexpr int BodyHalfPoints = 20;
constexpr int TableHalfPoints = 18;

int ColourIndex(RtfWriter::Colour c)
{
    // Indices into the colour table written by the constructor; 0 is the reader's default.
    switch (c) {
    case RtfWriter::Colour::Pass:
        return 1;
    case RtfWriter::Colour::Fail:
        return 2;
    case RtfWriter::Colour::Muted:
        return 3;
    case RtfWriter::Colour::Text:
        break;
    }
    return 0;
}

// One code point from UTF-8; a malformed sequence gives U+FFFD and moves on by one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // C0 and C1 could only start overlong forms, and F5 upwards lies past U+10FFFF, so they count
    // as malformed, like a stray continuation byte.
    const std::size_t extra = lead >= 0xC2 && lead < 0xE0 ? 1
        : lead >= 0xE0 && lead < 0xF0                     ? 2
        : lead >= 0xF0 && lead < 0xF5                     ? 3
                                                          : 0;
    if (extra == 0 || s.size() - i <= extra) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: E2 82 AC starts with 2, becomes 0x82 after the
    // second byte and 0x20AC after the third.
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    // The whole sequence is already consumed here, so a surrogate gives one U+FFFD and not one per
    // byte.
    if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)
        return 0xFFFD;
    return cp;
}

void AppendUnicode(std::string& out, std::uint16_t unit)
{
    // \uN takes a signed 16-bit number; '?' is what readers without Unicode show.
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

} // namespace

RtfWriter::RtfWriter(std::string_view fontName)
{
    out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss ";
    AppendEscaped(out_, fontName);
    out_ += ";}}{\\colortbl;\\red0\\green128\\blue0;\\red192\\green0\\blue0;"
            "\\red96\\green96\\blue96;\\red217\\green217\\blue217;}"
            "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
}

void RtfWriter::AppendEscaped(std::string& out, std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == '\n') {
            // The space ends the control word and is not shown; without it a following letter
            // would join the word.
            out += "\\line ";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20) {
            // Other control characters have no meaning in a report text.
        } else if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x10000) {
            AppendUnicode(out, std::uint16_t(cp));
        } else {
            // Above U+FFFF two units are written as a surrogate pair: U+1F600 leaves 0xF600,
            // giving D83D and DE00.
            const char32_t v = cp - 0x10000;
            AppendUnicode(out, std::uint16_t(0xD800 + (v >> 10)));
            AppendUnicode(out, std::uint16_t(0xDC00 + (v & 0x3FF)));
        }
    }
}

void RtfWriter::Run(std::string_view text, bool bold, Colour colour, int halfPoints)
{
    out_ += "{\\fs";
    out_ += std::to_string(halfPoints);
    if (bold)
        out_ += "\\b";
    if (const int c = ColourIndex(colour))
        out_ += "\\cf" + std::to_string(c);
    out_ += ' ';
    AppendEscaped(out_, text);
    out_ += '}';
}

void RtfWriter::Heading(std::string_view text, int level)
{
    out_ += level <= 1 ? "\\pard\\sb240\\sa120\\keepn " : "\\pard\\sb180\\sa60\\keepn ";
    Run(text, true, Colour::Text, level <= 1 ? 32 : 24);
    out_ += "\\par\n";
}

void RtfWriter::Paragraph(std::string_view text, bool bold, Colour colour)
{
    out_ += "\\pard\\sa60 ";
    Run(text, bold, colour, BodyHalfPoints);
    out_ += "\\par\n";
}

void RtfWriter::PageBreak()
{
    out_ += "\\pard\\page\n";
}

void RtfWriter::BeginTable(std::vector<int> widths)
{
    widths_ = std::move(widths);
}

void RtfWriter::Row(const std::vector<Cell>& cells, bool header)
{
    out_ += "\\trowd\\trgaph70\\trleft0";
    if (header)
        out_ += "\\trhdr";
    // \cellx takes the cell's right edge, not its width, so the widths are summed. With widths
    // 2000, 3000 and 4000, spans of 1 and 2 give 2000 and 9000.
    int right = 0;
    std::size_t column = 0;
    for (const Cell& cell : cells) {
        const int span = cell.span < 1 ? 1 : cell.span;
        for (int k = 0; k < span && column < widths_.size(); ++k, ++column)
            right += widths_[column];
        out_ += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                "\\clbrdrr\\brdrs\\brdrw10";
        if (header)
            out_ += "\\clcbpat4"; // the colour table's light grey
        out_ += "\\cellx" + std::to_string(right);
    }
    out_ += '\n';
    for (const Cell& cell : cells) {
        out_ += "\\pard\\intbl ";
        Run(cell.text, cell.bold || header, cell.colour, TableHalfPoints);
        out_ += "\\cell ";
    }
    out_ += "\\row\n";
}

void RtfWriter::EndTable()
{
    // \pard leaves the table's paragraph settings, and the empty paragraph separates the table
    // from what follows.
    out_ += "\\pard\\sa120\\par\n";
    widths_.clear();
}

std::string RtfWriter::Finish()
{
    out_ += "}\n";
    return std::move(out_);
}
