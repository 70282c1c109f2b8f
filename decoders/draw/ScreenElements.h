#pragma once
// What every logger screen shares: title bar, work area, tabs, frame boxes, channel labels,
// value cells and sampled traces.
#include "decoders/draw/Gfx.h"
#include "decoders/draw/ScreenRecord.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace draw {

// A step of a screen's frame or value chain: draws one part and names the next, or none.
struct DrawStep {
    using Function = DrawStep (*)(Gfx&, ScreenRecord&);
    Function run = nullptr;
    explicit operator bool() const { return run != nullptr; }
};
inline constexpr DrawStep LastStep {};

void RunStepChain(Gfx& gfx, ScreenRecord& record, DrawStep step);

enum TabShape { TabCutTop = 1, TabCutBottom = 2, TabCutLeft = 3, TabCutRight = 4 };

void DrawTitleBar(Gfx& gfx, ScreenRecord& record);
void DrawStatusIcon(Gfx& gfx, int state, bool hold, bool recording, bool alert);
void DrawBatteryIcon(Gfx& gfx, int battery, bool blueBar);
void DrawTitleDateTime(Gfx& gfx, const ScreenRecord& record);
void DrawElapsedTime(Gfx& gfx, const ScreenRecord& record, std::uint32_t packed);
void ClearWorkArea(Gfx& gfx, const ScreenRecord& record, bool withArrows);
void DrawTab(Gfx& gfx, int x1, int y1, int x2, int y2, TabShape shape);
void DrawFrameBox(Gfx& gfx, int x1, int y1, int x2, int y2);
// The rectangle filled in the pen colour without its four corner pixels.
void DrawCutBox(Gfx& gfx, int x1, int y1, int x2, int y2);
void DrawChannelLabel(
    Gfx& gfx, const ScreenRecord& record, int channel, int x, int y, int x2, int y2);
// Draws samples[first - 1] to samples[count - 1] as a continuous curve from column x + first;
// the count is clamped to the samples there are.
void DrawTrace(Gfx& gfx, int first, int count, std::span<const std::uint8_t> samples, int x, int y);

// Helpers the screens share.
bool TitleBarIsBlue(const ScreenRecord& record);
std::uint32_t PhaseColour(int phase); // 1 to 3
std::string_view PhaseName(const ScreenRecord& record, int phase);
std::string_view PhasePairName(const ScreenRecord& record, int pair);
// The three tab names of a topology: phase names, fewer phases, or phase pairs.
std::string_view TabName(const ScreenRecord& record, int phase);
void WhiteBox(Gfx& gfx, int x1, int y1, int x2, int y2);
void Text(Gfx& gfx, const GfxFont& font, std::uint16_t align, std::uint32_t pen,
    std::string_view text, int x, int y);

struct RawValue {
    long long raw = 0;
    unsigned decimals = 0;
    bool overload = false;
};
RawValue Signed16(const ScreenRecord& record, std::size_t offset, std::size_t decimalsOffset);
RawValue Unsigned16(const ScreenRecord& record, std::size_t offset, std::size_t decimalsOffset);
// "OL" for an overloaded value, else the number; at (x, y) with the current alignment.
void DrawValue(Gfx& gfx, const RawValue& value, int x, int y,
    ValueTemplate form = ValueTemplate::Fixed, char suffix = 0);

} // namespace draw
