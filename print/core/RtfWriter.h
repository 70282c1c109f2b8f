#pragma once
// A small Rich Text writer: paragraphs, headings, page breaks and tables of plain cells, in
// one font. Texts are UTF-8; characters outside ASCII are written as Unicode escapes, so any
// reader shows them whatever its code page.
#include <string>
#include <string_view>
#include <vector>

class RtfWriter {
public:
    enum class Colour { Text, Pass, Fail, Muted };

    struct Cell {
        std::string text;
        bool bold = false;
        Colour colour = Colour::Text;
        int span = 1; // columns this cell covers
    };

    explicit RtfWriter(std::string_view fontName = "Arial");

    void Heading(std::string_view text, int level); // level 1 or 2
    void Paragraph(std::string_view text, bool bold = false, Colour colour = Colour::Text);
    void PageBreak();

    // Column widths in twips (1/1440 inch); the rows that follow use them.
    void BeginTable(std::vector<int> widths);
    void Row(const std::vector<Cell>& cells, bool header = false);
    void EndTable();

    // The document; the writer is done after it.
    std::string Finish();

    // The text as Rich Text characters: control characters escaped, non-ASCII as \uN?.
    static void AppendEscaped(std::string& out, std::string_view utf8);

private:
    void Run(std::string_view text, bool bold, Colour colour, int halfPoints);

    std::string out_;
    std::vector<int> widths_;
};
