#include "base/BcResourceManager.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "scene/GsBitmap.h"
#include "tests/objects/VenueFrameTestSupport.h"
#include "tests/support/ScopedInstances.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/FlareOrder.h"
#include "tools/content/ContentVenues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The renderer draws the lens flares just before the first shader of sort order
// RcRenderer::kLensFlareSortOrder or more, tested against the depth of what was drawn before:
// what the content draws in screen space must sort from there on and what it draws in the 3-D
// scene below, each known by how it is drawn.
namespace
{

// The shader files of what the content draws in screen space by its kind of file: each movie
// ("Cache/flash_<name>.flc", its shaders in "Shaders/Flash/<name>.shader", as the movie player
// loads them) and each font's sheet (the "bitmap" of its ".font").
std::vector<std::string> movieAndFontShaders()
{
    const std::string moviePrefix = "Cache/flash_", movieSuffix = ".flc", fontSuffix = ".font";
    const auto endsWith = [](const std::string& s, const std::string& tail)
    { return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0; };
    std::vector<std::string> shaders;
    for (const std::string& file : GeneratedContent::instance().files())
        if (file.rfind(moviePrefix, 0) == 0 && endsWith(file, movieSuffix))
            shaders.push_back("Shaders/Flash/" +
                              file.substr(moviePrefix.size(),
                                          file.size() - moviePrefix.size() - movieSuffix.size()) +
                              ".shader");
        else if (endsWith(file, fontSuffix))
        {
            std::istringstream lines(
                GeneratedContent::readFile(GeneratedContent::instance().path() + "/" + file));
            for (std::string line, word, bitmap; std::getline(lines, line);)
                if (std::istringstream(line) >> word >> bitmap && word == "bitmap")
                    shaders.push_back(GsBitmap::shaderFileName(BcString(bitmap.c_str())).c_str());
        }
    return shaders;
}

TEST(ContentScreenLayer, EveryMovieAndFontSortsOverTheLensFlares)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScopedWorkingDirectory cwd(GeneratedContent::instance().path());
    RcShaderManager::destroyInstance();
    const ScopedInstances<RcShaderManager, BcResourceManager> fresh;
    const std::vector<std::string> files = movieAndFontShaders();
    // The walk found the catalogue: the movies of every screen and the four fonts.
    EXPECT_GT(files.size(), 200u);
    for (const std::string& file : files)
    {
        RcResourcePointer group;
        RcShaderManager::instance()->find(BcString(file.c_str()), group);
        ASSERT_TRUE(group && group->shaderCount() > 0) << file << " has no shader";
        for (uint32_t i = 0; i < group->shaderCount(); ++i)
            EXPECT_GE(group->shaderAt(i)->sortOrder(), RcRenderer::kLensFlareSortOrder)
                << file << ", shader " << group->shaderAt(i)->name().c_str();
    }
}

class ContentSceneUnderFlares : public VenueFrameFixture
{
protected:
    ContentSceneUnderFlares() : m_cwd(GeneratedContent::instance().path())
    {
        std::filesystem::remove("error.log");
    }
    ~ContentSceneUnderFlares() override
    {
        unloadVenue();
        std::filesystem::remove("error.log");
    }

    ScopedWorkingDirectory m_cwd;
};

// Each venue drawn frame by frame as the match's cameras see it: everything of the scene (the
// hall, its dressing and particles, the board, the flares' own pictures) is drawn before the
// flare pass, and the venue's flare is drawn in some frame. The fonts are loaded, as in a
// match, so that the pass runs at its place in every frame.
TEST_F(ContentSceneUnderFlares, EveryVenueDrawsItsSceneBeforeItsLensFlares)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    std::vector<RcResourcePointer> screenShaders;
    for (const std::string& file : movieAndFontShaders())
        if (file.find("fonts") != std::string::npos)
            RcShaderManager::instance()->find(BcString(file.c_str()), screenShaders.emplace_back());
    FlareOrder order;
    for (const char* name : content::ContentVenues::kNames)
    {
        SCOPED_TRACE(name);
        loadVenue(name);
        std::set<std::string> misplaced;
        int flareFrames = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            order.beginFrame();
            drawFrame();
            for (const std::string& line : order.misplaced())
                misplaced.insert(line);
            flareFrames += order.flaresDrawn() ? 1 : 0;
        }
        std::string lines;
        for (const std::string& line : misplaced)
            lines += "  " + line + "\n";
        EXPECT_TRUE(misplaced.empty()) << lines;
        EXPECT_GT(flareFrames, 0) << "the venue's flare is never drawn";
        level->unload();
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
