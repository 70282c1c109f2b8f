// A stand-in for the clamp meter's screen library: draws a fixed bitmap or fails as the test
// scripts it, and keeps what its last call received. Built without the drawing function too,
// as a library that lacks it.
#include <cstdint>
#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t ScreenBytes = 1678;
constexpr std::size_t BitmapBytes = 38518;

std::uint16_t result = 0;
int calls = 0;
int lastFirstArgument = -1;
std::uint8_t lastScreen[ScreenBytes];

} // namespace

// The bitmap a successful drawing writes.
FAKE_EXPORT std::uint8_t FakeDrexo582_BitmapByte(std::uint32_t index)
{
    return index < 2 ? static_cast<std::uint8_t>("BM"[index])
                     : static_cast<std::uint8_t>(index * 7);
}

#ifndef FAKE_WITHOUT_DRAWING
FAKE_EXPORT std::uint16_t _SCRN_GetScreenBmp(
    int first, const std::uint8_t* screen, std::uint8_t* bitmap)
{
    ++calls;
    lastFirstArgument = first;
    std::memcpy(lastScreen, screen, ScreenBytes);
    if (result != 0)
        return result;
    for (std::uint32_t i = 0; i < BitmapBytes; ++i)
        bitmap[i] = FakeDrexo582_BitmapByte(i);
    return 0;
}
#endif

FAKE_EXPORT void FakeDrexo582_Script(std::uint16_t drawingResult)
{
    result = drawingResult;
    calls = 0;
    lastFirstArgument = -1;
    std::memset(lastScreen, 0, ScreenBytes);
}

FAKE_EXPORT int FakeDrexo582_Calls()
{
    return calls;
}

FAKE_EXPORT int FakeDrexo582_LastFirstArgument()
{
    return lastFirstArgument;
}

FAKE_EXPORT const std::uint8_t* FakeDrexo582_LastScreen()
{
    return lastScreen;
}
