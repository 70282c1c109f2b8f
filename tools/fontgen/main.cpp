// Renders the four bitmap fonts of the logger screen from a TrueType font without
// anti-aliasing and writes them as C++ tables. The special pictures (phi, "cos" phi, small
// "tot", arrow under a bar, plus-minus and the stacked phase pairs) are composed here.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Range {
    int first;
    int last;
};

struct FontSpec {
    const char* name;
    int height;
    int stretch;
    std::vector<Range> ranges;
};

struct Glyph {
    int width = 0;
    std::vector<std::vector<bool>> rows; // height rows of width pixels
};

QString family;
// Horizontal stretch in percent of the font being rendered: the screen's values must fit
// their cells, so the larger faces are condensed.
int stretch = 100;

QFont FontAt(int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStretch(stretch);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Ink of a text drawn with its baseline at (originX, baseline) on a canvas.
struct Ink {
    QImage image;
    int left = 0, right = -1, top = 0, bottom = -1;
    bool Empty() const { return right < left; }
};

Ink Render(const QString& text, int pixelSize, int canvasW, int canvasH, int originX, int baseline)
{
    Ink ink;
    ink.image = QImage(canvasW, canvasH, QImage::Format_RGB32);
    ink.image.fill(Qt::white);
    QPainter painter(&ink.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(FontAt(pixelSize));
    painter.setPen(Qt::black);
    painter.drawText(originX, baseline, text);
    painter.end();
    ink.left = canvasW;
    ink.top = canvasH;
    for (int y = 0; y < canvasH; ++y)
        for (int x = 0; x < canvasW; ++x)
            if (qGray(ink.image.pixel(x, y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

bool IsSpecial(int code)
{
    return (code >= 134 && code <= 136) || (code >= 176 && code <= 180);
}

QString TextFor(int code)
{
    if (code == 173)
        return QStringLiteral("-"); // the soft hyphen draws as a hyphen on the screen
    return QString(QChar(code));
}

// Largest pixel size whose ink fits the cell height; returns the size and the baseline row.
std::pair<int, int> FitSize(const FontSpec& spec)
{
    for (int size = spec.height * 2; size > 4; --size) {
        const int canvas = size * 3;
        int above = 0, below = 0;
        for (const Range& r : spec.ranges)
            for (int code = r.first; code <= r.last; ++code) {
                if (IsSpecial(code) || code == 127)
                    continue;
                const Ink ink = Render(TextFor(code), size, canvas, canvas, size, size * 2);
                if (ink.Empty())
                    continue;
                above = std::max(above, size * 2 - ink.top);
                below = std::max(below, ink.bottom - size * 2 + 1);
            }
        if (above + below <= spec.height)
            return { size, above + (spec.height - above - below) / 2 };
    }
    return { 4, spec.height - 1 };
}

Glyph CellFromInk(const Ink& ink, int originX, int advance, int height, int topRow)
{
    const int left = ink.Empty() ? originX : std::min(originX, ink.left);
    const int right =
        ink.Empty() ? originX + advance - 1 : std::max(originX + advance - 1, ink.right);
    Glyph g;
    g.width = std::max(1, right - left + 1);
    g.rows.assign(std::size_t(height), std::vector<bool>(std::size_t(g.width), false));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int sx = left + x, sy = topRow + y;
            if (sx >= 0 && sy >= 0 && sx < ink.image.width() && sy < ink.image.height())
                g.rows[std::size_t(y)][std::size_t(x)] = qGray(ink.image.pixel(sx, sy)) < 128;
        }
    return g;
}

Glyph TextGlyph(const QString& text, int size, int height, int baseline)
{
    const int canvas = size * 4 + 8;
    const int originX = size;
    const int canvasBaseline = size * 2;
    const Ink ink = Render(text, size, canvas, canvas, originX, canvasBaseline);
    const int advance = QFontMetrics(FontAt(size)).horizontalAdvance(text);
    return CellFromInk(ink, originX, advance, height, canvasBaseline - baseline);
}

void Set(Glyph& g, int x, int y)
{
    if (x >= 0 && y >= 0 && x < g.width && y < int(g.rows.size()))
        g.rows[std::size_t(y)][std::size_t(x)] = true;
}

Glyph Blank(int width, int height)
{
    Glyph g;
    g.width = width;
    g.rows.assign(std::size_t(height), std::vector<bool>(std::size_t(width), false));
    return g;
}

int InkHeight(const QString& text, int size)
{
    const Ink ink = Render(text, size, size * 4, size * 4, size, size * 2);
    return ink.Empty() ? 0 : ink.bottom - ink.top + 1;
}

// A tiny hand-drawn pixel face for the small letters and digits of the special pictures.
constexpr int kTinyWidth = 3;
constexpr int kTinyHeight = 5;
using Tiny = const char* [kTinyHeight];
constexpr Tiny kTinyT = { ".#.", "###", ".#.", ".#.", "..#" };
constexpr Tiny kTinyO = { "...", "###", "#.#", "#.#", "###" };
constexpr Tiny kTiny1 = { ".#.", "##.", ".#.", ".#.", "###" };
constexpr Tiny kTiny2 = { "##.", "..#", ".#.", "#..", "###" };
constexpr Tiny kTiny3 = { "##.", "..#", ".#.", "..#", "##." };

void StampTiny(Glyph& g, const Tiny& art, int x, int y, int k)
{
    for (int row = 0; row < kTinyHeight * k; ++row)
        for (int col = 0; col < kTinyWidth * k; ++col)
            if (art[row / k][col / k] == '#')
                Set(g, x + col, y + row);
}

Glyph SpecialGlyph(int code, int size, int height, int baseline)
{
    const int capHeight = InkHeight(QStringLiteral("8"), size);
    switch (code) {
    case 134:
        return TextGlyph(QString(QChar(0x03C6)), size, height, baseline);
    case 135:
        return TextGlyph(QStringLiteral("cos") + QChar(0x03C6), size, height, baseline);
    case 177:
        return TextGlyph(QString(QChar(0x00B1)), size, height, baseline);
    case 136: {
        // A small "tot" set as a subscript.
        const int k = std::max(1, size / 11);
        const int width = (3 * kTinyWidth + 2) * k + 2;
        Glyph g = Blank(width, height);
        const int top = std::min(height - kTinyHeight * k, baseline + 1 - kTinyHeight * k + k);
        for (int i = 0; i < 3; ++i)
            StampTiny(g, i == 1 ? kTinyO : kTinyT, 1 + i * (kTinyWidth + 1) * k, top, k);
        return g;
    }
    case 176: {
        // A bar across the top with an arrow pointing up to it from the baseline.
        const int width = std::max(5, (size * 11 / 20) | 1);
        Glyph g = Blank(width + 2, height);
        const int thick = std::max(1, size / 14);
        const int top = baseline - capHeight;
        const int mid = 1 + width / 2;
        for (int t = 0; t < thick; ++t)
            for (int x = 1; x <= width; ++x)
                Set(g, x, top + t);
        const int tip = top + thick + 1;
        for (int y = tip; y < baseline; ++y)
            for (int t = 0; t < thick; ++t)
                Set(g, mid - thick / 2 + t, y);
        const int head = width / 2;
        for (int i = 0; i <= head; ++i)
            for (int t = 0; t < thick; ++t) {
                const int y = std::min(baseline - 1, tip + i + t);
                Set(g, mid - i, y);
                Set(g, mid + i, y);
            }
        return g;
    }
    default: {
        // Two small digits stacked, the first above the second, filling the cap height
        // and the descender.
        const Tiny* digits[3][2] = { { &kTiny1, &kTiny2 }, { &kTiny2, &kTiny3 },
            { &kTiny3, &kTiny1 } };
        const int k = std::max(1, size / 11);
        Glyph g = Blank(kTinyWidth * k + 2, height);
        const int top = std::max(0, baseline - capHeight);
        StampTiny(g, *digits[code - 178][0], 1, top, k);
        StampTiny(g, *digits[code - 178][1], 1, top + (kTinyHeight + 1) * k - (k - 1), k);
        return g;
    }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen <font.ttf> <FontTables.cpp>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    family = QFontDatabase::applicationFontFamilies(id).value(0);

    const std::vector<Range> digitCodes = { { 43, 46 }, { 48, 57 }, { 76, 76 }, { 79, 79 },
        { 176, 177 } };
    const std::vector<FontSpec> specs = {
        { "Text16", 16, 90, { { 32, 127 }, { 134, 134 }, { 136, 136 }, { 160, 255 } } },
        { "Text25", 25, 75,
            { { 32, 126 }, { 134, 136 }, { 176, 180 }, { 196, 196 }, { 214, 214 }, { 220, 220 },
                { 223, 223 }, { 228, 228 }, { 246, 246 }, { 252, 252 } } },
        { "Digits37", 37, 55, digitCodes },
        { "Digits46", 46, 55, digitCodes },
    };

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out << "// Generated by tools/fontgen from DejaVu Sans (licence: DejaVuSans-LICENCE.txt "
           "beside\n"
           "// this file). Do not edit; made again, from the source folder, with\n"
           "//   QT_QPA_PLATFORM=offscreen build/test/tools/fontgen/fontgen\n"
           "//     /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf decoders/draw/FontTables.cpp\n"
           "// (one command line).\n"
           "#include \"decoders/draw/GfxTypes.h\"\n\n"
           "// clang-format off\n"
           "namespace draw {\n\nnamespace {\n\n";

    for (const FontSpec& spec : specs) {
        stretch = spec.stretch;
        const auto [size, baseline] = FitSize(spec);
        std::fprintf(stderr, "%s: pixel size %d, baseline %d\n", spec.name, size, baseline);
        std::vector<unsigned char> bits;
        QString glyphTables;
        QTextStream glyphs(&glyphTables);
        int rangeIndex = 0;
        for (const Range& r : spec.ranges) {
            glyphs << "const GfxGlyph k" << spec.name << "Range" << rangeIndex << "[] = {\n";
            for (int code = r.first; code <= r.last; ++code) {
                Glyph g;
                if (code == 127)
                    g = Blank(
                        QFontMetrics(FontAt(size)).horizontalAdvance(QChar(' ')), spec.height);
                else if (IsSpecial(code))
                    g = SpecialGlyph(code, size, spec.height, baseline);
                else
                    g = TextGlyph(TextFor(code), size, spec.height, baseline);
                const int stride = (g.width + 7) / 8;
                glyphs << "    {" << g.width << ", " << g.width << ", " << stride << ", k"
                       << spec.name << "Bits + " << bits.size() << "}, // " << code << "\n";
                for (const auto& row : g.rows)
                    for (int b = 0; b < stride; ++b) {
                        unsigned v = 0;
                        for (int i = 0; i < 8; ++i) {
                            const int x = b * 8 + i;
                            if (x < g.width && row[std::size_t(x)])
                                v |= 0x80u >> i;
                        }
                        bits.push_back(static_cast<unsigned char>(v));
                    }
            }
            glyphs << "};\n\n";
            ++rangeIndex;
        }
        out << "const std::uint8_t k" << spec.name << "Bits[] = {";
        for (std::size_t i = 0; i < bits.size(); ++i)
            out << (i % 16 == 0 ? "\n    " : " ") << "0x"
                << QString::number(bits[i], 16).rightJustified(2, '0') << ",";
        out << "\n};\n\n" << glyphTables;
        out << "const GfxGlyphRange k" << spec.name << "Ranges[] = {\n";
        for (std::size_t i = 0; i < spec.ranges.size(); ++i) {
            out << "    {" << spec.ranges[i].first << ", " << spec.ranges[i].last << ", k"
                << spec.name << "Range" << i << ", ";
            if (i + 1 < spec.ranges.size())
                out << "&k" << spec.name << "Ranges[" << i + 1 << "]";
            else
                out << "nullptr";
            out << "},\n";
        }
        out << "};\n\n";
    }
    out << "} // namespace\n\n";
    for (const FontSpec& spec : specs)
        out << "const GfxFont Font" << spec.name << " = {" << spec.height << ", " << spec.height
            << ", k" << spec.name << "Ranges};\n";
    out << "\n} // namespace draw\n// clang-format on\n";
    return 0;
}
