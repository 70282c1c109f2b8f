// Rendering and writing a screen must not allocate: the operator new of this test program
// counts the allocations made while the counter is armed.
#include "decoders/draw/SavedScreenRenderer.h"
#include "tools/screenpng/ScreenSamples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<bool> armed { false };
std::atomic<int> allocations { 0 };
} // namespace

void* operator new(std::size_t size)
{
    if (armed)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Qt allocates with the non-throwing form too (parsing the offscreen screen's settings): it must
// come from malloc as well, or the deletes above free what another allocator made.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (armed)
        ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace draw {
namespace {

TEST(SavedScreen, RenderingAndWritingAllocateNothing)
{
    const auto samples = samples::GoldenSamples();
    auto renderer = std::make_unique<SavedScreenRenderer>();
    std::vector<std::uint8_t> bmp(kScreenBmpSize);
    renderer->SetScreenBmpOutput(bmp);
    armed = true;
    for (const auto& sample : samples) {
        renderer->RenderSavedScreen(sample.record);
        renderer->WriteScreenBmp();
    }
    armed = false;
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
} // namespace draw
