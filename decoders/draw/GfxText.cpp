/*
 * Turns byte strings into glyphs drawn at a moving cursor. Measuring and drawing both decode
 * through ForEachCode, so they agree on the codes in a string. GfxText aligns by the measured
 * width, sets the cursor and prints; GfxPutChar draws one glyph as a one-bit bitmap and advances
 * the cursor.
 */
#include "decoders/draw/BoundedText.h"
#include "decoders/draw/Gfx.h"

#include <algorithm>
#include <utility>

namespace draw {

namespace {

// These bytes switch double-byte mode on and off and are never passed on as characters themselves.
constexpr unsigned char kEnterDoubleByte = 26;
constexpr unsigned char kLeaveDoubleByte = 226;
// The instrument printed values into 12 bytes: at most 11 characters.
constexpr std::size_t kValueCharacters = 11;

} // namespace

// In double-byte mode two bytes make one code, high byte first: 26, 1, 44, 226 yields the single
// code 300. Zero bytes are data there, and a low byte of 226 does not end the mode.
template<class Visit> void Gfx::ForEachCode(std::string_view text, Visit&& visit)
{
    bool doubleByte = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!doubleByte) {
            if (byte == 0)
                return;
            if (byte == kEnterDoubleByte)
                doubleByte = true;
            else
                visit(unsigned(byte));
        } else if (byte == kLeaveDoubleByte) {
            doubleByte = false;
        } else {
            if (i + 1 >= text.size())
                return; // a high byte without its low byte at the end of the field
            visit(byte * 256u + static_cast<unsigned char>(text[++i]));
        }
    }
}

const GfxFont* Gfx::GfxSetFont(const GfxFont* font)
{
    return std::exchange(font_, font);
}

std::uint16_t Gfx::GfxSetTextAlign(std::uint16_t align)
{
    return std::exchange(align_, align);
}

std::uint16_t Gfx::GfxSetGlyphMode(std::uint16_t mode)
{
    return std::exchange(glyphMode_, mode);
}

void Gfx::GfxMoveText(int x, int y)
{
    cursorX_ = std::int16_t(x);
    cursorY_ = std::int16_t(y);
}

void Gfx::GfxPutChar(unsigned code)
{
    if (code == 10) {
        cursorY_ = std::int16_t(cursorY_ + font_->lineAdvance);
        cursorX_ = leftMargin_;
        return;
    }
    const GfxGlyph* glyph = font_->Find(code);
    // A code the font lacks draws nothing and leaves the cursor where it is.
    if (!glyph)
        return;
    // The glyph modes have the values of the mode flags, 2 being transparent in both, so they can
    // be passed on directly.
    const std::uint8_t previous = GfxSetMode(std::uint8_t(glyphMode_));
    GfxBlit(
        cursorX_, cursorY_, glyph->width, font_->height, 1, glyph->stride, glyph->bitmap, nullptr);
    GfxSetMode(previous);
    cursorX_ = std::int16_t(cursorX_ + glyph->advance);
}

void Gfx::GfxPutString(std::string_view text)
{
    ForEachCode(text, [this](unsigned code) { GfxPutChar(code); });
}

int Gfx::GfxTextWidth(std::string_view text) const
{
    int width = 0;
    ForEachCode(text, [&](unsigned code) {
        if (const GfxGlyph* glyph = font_->Find(code))
            width += glyph->width;
    });
    return width;
}

void Gfx::GfxText(std::string_view text, int x, int y)
{
    switch (align_ & 3) {
    case AlignRight:
        x -= GfxTextWidth(text);
        break;
    case AlignCentre:
        // Text 21 pixels wide centred on 160 starts at column 150.
        x -= GfxTextWidth(text) / 2;
        break;
    default:
        break;
    }
    GfxMoveText(x, y);
    GfxPutString(text);
}

void Gfx::DrawScaledValue(
    ValueTemplate form, unsigned decimals, double value, bool atPosition, int x, int y, char suffix)
{
    decimals = std::min(decimals, kMaxValueDecimals);
    BoundedText text;
    text.Fixed(value, decimals, form == ValueTemplate::ForcedSign);
    if (suffix)
        text.Push(suffix);
    // The suffix counts towards the limit: 123456.7891 fills all 11 characters, so a suffix after
    // it is dropped.
    text.Truncate(kValueCharacters);
    text.Replace('.', decimalChar_);
    if (atPosition)
        GfxText(text.View(), x, y);
    else
        GfxPutString(text.View());
}

void FixDoubleByteText(std::span<std::uint8_t> field)
{
    // The length is taken before the loop because the rewriting puts zeros into the text itself.
    const std::size_t length =
        std::size_t(std::find(field.begin(), field.end(), 0) - field.begin());
    bool doubleByte = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (!doubleByte) {
            doubleByte = field[i] == kEnterDoubleByte;
        } else if (field[i] == kLeaveDoubleByte) {
            doubleByte = false;
        } else {
            // 26, 225, 65, 226 becomes 26, 65, 0, 226.
            if (field[i] == 225 && i + 1 < field.size()) {
                field[i] = field[i + 1];
                field[i + 1] = 0;
            }
            // Steps over the low byte so that it is not read as a high byte or as the end of the
            // mode.
            ++i;
        }
    }
}

GfxTextAttributes Gfx::SaveAttributes() const
{
    // The values have to follow the order in which GfxTextAttributes declares its members.
    return { fillIndex_, penIndex_, lineWidth_, lineStyle_, font_, leftMargin_, cursorX_, cursorY_,
        glyphMode_, align_ };
}

void Gfx::RestoreAttributes(const GfxTextAttributes& saved)
{
    fillIndex_ = saved.fillIndex;
    penIndex_ = saved.penIndex;
    lineWidth_ = saved.lineWidth;
    lineStyle_ = saved.lineStyle;
    font_ = saved.font;
    leftMargin_ = saved.leftMargin;
    cursorX_ = saved.cursorX;
    cursorY_ = saved.cursorY;
    glyphMode_ = saved.glyphMode;
    align_ = saved.align;
    // Drawing reads the slots, not the indices, so they are refilled too, by the current mode,
    // which is not among the saved values.
    slots_[(mode_ & ModeSwapped) ? 1 : 0] = std::uint8_t(fillIndex_);
    slots_[(mode_ & ModeSwapped) ? 0 : 1] = std::uint8_t(penIndex_);
}

} // namespace draw
