#pragma once
// Redraws a saved screen record of the 6280 logger as the instrument showed it and writes it
// as a 4-bit bitmap file image. One renderer serves one caller at a time; the drawing
// settings a screen leaves carry over to the next, as on the instrument.
//
//   SavedScreenRenderer renderer;                 // keep it for the whole download
//   std::vector<std::uint8_t> bmp(kScreenBmpSize);
//   renderer.SetScreenBmpOutput(bmp);
//   for each 712-byte record:
//       renderer.RenderSavedScreen(record);
//       renderer.WriteScreenBmp();                // 0: bmp holds the screen's bitmap
#include "decoders/draw/Gfx.h"
#include "decoders/draw/ScreenElements.h"
#include "decoders/draw/ScreenRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace draw {

inline constexpr std::size_t kScreenBmpHeaderSize = 118;
inline constexpr std::size_t kScreenBmpSize = kScreenBmpHeaderSize + kFrameBytes; // 38,518
inline constexpr int kScreenBmpNoOutput = 205;

class SavedScreenRenderer {
public:
    // Draws one whole record (all 712 bytes, header included) into the frame buffer. The
    // record is copied: texts are rewritten in the copy, never in the caller's bytes.
    void RenderSavedScreen(std::span<const std::uint8_t, kScreenRecordSize> record);

    // The buffer WriteScreenBmp fills; it stays the caller's.
    void SetScreenBmpOutput(std::span<std::uint8_t> output) { output_ = output; }
    // 0 after writing the 38,518 bytes; 205, writing nothing, without an output buffer (or
    // with one too small for the bitmap).
    int WriteScreenBmp() const;

    DrawStep SelectFrameStep(ScreenRecord& record);
    DrawStep SelectValueStep(ScreenRecord& record);

    const FrameBuffer& Frame() const { return gfx_.Frame(); }
    Gfx& Graphics() { return gfx_; }
    ScreenRecord& Record() { return record_; }

private:
    Gfx gfx_;
    ScreenRecord record_;
    std::span<std::uint8_t> output_;
};

} // namespace draw
