/*
 * Turns text art into the logger's icons at compile time. Pack reads the rows of characters,
 * passes each through a mapper to a value from 0 to 3 and stores it in two bits; Icon then joins
 * the packed pixels with a colour map. One drawing can serve several icons, either through another
 * mapper, as with the play and record variants, or through another colour map, as with the two
 * battery sets. The icons point into the packed arrays and maps, which therefore live at namespace
 * scope.
 */
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/GfxPalette.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace draw::icons {

namespace {

using namespace colour;

// Text art, one character a pixel: '.' is 0, '1' to '3' their values; letters are filled in
// per variant by the mapper.
template<std::size_t W, std::size_t H> struct Packed2 {
    // Rows start on a byte boundary and the bits are rounded up: 30 columns take 8 bytes, 26 take
    // 7, 15 take 4 and 5 take 2.
    static constexpr std::size_t kStride = (W * 2 + 7) / 8;
    std::array<std::uint8_t, kStride * H> bytes {};
};

// Any character other than '1' to '3' becomes 0, so a letter that a mapper does not handle ends up
// as value 0 without an error.
constexpr unsigned PlainValue(char c)
{
    return c >= '1' && c <= '3' ? unsigned(c - '0') : 0;
}

template<std::size_t W, std::size_t H, class Map>
constexpr Packed2<W, H> Pack(const char* const (&rows)[H], std::size_t firstColumn, Map map)
{
    // W columns are taken from firstColumn on, in two passes: the row lengths are checked first,
    // then the pixels are packed.
    Packed2<W, H> out;
    for (std::size_t y = 0; y < H; ++y) {
        std::size_t length = 0;
        while (rows[y][length])
            ++length;
        // Only rows that are too short are refused. Longer ones must pass, because the marker cuts
        // read fewer columns than their art has.
        if (length < firstColumn + W)
            throw "text art row of the wrong width"; // a compile error in constant evaluation
    }
    for (std::size_t y = 0; y < H; ++y)
        for (std::size_t x = 0; x < W; ++x) {
            // The mask keeps a mapper's result within two bits, so it cannot spill into
            // neighbouring pixels.
            const unsigned v = map(rows[y][firstColumn + x]) & 3;
            // The leftmost pixel takes the highest bits. Column 5 falls in byte 1 with a shift of
            // 4, so value 3 adds 0x30. The OR relies on the bytes starting at zero.
            out.bytes[y * out.kStride + x / 4] |= std::uint8_t(v << (6 - 2 * (x % 4)));
        }
    return out;
}

template<std::size_t W, std::size_t H>
constexpr Packed2<W, H> Pack(const char* const (&rows)[H], std::size_t firstColumn = 0)
{
    return Pack<W, H>(rows, firstColumn, PlainValue);
}

// The icon keeps pointers to the packed bytes and the map and copies neither, so both arguments
// must outlive it. Passing the result of Pack directly would leave a dangling pointer.
template<std::size_t W, std::size_t H>
constexpr GfxIcon Icon(const Packed2<W, H>& p, const GfxColourMap& map)
{
    return { std::uint16_t(W), std::uint16_t(H), std::uint16_t(p.kStride), 2, p.bytes.data(),
        &map };
}

// A map lists the colours for pixel values 0 to 3 in order. The middle field of the GfxColourMap
// is 1 in the maps named transparent and 0 in those named opaque.
constexpr std::uint32_t kGreyMap[] = { LightGrey, DimGrey, Black, White };
constexpr GfxColourMap kGreyTransparent = { 4, 1, kGreyMap };
constexpr std::uint32_t kNoteMap[] = { Black, DimGrey, LightYellow, White };
constexpr GfxColourMap kNoteOpaque = { 4, 0, kNoteMap };
// The note, camera and play maps differ only in entry 2, the ground around the picture. Light blue
// here and yellow in the play map are the two title bar colours, so these icons blend into the
// bar.
constexpr std::uint32_t kCameraMap[] = { Black, DimGrey, LightBlue, White };
constexpr GfxColourMap kLightBlueOpaque = { 4, 0, kCameraMap };
constexpr std::uint32_t kPlayMap[] = { Black, DimGrey, Yellow, White };
constexpr GfxColourMap kYellowOpaque = { 4, 0, kPlayMap };
constexpr std::uint32_t kBatteryMap[] = { LightGrey, Blue, Black, White };
constexpr GfxColourMap kBatteryTransparent = { 4, 1, kBatteryMap };
// Only entry 3, the battery's body, differs from the map above. Uncharged bars use that value too,
// so they change to light blue along with it.
constexpr std::uint32_t kBatteryBlueMap[] = { LightGrey, Blue, Black, LightBlue };
constexpr GfxColourMap kBatteryBlueTransparent = { 4, 1, kBatteryBlueMap };
constexpr std::uint32_t kMainsMap[] = { LightGrey, Green, Black, White };
constexpr GfxColourMap kMainsTransparent = { 4, 1, kMainsMap };
constexpr std::uint32_t kReactiveMap[] = { White, DimGrey, LightGrey, Black };
constexpr GfxColourMap kReactiveTransparent = { 4, 1, kReactiveMap };
// The trigger art holds only values 0 and 1, which gives a white sign on black; entries 2 and 3
// are just filled up.
constexpr std::uint32_t kTriggerMap[] = { Black, White, Black, Black };
constexpr GfxColourMap kTriggerOpaque = { 4, 0, kTriggerMap };
// The marker and triangle art also use only 0 and 1, so the later entries repeat the drawing
// colour.
constexpr std::uint32_t kMarkerMap[] = { White, DimGrey, DimGrey, DimGrey };
constexpr GfxColourMap kMarkerTransparent = { 4, 1, kMarkerMap };
constexpr std::uint32_t kTriangleMap[] = { White, Black, Black, Black };
constexpr GfxColourMap kTriangleTransparent = { 4, 1, kTriangleMap };

// --- Status icons, 30 x 18 -------------------------------------------------------------

constexpr const char* kBarArt[18] = {
    "..............................",
    "..............................",
    "..............................",
    "...2222222222222222222222.....",
    "...2333333333333333333332.....",
    "...2322222222222222222232.....",
    "...2321111111111111111232.....",
    "...2321111111111111111232.....",
    "...2321111111111111111232.....",
    "...2321111111111111111232.....",
    "...2321111111111111111232.....",
    "...2321111111111111111232.....",
    "...2322222222222222222232.....",
    "...2333333333333333333332.....",
    "...2222222222222222222222.....",
    "..............................",
    "..............................",
    "..............................",
};

// Here '2' is the ground and '.' the black outline, the reverse of the bar art above, because this
// picture is drawn with an opaque map that has black at entry 0.
constexpr const char* kCameraArt[18] = {
    "222222222222222222222222222222",
    "222222222222222222222222222222",
    "22222222222.......222222222222",
    "2222222222.3333333.22222222222",
    "22222.........................",
    "22222.33333333333333333333333.",
    "22222.3333331.....133333333.3.",
    "22222.333331.33333.13333333.3.",
    "22222.33333.3311133.3333333333",
    "22222.33333.3111113.333333333.",
    "22222.33333.3111113.333333333.",
    "22222.33333.3311133.333333333.",
    "22222.333331.33333.1333333333.",
    "22222.3333331.....13333333333.",
    "22222.33333333333333333333333.",
    "22222.........................",
    "222222222222222222222222222222",
    "222222222222222222222222222222",
};

// 'p': the pause bars of the hold variants; 'r': the record dot; 't': the play triangle.
constexpr const char* kPlayArt[18] = {
    "222222222222222222222222222222",
    "222222222222222222222222222222",
    "222222t22222222222222pp22pp222",
    "222222tt2222222222222pp22pp222",
    "222222ttt222222rrr222pp22pp222",
    "222222tttt2222rrrrr22pp22pp222",
    "222222ttttt22rrrrrrr2pp22pp222",
    "222222tttttt2rrrrrrr2pp22pp222",
    "222222ttttttt2rrrrrrrpp22pp222",
    "222222ttttttt2rrrrrrrpp22pp222",
    "222222tttttt2rrrrrrr2pp22pp222",
    "222222ttttt22rrrrrrr2pp22pp222",
    "222222tttt2222rrrrr22pp22pp222",
    "222222ttt222222rrr222pp22pp222",
    "222222tt2222222222222pp22pp222",
    "222222t22222222222222pp22pp222",
    "222222222222222222222222222222",
    "222222222222222222222222222222",
};

// A part that is switched off takes value 2 and so vanishes into the ground. Triangle and dot are
// drawn with 0, black in the play map, and the pause bars with 1, dim grey. With (true, false,
// true) 't' gives 0, 'r' gives 2 and 'p' gives 1: a triangle with pause bars.
constexpr auto StatusVariant(bool triangle, bool dot, bool pause)
{
    return [=](char c) -> unsigned {
        if (c == 't')
            return triangle ? 0 : 2;
        if (c == 'r')
            return dot ? 0 : 2;
        if (c == 'p')
            return pause ? 1 : 2;
        return PlainValue(c);
    };
}

// Same scheme as the camera: '2' is the ground and '.' is black, which also draws the lines of
// writing on the white page, with '1' as grey shading.
constexpr const char* kNoteRows[18] = {
    "222222222222222222222222222222",
    "222222222222222222222222222222",
    "22222222....................22",
    "22222222.33333333333333333.122",
    "22222222.3..............333.12",
    "22222222.33333333333333333.122",
    "22222222.3.............3333.22",
    "22222222.33333333333333333.122",
    "22222222.3..........33333.1222",
    "22222222.33333333333333333.122",
    "22222222.3.............3333.22",
    "22222222.33333333333333333.122",
    "22222222.3.........3333333.122",
    "22222222.33333333333333333.122",
    "22222222...................122",
    "222222222111111111111111111222",
    "222222222222222222222222222222",
    "222222222222222222222222222222",
};

constexpr auto kBar = Pack<30, 18>(kBarArt);
constexpr auto kNote = Pack<30, 18>(kNoteRows);
constexpr auto kCamera = Pack<30, 18>(kCameraArt);
// The flags are triangle, dot and pause. The record variants switch the triangle off, so the dot
// stands alone in its own columns and does not move to the left.
constexpr auto kPlay = Pack<30, 18>(kPlayArt, 0, StatusVariant(true, false, false));
constexpr auto kPlayHold = Pack<30, 18>(kPlayArt, 0, StatusVariant(true, false, true));
constexpr auto kRecord = Pack<30, 18>(kPlayArt, 0, StatusVariant(false, true, false));
constexpr auto kRecordHold = Pack<30, 18>(kPlayArt, 0, StatusVariant(false, true, true));

// --- Battery and mains, 26 x 16 ---------------------------------------------------------

// 'a' to 'd': the four charge bars, blue when charged, else the body colour.
constexpr const char* kBatteryArt[16] = {
    "..........................",
    "..........................",
    "..22222222222222222222....",
    "..23333333333333333332....",
    "..23aaa3bbb3ccc3ddd3322...",
    "..23aaa3bbb3ccc3ddd33322..",
    "..23aaa3bbb3ccc3ddd33332..",
    "..23aaa3bbb3ccc3ddd33332..",
    "..23aaa3bbb3ccc3ddd33332..",
    "..23aaa3bbb3ccc3ddd33332..",
    "..23aaa3bbb3ccc3ddd33322..",
    "..23aaa3bbb3ccc3ddd3322...",
    "..23333333333333333332....",
    "..22222222222222222222....",
    "..........................",
    "..........................",
};

// Bars fill from 'a' towards 'd'. At level 2, 'a' and 'b' give 1, blue in the battery maps, while
// 'c' and 'd' give 3, the same value as the body around them.
constexpr auto BatteryLevel(int level)
{
    return [=](char c) -> unsigned {
        if (c >= 'a' && c <= 'd')
            return c - 'a' < level ? 1 : 3;
        return PlainValue(c);
    };
}

// The index has to equal the level, because DrawBatteryIcon uses the battery value directly as the
// index into the icons built from this table. Index 0 has no bar filled and index 4 all four.
constexpr Packed2<26, 16> kBatteryLevels[5] = {
    Pack<26, 16>(kBatteryArt, 0, BatteryLevel(0)),
    Pack<26, 16>(kBatteryArt, 0, BatteryLevel(1)),
    Pack<26, 16>(kBatteryArt, 0, BatteryLevel(2)),
    Pack<26, 16>(kBatteryArt, 0, BatteryLevel(3)),
    Pack<26, 16>(kBatteryArt, 0, BatteryLevel(4)),
};

// With the plain mapper '2' is the black outline, '1' the green filling and '.' the background.
constexpr const char* kMainsArt[16] = {
    "..........................",
    "..........................",
    "..........................",
    "...............2222.......",
    "..............211112222222",
    "...........222111112......",
    "..........21111111112.....",
    "2222222222211111111112....",
    "..........21111111112.....",
    "...........222111112......",
    "..............211112222222",
    "...............2222.......",
    "..........................",
    "..........................",
    "..........................",
    "..........................",
};

// The same plug drawn opaque on light blue: outline black (0), plug white (3), ground (2).
constexpr auto MainsOnBlue(char c) -> unsigned
{
    // The values must be exchanged because kLightBlueOpaque has black at 0 and light blue at 2.
    // Packed plainly, the background dots would come out black and the outline light blue.
    switch (c) {
    case '2':
        return 0;
    case '1':
        return 3;
    default:
        return 2;
    }
}

constexpr auto kMains = Pack<26, 16>(kMainsArt);
// Belongs with kLightBlueOpaque only; kMains is the packing that fits kMainsTransparent.
constexpr auto kMainsBlue = Pack<26, 16>(kMainsArt, 0, MainsOnBlue);

// --- Arrows, 15 x 15 ------------------------------------------------------------------

constexpr const char* kUpDownArt[15] = {
    ".......2.......",
    "......222......",
    ".....22222.....",
    "....2222222....",
    "...222222222...",
    "......222......",
    "......222......",
    "......111......",
    "......222......",
    "......222......",
    "...222222222...",
    "....2222222....",
    ".....22222.....",
    "......222......",
    ".......2.......",
};
constexpr const char* kLeftRightArt[15] = {
    "...............",
    "...............",
    "...............",
    "....2.....2....",
    "...22.....22...",
    "..222.....222..",
    ".2222222222222.",
    "222222121222222",
    ".2222222222222.",
    "..222.....222..",
    "...22.....22...",
    "....2.....2....",
    "...............",
    "...............",
    "...............",
};

// Fifteen pixels need 30 bits, so the last two bits of each 4-byte row stay zero and lie outside
// the icon's width.
constexpr auto kUpDown = Pack<15, 15>(kUpDownArt);
constexpr auto kLeftRight = Pack<15, 15>(kLeftRightArt);

// --- Reactive signs, 26 x 10 ----------------------------------------------------------

constexpr const char* kCapacitorArt[10] = {
    "..........3....3..........",
    "..........3....3..........",
    "..........3....3..........",
    "..........3....3..........",
    "33333333333....33333333333",
    "..........3....3..........",
    "..........3....3..........",
    "..........3....3..........",
    "..........3....3..........",
    "..........................",
};
constexpr const char* kInductorArt[10] = {
    "..........................",
    "..........................",
    "....33...33...33...33.....",
    "...3..3.3..3.3..3.3..3....",
    "..3....3....3....3....3...",
    "333....3....3....3....3333",
    "..........................",
    "..........................",
    "..........................",
    "..........................",
};

// Both signs use only 0 and 3, and 3 is black in the reactive map, unlike the grey map where 2 is
// black.
constexpr auto kCapacitor = Pack<26, 10>(kCapacitorArt);
constexpr auto kInductor = Pack<26, 10>(kInductorArt);

// --- Trigger, markers, triangle -------------------------------------------------------

constexpr const char* kTriggerArt[7] = {
    ".......",
    ".11111.",
    "...1...",
    "...1...",
    "...1...",
    "...1...",
    ".......",
};
constexpr auto kTrigger = Pack<7, 7>(kTriggerArt);

// The tip points up for the maximum; the minimum below is the same shape turned upside down.
constexpr const char* kMaxArt[6] = { "..1..", "..1..", ".111.", ".111.", "11111", "11111" };
constexpr const char* kMinArt[6] = { "11111", "11111", ".111.", ".111.", "..1..", "..1.." };

// Takes W columns of the 5-column art starting at the given one; Pack's length check makes a cut
// reaching past the fifth column a compile error.
template<std::size_t W> constexpr auto MarkerCutOf(const char* const (&art)[6], std::size_t first)
{
    return Pack<W, 6>(art, first);
}

// Art column 2, which holds the tip, is part of each cut. It lands in column 0 of the right 3,
// column 1 of the right 4 and column 2 of the others, so the drawing position has to allow for the
// cut in use.
constexpr auto kMaxWhole = MarkerCutOf<5>(kMaxArt, 0);
constexpr auto kMaxRight3 = MarkerCutOf<3>(kMaxArt, 2);
constexpr auto kMaxRight4 = MarkerCutOf<4>(kMaxArt, 1);
constexpr auto kMaxLeft4 = MarkerCutOf<4>(kMaxArt, 0);
constexpr auto kMaxLeft3 = MarkerCutOf<3>(kMaxArt, 0);
constexpr auto kMinWhole = MarkerCutOf<5>(kMinArt, 0);
constexpr auto kMinRight3 = MarkerCutOf<3>(kMinArt, 2);
constexpr auto kMinRight4 = MarkerCutOf<4>(kMinArt, 1);
constexpr auto kMinLeft4 = MarkerCutOf<4>(kMinArt, 0);
constexpr auto kMinLeft3 = MarkerCutOf<3>(kMinArt, 0);

constexpr const char* kTriangleArt[11] = {
    "11111111111",
    ".111111111.",
    ".111111111.",
    "..1111111..",
    "..1111111..",
    "...11111...",
    "...11111...",
    "....111....",
    "....111....",
    ".....1.....",
    ".....1.....",
};
// The tip points down in the middle column, 5, so the picture starts 5 columns left of the spot it
// marks.
constexpr auto kTriangle = Pack<11, 11>(kTriangleArt);

} // namespace

// A const at namespace scope would normally be private to its source file. The extern declarations
// in the included header give these icons external linkage, so a new icon needs one there as well.
const GfxIcon StatusBar = Icon(kBar, kGreyTransparent);
const GfxIcon StatusNote = Icon(kNote, kNoteOpaque);
const GfxIcon StatusCamera = Icon(kCamera, kLightBlueOpaque);
const GfxIcon StatusPlay = Icon(kPlay, kYellowOpaque);
const GfxIcon StatusPlayHold = Icon(kPlayHold, kYellowOpaque);
const GfxIcon StatusRecord = Icon(kRecord, kYellowOpaque);
const GfxIcon StatusRecordHold = Icon(kRecordHold, kYellowOpaque);

const GfxIcon Battery[5] = {
    Icon(kBatteryLevels[0], kBatteryTransparent),
    Icon(kBatteryLevels[1], kBatteryTransparent),
    Icon(kBatteryLevels[2], kBatteryTransparent),
    Icon(kBatteryLevels[3], kBatteryTransparent),
    Icon(kBatteryLevels[4], kBatteryTransparent),
};
// Uses the same packed pixels as the set above; only the colour map changes, so an edit to the
// battery art shows in both.
const GfxIcon BatteryBlue[5] = {
    Icon(kBatteryLevels[0], kBatteryBlueTransparent),
    Icon(kBatteryLevels[1], kBatteryBlueTransparent),
    Icon(kBatteryLevels[2], kBatteryBlueTransparent),
    Icon(kBatteryLevels[3], kBatteryBlueTransparent),
    Icon(kBatteryLevels[4], kBatteryBlueTransparent),
};
const GfxIcon Mains = Icon(kMains, kMainsTransparent);
const GfxIcon MainsBlue = Icon(kMainsBlue, kLightBlueOpaque);
const GfxIcon ArrowsUpDown = Icon(kUpDown, kGreyTransparent);
const GfxIcon ArrowsLeftRight = Icon(kLeftRight, kGreyTransparent);
const GfxIcon Capacitor = Icon(kCapacitor, kReactiveTransparent);
const GfxIcon Inductor = Icon(kInductor, kReactiveTransparent);
const GfxIcon Trigger = Icon(kTrigger, kTriggerOpaque);
const GfxIcon Triangle = Icon(kTriangle, kTriangleTransparent);

// The order must follow the MarkerCut enum, whose values are the indices: MarkerRight3 is 1 and
// MarkerLeft3 is 4.
const GfxIcon MaxMarker[5] = {
    Icon(kMaxWhole, kMarkerTransparent),
    Icon(kMaxRight3, kMarkerTransparent),
    Icon(kMaxRight4, kMarkerTransparent),
    Icon(kMaxLeft4, kMarkerTransparent),
    Icon(kMaxLeft3, kMarkerTransparent),
};
// Same order as MaxMarker, so one MarkerCut value selects matching cuts from both arrays.
const GfxIcon MinMarker[5] = {
    Icon(kMinWhole, kMarkerTransparent),
    Icon(kMinRight3, kMarkerTransparent),
    Icon(kMinRight4, kMarkerTransparent),
    Icon(kMinLeft4, kMarkerTransparent),
    Icon(kMinLeft3, kMarkerTransparent),
};

} // namespace draw::icons
