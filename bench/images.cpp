// Texture preparation while a level loads: a 256 x 256 picture resampled to 512 and a
// 512 x 512 one to 128, and 128 x 128 and 256 x 256 pictures quantised to an 8-bit palette.
#include "base/BcImage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

BcImage gradientImage(uint32_t size)
{
    BcImage image;
    image.create(size, size, true, BcImage::kRgba32);
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            pixels.push_back((x & 255) | (y & 255) << 8 | ((x ^ y) & 255) << 16 | 0xFF000000u);
    std::memcpy(image.levelData(0), pixels.data(), pixels.size() * 4);
    return image;
}

// The texture manager resamples textures to the sizes the device wants while a level loads.
void resampleTexture(benchmark::State& state)
{
    const BcImage source = gradientImage(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        BcImage image(source);
        image.resample(0, static_cast<uint32_t>(state.range(1)),
                       static_cast<uint32_t>(state.range(1)), 1.5f);
        benchmark::DoNotOptimize(image.levelData(0));
    }
}
BENCHMARK(resampleTexture)->Args({256, 512})->Args({512, 128});

// Converting a 32-bit picture to an 8-bit palette runs the colour quantiser over every pixel.
void quantiseTexture(benchmark::State& state)
{
    const BcImage source = gradientImage(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        BcImage image(source);
        image.convert(BcImage::kIndexed8);
        benchmark::DoNotOptimize(image.levelData(0));
    }
}
BENCHMARK(quantiseTexture)->Arg(128)->Arg(256);

} // namespace
