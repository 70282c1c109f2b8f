/*
 * Turns one saved record into a picture and copies that picture out as a bitmap file image. The
 * record's kind and state choose a pair of step chains, one for the fixed frame and one for the
 * values, which run in that order on a shared drawing surface. Rendering and writing are separate
 * calls: WriteScreenBmp copies whatever the frame buffer holds, so a record must be rendered
 * first. The bitmap header is the same for each screen and is built at compile time.
 */
#include "decoders/draw/SavedScreenRenderer.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenChains.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace draw {

namespace {

constexpr std::array<std::uint8_t, kScreenBmpHeaderSize> MakeHeader()
{
    std::array<std::uint8_t, kScreenBmpHeaderSize> h {};
    const auto put = [&h](std::size_t at, std::uint32_t value, int bytes) {
        // Stores the low byte first whatever the host's byte order: 118 as four bytes becomes 118,
        // 0, 0, 0.
        for (int i = 0; i < bytes; ++i)
            h[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put(2, std::uint32_t(kScreenBmpSize), 4);
    put(10, std::uint32_t(kScreenBmpHeaderSize), 4);
    put(14, 40, 4);
    put(18, kScreenWidth, 4);
    // A positive height means the rows are stored bottom up, which WriteScreenBmp must follow.
    put(22, kScreenHeight, 4);
    put(26, 1, 2);
    put(28, 4, 2);
    put(34, std::uint32_t(kFrameBytes), 4);
    put(38, 11811, 4);
    put(42, 11811, 4);
    put(46, 16, 4);
    put(50, 0, 4);
    for (std::size_t i = 0; i < GfxPalette.size(); ++i) {
        const std::uint32_t rgb = GfxPalette[i];
        // Palette entries are 0x00BBGGRR while the file wants blue first, so the bytes are swapped
        // round; the fourth stays 0 from the initialiser.
        h[54 + 4 * i] = std::uint8_t(rgb >> 16); // blue
        h[54 + 4 * i + 1] = std::uint8_t(rgb >> 8); // green
        h[54 + 4 * i + 2] = std::uint8_t(rgb); // red
    }
    return h;
}

constexpr auto kHeader = MakeHeader();

struct ScreenChoice {
    DrawStep (*frame)();
    DrawStep (*values)();
};

constexpr ScreenChoice kWaveform = { WaveformFrame, WaveformValues };

// Logging (state 4) and live (state 5) screens by kind; every other state shows the waveform.
ScreenChoice ChooseScreen(int kind, int state)
{
    // Null pointers mean no screen, and the select functions turn them into LastStep.
    if (kind < KindVoltsAmpsHertz || kind > KindScope)
        return { nullptr, nullptr };
    // Must precede the switch, which assumes that the state is logging or live.
    if (kind == KindScope || (state != StateLogging && state != StateLive))
        return kWaveform;
    const bool logging = state == StateLogging;
    switch (kind) {
    case KindVoltsAmpsHertz:
        return logging ? ScreenChoice { TrendFrame, TrendValues }
                       : ScreenChoice { VoltsAmpsHertzMeterFrame, VoltsAmpsHertzMeterValues };
    case KindPower:
        return logging ? ScreenChoice { TrendFrame, TrendValues }
                       : ScreenChoice { PowerMeterFrame, PowerMeterValues };
    case KindEvents:
        return logging ? ScreenChoice { EventProfileFrame, EventProfileValues }
                       : ScreenChoice { EventWaitFrame, EventWaitValues };
    // The range check above leaves the remaining kinds here, and they share the harmonic bars.
    default:
        return logging ? ScreenChoice { TrendFrame, TrendValues }
                       : ScreenChoice { HarmonicBarsFrame, HarmonicBarsValues };
    }
}

} // namespace

DrawStep SavedScreenRenderer::SelectFrameStep(ScreenRecord& record)
{
    const ScreenChoice choice = ChooseScreen(record.Kind(), record.State());
    return choice.frame ? choice.frame() : LastStep;
}

DrawStep SavedScreenRenderer::SelectValueStep(ScreenRecord& record)
{
    const ScreenChoice choice = ChooseScreen(record.Kind(), record.State());
    return choice.values ? choice.values() : LastStep;
}

void SavedScreenRenderer::RenderSavedScreen(std::span<const std::uint8_t, kScreenRecordSize> record)
{
    record_.Assign(record);
    gfx_.GfxInit();
    DrawTitleBar(gfx_, record_);
    // The frame chain must finish first, since it clears the work area and the value chain then
    // fills the cells inside its lines. An unknown kind keeps just the title bar.
    RunStepChain(gfx_, record_, SelectFrameStep(record_));
    RunStepChain(gfx_, record_, SelectValueStep(record_));
}

int SavedScreenRenderer::WriteScreenBmp() const
{
    if (output_.data() == nullptr || output_.size() < kScreenBmpSize)
        return kScreenBmpNoOutput;
    std::uint8_t* out = std::copy(kHeader.begin(), kHeader.end(), output_.data());
    const FrameBuffer& frame = gfx_.Frame();
    // Copies the bottom row first, to suit the header's positive height. The output pointer starts
    // right after the header, and a larger buffer keeps its remaining bytes unchanged.
    for (int row = kScreenHeight - 1; row >= 0; --row, out += kFrameRowBytes)
        std::memcpy(out, frame.data() + std::size_t(row) * kFrameRowBytes, kFrameRowBytes);
    return 0;
}

} // namespace draw
