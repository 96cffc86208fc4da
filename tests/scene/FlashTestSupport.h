#pragma once

#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "scene/GsFlashMovie.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/FlashWriter.h"

#include <cctype>
#include <memory>
#include <string>

// Panel movies written by the cache writer into the test's folder and played on a headless
// 64 x 48 frame, with the frame clock on the virtual counter: each tick moves it on by a
// given number of milliseconds and draws one frame.
class FlashTest : public FrameTest
{
protected:
    FlashTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
    }
    ~FlashTest() override
    {
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // Writes the cache (and its shader file where the cache points) of `movie` as `name`.
    void writeMovie(const std::string& name, const tools::FlashMovieText& movie)
    {
        const std::string cache = tools::writeFlashCache(movie);
        ASSERT_FALSE(cache.empty()) << tools::flashMovieProblem(movie);
        write(tools::flashCachePath(name), cache);
        // Lower case, like the folders the frame tests write their own shaders into.
        std::string shaderPath =
            movie.shaderFile.empty() ? tools::flashDefaultShaderPath(name) : movie.shaderFile;
        for (char& c : shaderPath)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        write(shaderPath, tools::writeFlashShader(movie));
    }

    // Texture shaders of the test's solid images, sorted after the test's 3-D shaders.
    static std::vector<tools::ShaderText> textures(const std::vector<std::string>& images)
    {
        std::vector<tools::ShaderText> shaders;
        for (const std::string& image : images)
            shaders.push_back({image, {"sort 20"}, {{{"map textures/" + image + ".tga"}, false}}});
        return shaders;
    }

    // Moves the virtual clock on by `ms`, steps the frame clock and draws one frame: `before`,
    // the movie, `after`.
    void tick(GsFlashMovie& movie, double ms, const std::function<void()>& before = {},
              const std::function<void()>& after = {})
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
        frame(
            [&]
            {
                if (before)
                    before();
                movie.draw();
                if (after)
                    after();
            });
    }

    // A pixel column or row of the 64 x 48 frame from a clip-space coordinate.
    static int pixelX(float clipX) { return static_cast<int>((clipX + 1.0f) * 0.5f * kWidth); }
    static int pixelY(float clipY) { return static_cast<int>((1.0f - clipY) * 0.5f * kHeight); }
};
