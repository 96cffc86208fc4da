#include "sys/gpu/GpuSurface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Screen tiles are 64 pixels wide (256 bytes of colour or depth a row): with the buffers on
// cache-line boundaries, threads drawing neighbouring tiles never write the same line. Large
// blocks from the heap start 16 bytes past a page, so this fails unless the surface asks for
// the alignment.
TEST(GpuSurface, ColourAndDepthStartOnCacheLines)
{
    struct Case
    {
        uint32_t width, height;
        sys::Format format;
    };
    const Case cases[] = {{640, 480, sys::Format::a8r8g8b8},
                          {640, 480, sys::Format::d24s8},
                          {1280, 720, sys::Format::x8r8g8b8},
                          {1280, 720, sys::Format::d24s8},
                          {3, 5, sys::Format::a8r8g8b8},
                          {3, 5, sys::Format::d24s8}};
    for (const Case& c : cases)
    {
        sys::GpuSurface* surface = sys::GpuSurface::create(
            c.width, c.height, c.format, sys::kUsageRenderTarget, sys::Pool::defaultPool, nullptr);
        ASSERT_NE(nullptr, surface);
        const void* start = surface->isDepthStencil() ? static_cast<const void*>(surface->depth())
                                                      : static_cast<const void*>(surface->pixels());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(start) % 64)
            << c.width << " x " << c.height << (surface->isDepthStencil() ? " depth" : " colour");
        surface->release();
    }
}

} // namespace
