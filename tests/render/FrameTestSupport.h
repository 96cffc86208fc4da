#pragma once

#include "render/RcFreeformBatcher.h"
#include "render/RcVertex.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/render/ShaderTestSupport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A vertex at pixel (x, y) of the 64 x 48 frame, depth z, with the colour and the texture's
// middle.
inline RcVertex frameVertex(float x, float y, float z, uint32_t colour = 0xFFFFFFFFu)
{
    RcVertex v{};
    v.position = {x / 64.0f * 2.0f - 1.0f, 1.0f - y / 48.0f * 2.0f, z};
    v.normal = {0.0f, 0.0f, -1.0f};
    v.colour = colour;
    v.texCoord0 = {0.5f, 0.5f};
    return v;
}

// Draws whole frames on a headless 64 x 48 device with shaders read from scripts and solid
// TGA textures written into the test's folder. Positions are given in pixels; with identity
// matrices they become clip space, so pixel (x, y) of the frame is where they land.
class FrameTest : public ShaderTest
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    FrameTest()
    {
        write("textures/red.tga", solidTga(4, 4, 255, 0, 0, 255));
        write("textures/green.tga", solidTga(4, 4, 0, 255, 0, 255));
        write("textures/white.tga", solidTga(4, 4, 255, 255, 255, 255));
        // Blue at alpha 128; one corner texel at alpha 0, as a uniform alpha reads as opaque.
        std::string glass = solidTga(4, 4, 0, 0, 255, 128);
        glass[18 + 3] = 0;
        write("textures/glass.tga", glass);
        renderer->init(nullptr, kWidth, kHeight, 0, 0, 1, 0, 0);
        RcShaderManager::instance();
    }
    ~FrameTest() override { groups.clear(); }

    // A shader of its own script: shader words and one layer's words per layer.
    RcShader* shader(const std::vector<std::string>& words,
                     const std::vector<std::vector<std::string>>& layers)
    {
        std::vector<tools::ShaderLayerText> layerTexts;
        for (const auto& layer : layers)
            layerTexts.push_back({layer, false});
        groups.emplace_back();
        load("shaders/s" + std::to_string(groups.size()) + ".shader",
             tools::writeShaderScript({{"s", words, layerTexts}}), groups.back());
        return groups.back()->shaderCount() == 1 ? groups.back()->shaderAt(0) : nullptr;
    }

    static RcVertex vertex(float x, float y, float z, uint32_t colour = 0xFFFFFFFFu)
    {
        return frameVertex(x, y, z, colour);
    }

    // A screen rectangle through the batcher's client protocol, wound clockwise on screen.
    static void quad(RcShader* target, float left, float top, float right, float bottom,
                     float z = 0.5f, uint32_t colour = 0xFFFFFFFFu)
    {
        RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
        if (!batcher->isBatchFor(target))
            batcher->flush();
        if (!batcher->isBatchOpen())
        {
            RcShaderManager::instance()->newDrawEntry()->transform.setIdentity();
            batcher->beginBatch(target, nullptr);
        }
        const RcVertex corners[4] = {vertex(left, top, z, colour), vertex(right, top, z, colour),
                                     vertex(left, bottom, z, colour),
                                     vertex(right, bottom, z, colour)};
        batcher->addQuadArray(corners);
    }

    // One whole frame; what `queue` queues is drawn at its end.
    const sys::HeadlessPresenter& frame(const std::function<void()>& queue)
    {
        renderer->beginFrame();
        queue();
        renderer->endFrame();
        return *RcDevice::instance()->headlessPresenter();
    }

    // Pixels of the rectangle (inclusive) that differ from `colour` by more than `tolerance`
    // in any channel.
    static int mismatches(const sys::HeadlessPresenter& shown, int left, int top, int right,
                          int bottom, uint32_t colour, int tolerance = 0)
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (!near(shown.pixel(x, y), colour, tolerance))
                    ++count;
        return count;
    }
    static bool near(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int difference =
                static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (difference > tolerance || difference < -tolerance)
                return false;
        }
        return true;
    }

    RcRenderer* renderer = RcRenderer::instance();
    std::deque<RcResourcePointer> groups;
};
