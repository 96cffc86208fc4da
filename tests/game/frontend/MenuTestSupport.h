#pragma once

#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "base/BcState.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MusicPlayer.h"
#include "platform/OsActionMap.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sound/SndChannel.h"
#include "sound/SndSample.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tools/AudioScriptWriter.h"
#include "tools/FlashWriter.h"
#include "tools/FontWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/StrWriter.h"
#include "tools/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Opaque white, the colour the menus' texts are drawn in.
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A menu of an id the test does not look at: runs until the test is done with it.
class StandInMenu : public BcState
{
public:
    explicit StandInMenu(int32_t id = 0) : menuId(id) {}
    int32_t menuId;

protected:
    int32_t run() override { return 0; }
};

// Keys of the six menu actions, as held keys of a frame.
enum MenuKey : uint32_t
{
    kKeyDown = 1,
    kKeyUp = 2,
    kKeyLeft = 4,
    kKeyRight = 8,
    kKeySelect = 16,
    kKeyCancel = 32,
};

// The top state with its shared load run by hand, so that no front end starts.
class LoadedTopState : public ZezovTopState
{
public:
    void load() { onFirstUpdate(); }
};

// Menus on the headless device with everything the top state loads written by the tools'
// writers: every flash menu and the box and map movies (an opening, the options' sections,
// a closing), the menu and box fonts (every printable character a solid block 8 x 12,
// advancing 10), the "Menu" and "Players" tables in every language (each item says its
// language and number), the menu sounds in "Other.audio" and the six flags. The clock is
// virtual; frames step it by 100 ms.
class MenuTest : public ScreenTest
{
protected:
    static constexpr uint32_t kRate = 8000;
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 12;
    static constexpr uint32_t kFrameMs = 100;
    // The language-file endings, by language 1-6.
    static constexpr const char* kTableSuffixes[7] = {"",         "_eng.str", "_fre.str", "_itl.str",
                                                      "_ger.str", "_spa.str", "_dut.str"};

    struct KeyBinding
    {
        const char* action;
        const char* key;
        int32_t code;
        uint32_t mask;
    };
    static constexpr KeyBinding kKeys[] = {
        {"menudown", "down", 40, kKeyDown},       {"menuup", "up", 38, kKeyUp},
        {"menuleft", "left", 37, kKeyLeft},       {"menuright", "right", 39, kKeyRight},
        {"menuselect", "return", 13, kKeySelect}, {"menucancel", "escape", 27, kKeyCancel},
    };

    MenuTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        resetServices();
        application.initDevices();
        OsCore::instance()->setApplication(&application);
        OsInputManager::instance()->setListener(OsActionMap::instance());
        OsActionMap* actions = OsActionMap::instance();
        for (const KeyBinding& key : kKeys)
            actions->bindKey(actions->intern(key.action), key.key, OsActionMap::kPlain, 1.0f);
        openSound();
        writeContent();
        StringTableManager::instance()->setLanguage(1);
    }
    ~MenuTest() override
    {
        BcState::destroy(root);
        root = nullptr;
        top.reset();
        resetServices();
        SndDevice::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void resetServices()
    {
        if (OsCore::hasInstance())
        {
            OsInputManager::instance()->setListener(nullptr);
            OsCore::instance()->setApplication(nullptr);
            OsCore::destroyInstance();
        }
        MusicPlayer::destroyInstance();
        SndSFXManager::destroyInstance();
        StringTableManager::destroyInstance();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
    }

    void openSound()
    {
        SndDevice::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(kRate),
                                           &audio);
        SndDevice::instance()->openOn(audio);
    }

    // The item texts of a table: "<prefix><item>" for items 0 to count - 1.
    static std::string table(const std::string& prefix, int count)
    {
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i)
            items.push_back(prefix + std::to_string(i));
        return tools::writeStr(tools::strTableOf(items));
    }

    void writeMovie(const std::string& name, const tools::FlashMovieText& movie)
    {
        const std::string cache = tools::writeFlashCache(movie);
        ASSERT_FALSE(cache.empty()) << tools::flashMovieProblem(movie);
        write(tools::flashCachePath(name), cache);
        write(tools::flashDefaultShaderPath(name), tools::writeFlashShader(movie));
    }

    // A movie with a frame every 100 ms up to `end` (its End), the labels given, each label
    // section 100 ms long: "<label>" at its time, "<label>_loop" 100 ms later.
    static tools::FlashMovieText labelledMovie(const std::vector<std::string>& sections,
                                               const std::vector<tools::FlashLabelText>& extra)
    {
        tools::FlashMovieText movie;
        movie.textures = {{"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}}};
        uint32_t time = 100;
        for (const std::string& section : sections)
        {
            movie.labels.push_back({section, time});
            movie.labels.push_back({section + "_loop", time + 100});
            time += 200;
        }
        for (const tools::FlashLabelText& label : extra)
        {
            movie.labels.push_back(label);
            time = std::max(time, label.timeMs + 100);
        }
        movie.labels.push_back({"close", time});
        const uint32_t end = time + 200;
        for (uint32_t t = 0; t <= end; t += 100)
            movie.frames.push_back(
                {t, {tools::flashSetTexture(1), tools::flashRectangle(0.9f, -0.9f, 1.0f, -1.0f)}});
        movie.frames.back().commands.push_back(tools::flashEnd());
        return movie;
    }

    void writeContent()
    {
        // Menus: every pair any menu takes, so each gets the options the top state builds.
        std::vector<std::string> sections;
        for (int n = 1; n <= 6; ++n)
        {
            sections.push_back("option" + std::to_string(n));
            sections.push_back("option_" + std::to_string(n));
        }
        sections.push_back("menu");
        for (int i = 0; i < ZezovTopState::kFlashMenuCount; ++i)
            writeMovie(ZezovTopState::menuName(i), labelledMovie(sections, {}));
        writeMovie("menu_MEM_CARD", labelledMovie({"box", "option_yes", "option_no"}, {}));
        writeMovie("language_map",
                   labelledMovie({"english", "French", "Italian", "German", "Spanish", "Dutch"},
                                 {{"map_out", 1400}}));
        writeMovie("MenuLogoLeft", labelledMovie({}, {{"base_stop", 300}}));

        std::vector<tools::FontSheetGlyph> glyphs;
        for (int code = 33; code < 127; ++code)
            glyphs.push_back({code, 0xFFFFFFFFu, 10, kGlyphWidth, kGlyphHeight});
        const tools::FontFiles font =
            tools::writeFontWithSheet("fonts/blocks.tga", 4, glyphs, 10, 10, kGlyphHeight);
        write("fonts/blocks.tga", font.sheet);
        write(ZezovTopState::kMenuFontPath, font.script);
        write(ZezovTopState::kBoxFontPath, font.script);

        for (int language = 1; language <= 6; ++language)
        {
            const std::string tag = "L" + std::to_string(language) + "-";
            write(std::string("Strings/Menu") + kTableSuffixes[language], table(tag, 200));
            write(std::string("Strings/Players") + kTableSuffixes[language], table(tag, 71));
        }

        std::vector<tools::AudioSoundText> sounds;
        for (const char* name : {"menu_toggle", "menu_select", "menu_cancel"})
        {
            tools::AudioLayerText layer;
            layer.sample = std::string("Menu/") + name + ".wav";
            layer.mixGroup = "sfx";
            tools::WavFile wav;
            wav.samplesPerSecond = kRate;
            wav.data = tools::pcm16(std::vector<int16_t>(4000, 1000));
            write(layer.sample, tools::writeWav(wav));
            sounds.push_back({name, "", {layer}, {}});
        }
        write(std::string("Scripts/AudioScripts/") + ZezovTopState::kAudioBank,
              tools::writeAudioScript(sounds));

        const char* flagFiles[] = {"eng", "fre", "itl", "ger", "spa", "dut"};
        for (const char* flag : flagFiles)
            write(std::string("Shaders/Flags/flags_") + flag + ".shader",
                  tools::writeShaderScript(
                      {{flag, {"sort 20"}, {{{"map textures/white.tga"}, false}}}}));
    }

    // Makes and loads the top state.
    void loadTop()
    {
        top = std::make_unique<LoadedTopState>();
        top->load();
    }

    // The movies a frame draws when no level draws them: every flash menu and panel of the
    // top state.
    void drawMovies()
    {
        for (const auto& menu : top->flashMenus)
            if (menu)
                menu->draw();
        for (const auto& panel : top->panels)
            if (panel)
                panel->draw();
    }

    // Holds the keys for this frame (and releases the others), through the keyboard and
    // the input manager's update.
    void hold(uint32_t keys)
    {
        for (const KeyBinding& key : kKeys)
            application.keyboard().onKey(key.code, (keys & key.mask) ? 1 : 0);
        OsInputManager::instance()->update();
    }

    // One frame: the clock moves on, the keys are held, the root updates, then the movies
    // and the root draw. Returns what the root's update returned; `quads` holds what the
    // root's drawing put into the batcher.
    int32_t tick(uint32_t keys = 0)
    {
        sys::HighResolutionClock::advanceVirtual(
            static_cast<int64_t>(sys::HighResolutionClock::frequency() * kFrameMs / 1000));
        BcFrameClock::instance()->step();
        hold(keys);
        const int32_t result = root ? root->update() : 0;
        frame(
            [&]
            {
                if (drawMoviesFirst)
                    drawMovies();
                // The movies' quads go out first, so that only the root's are read back.
                RcFreeformBatcher::instance()->flush();
                const std::size_t before = capturedQuads().size();
                if (root)
                    root->renderPass();
                const std::vector<CapturedQuad> all = capturedQuads();
                quads.assign(all.begin() + static_cast<long>(before), all.end());
            });
        return result;
    }
    // Frames without keys until `done` holds (at most `limit`); whether it did.
    bool tickUntil(const std::function<bool()>& done, int limit = 40)
    {
        for (int i = 0; i < limit && !done(); ++i)
            tick();
        return done();
    }

    // Glyph quads (8 x 12) of the last frame in one colour, as their top left corners
    // rounded to whole units (the way back from clip space is not exact).
    std::vector<std::pair<float, float>> glyphsOf(uint32_t colour) const
    {
        std::vector<std::pair<float, float>> out;
        for (const CapturedQuad& q : quads)
            if (q.colour == colour && std::fabs(q.x[3] - q.x[0] - kGlyphWidth) < 0.01f &&
                std::fabs(q.y[3] - q.y[0] - kGlyphHeight) < 0.01f)
                out.emplace_back(std::round(q.x[0]), std::round(q.y[0]));
        return out;
    }

    // Channels playing the menu sound `name`.
    static int playing(const std::string& name)
    {
        SndDevice* device = SndDevice::instance();
        int count = 0;
        for (int i = 1; i < device->channelCount(); ++i)
        {
            const SndChannel& channel = device->channel(i);
            if (channel.playing && channel.sample &&
                channel.sample->fileName().equalsNoCase(("Menu/" + name + ".wav").c_str()))
                ++count;
        }
        return count;
    }
    // Stops every channel, so that the next frame's sounds are counted alone.
    static void silence() { SndDevice::instance()->stopAndFreeAll(); }

    OsApplication application;
    std::unique_ptr<LoadedTopState> top;
    BcState* root = nullptr;
    // Off when the root renders a level, which draws every movie itself.
    bool drawMoviesFirst = true;
    std::vector<CapturedQuad> quads;
};
