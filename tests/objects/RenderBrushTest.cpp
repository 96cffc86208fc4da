/*
 * Checks how a render brush is read from its binary body, how it binds its sections to shaders,
 * and how it draws. Each test builds a brush description, serialises it with body() and hands the
 * bytes to GsRenderBrush together with a level shader group loaded from a small script. The tests
 * then compare the kept sections, own shaders and instance contexts, which run in the same order.
 * That order matters: twoSections() stores "wall" before "floor", so context 0 belongs to the
 * wall. Draw tests also go through the shared shader manager and a global debug setting, which
 * have to be put back between cases.
 */
#include "base/BcMemoryStream.h"
#include "objects/GsRenderBrush.h"
#include "render/RcDrawEntry.h"
#include "render/RcLayerContext.h"
#include "scene/GsInstanceShaderList.h"
#include "tests/render/ShaderTestSupport.h"
#include "tools/GeometryWriter.h"
#include "world/GsGameSettings.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

// Render brushes read against a level shader group of "floor" (two layers) and "wall".
class RenderBrushTest : public ShaderTest
{
protected:
    RenderBrushTest()
    {
        write("textures/white.tga", solidTga(2, 2, 255, 255, 255, 255));
        // An image exists under this name but the script below defines no such shader, so looking
        // up "missing" in the level group finds nothing and the default path is taken.
        write("level/club/missing.tga", solidTga(2, 2, 255, 255, 255, 255));
        load("level/club/club.shader",
             tools::writeShaderScript({{"floor", {}, {{{"map textures/white.tga"}}, {{"map textures/white.tga"}}}},
                                       {"wall", {}, {{{"map textures/white.tga"}}}}}),
             levelShaders);
        // Drops a registry left by earlier tests; message() gets a fresh one on its first
        // instance() call.
        GsMessageRegistry::destroyInstance();
    }
    // Puts the global draw switch back, since one test changes it. The members are destroyed after
    // this body in reverse order of declaration: messages first, then their definitions, then the
    // level shaders.
    ~RenderBrushTest() override
    {
        GsGameSettings::s_brushDebugDraw = 1;
        GsMessageRegistry::destroyInstance();
    }

    // Reads the body; the stream's end position goes to *end.
    std::unique_ptr<GsRenderBrush> read(const tools::RenderBrush& brush, bool* ok,
                                        int64_t* end = nullptr, std::string* log = nullptr)
    {
        const std::string body = brush.body();
        BcMemoryStream stream(body.data(), body.size());
        auto render = std::make_unique<GsRenderBrush>(levelShaders.get());
        // The read runs inside logOf so that its messages are captured; *ok is assigned within the
        // lambda and is valid as soon as logOf returns.
        const std::string text = logOf([&] { *ok = render->read(stream, "Club\\"); });
        if (log)
            *log = text;
        if (end)
            *end = stream.tell();
        return render;
    }

    // Two one-quad sections: "floor" on vertices 0..3, "wall" on 4..7 (stored last first).
    static tools::RenderBrush twoSections()
    {
        // Two quads give eight vertices and four triangles under a single section. The lines below
        // cut that section down to the first quad; both ends of a range are inclusive, so 0..3 is
        // four vertices and 0..1 is two triangles.
        tools::RenderBrush brush = tools::RenderBrush::quads("floor", 2, 2.0f, 1.0f);
        brush.sections[0].lastVertex = 3;
        brush.sections[0].lastElement = 1;
        tools::RenderBrushSection wall{"wall", 4, 7, 2, 3};
        brush.sections.insert(brush.sections.begin(), wall);
        // Indices count from the first vertex of their section, not from the start of the list.
        // The second quad's 4..7 therefore become 0..3 once the wall section starts at vertex 4;
        // without this they would fail the section check.
        for (int t = 2; t < 4; ++t)
            for (uint16_t& index : brush.triangles[t])
                index = static_cast<uint16_t>(index - 4);
        return brush;
    }

    // Builds a "rendershader" message whose arguments are all text. The fixture keeps both the
    // definition and the message, so the returned pointer stays valid until the test ends and must
    // not be deleted.
    GsMessage* message(std::vector<const char*> arguments)
    {
        auto definition = std::make_unique<GsMessageDefinition>(
            GsMessageRegistry::instance()->messageName("rendershader"));
        for (const char* text : arguments)
        {
            BcVariant value;
            value.setText(text);
            definition->arguments.push_back(value);
        }
        messages.emplace_back(definition->createMessage(nullptr));
        definitions.push_back(std::move(definition));
        return messages.back().get();
    }

    RcResourcePointer levelShaders;
    std::vector<std::unique_ptr<GsMessageDefinition>> definitions;
    std::vector<std::unique_ptr<GsMessage>> messages;
};

TEST_F(RenderBrushTest, DamagedSectionsAreDroppedAndANameBeyondTheBytesEndsThePart)
{
    struct Case
    {
        const char* what;
        // Applied to a fresh twoSections() brush, where sections[0] is the wall and sections[1]
        // the floor, with eight vertices and four triangles in total. A last vertex of 8 or a last
        // element of 4 is thus one past the end.
        std::function<void(tools::RenderBrush&)> damage;
        // The expected result of read(). Damaged ranges and indices still read as true and only
        // cost the section; a name that overruns the data makes the whole read fail.
        bool read;
        uint32_t sections; // kept
        // A fragment the log must contain, or null when no "Render brush" message may appear.
        const char* logged;
    };
    const Case cases[] = {
        {"sound", [](tools::RenderBrush&) {}, true, 2, nullptr},
        {"vertex range past the list", [](tools::RenderBrush& b) { b.sections[0].lastVertex = 8; },
         true, 1, "lies outside"},
        {"reversed vertex range", [](tools::RenderBrush& b) { b.sections[1].firstVertex = 3; b.sections[1].lastVertex = 1; },
         true, 1, "lies outside"},
        {"triangle range past the list", [](tools::RenderBrush& b) { b.sections[1].lastElement = 4; },
         true, 1, "lies outside"},
        {"index outside its section", [](tools::RenderBrush& b) { b.triangles[3][1] = 4; }, true, 1,
         "outside the section"},
        {"both damaged", [](tools::RenderBrush& b) { b.sections[0].lastVertex = 9; b.triangles[0][0] = 7; },
         true, 0, "dropped"},
        {"name beyond the bytes left",
         [](tools::RenderBrush& b) { b.sections[1].shader = std::string(5, 'x'); b.vertices.clear(); b.triangles.clear(); },
         false, 0, "runs past the end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tools::RenderBrush brush = twoSections();
        c.damage(brush);
        std::string body = brush.body();
        if (std::string(c.what) == "name beyond the bytes left")
        {
            // The last name's length word claims more than the rest of the body.
            const std::size_t at = body.find("xxxxx") - 4;
            // Changes only the lowest byte of the little-endian length, from 5 to 64, while the
            // resize below leaves just the five name bytes after it. The wall before it was sound,
            // yet no section is kept.
            body[at] = static_cast<char>(0x40);
            body.resize(at + 4 + 5);
        }
        BcMemoryStream stream(body.data(), body.size());
        GsRenderBrush render(levelShaders.get());
        bool ok = false;
        const std::string log = logOf([&] { ok = render.read(stream, "Club\\"); });
        EXPECT_EQ(ok, c.read);
        EXPECT_EQ(render.sectionCount(), c.sections);
        EXPECT_EQ(render.model().sections().parts.size(), c.sections);
        if (c.read)
        {
            // The instance contexts follow the kept sections.
            ASSERT_NE(render.instanceShaders(), nullptr);
            EXPECT_EQ(render.instanceShaders()->count(), c.sections);
            EXPECT_EQ(render.ownShaders()->shaderCount(), c.sections);
            // A dropped section must not shift the stream: its data is still consumed, so whatever
            // follows the brush can be read from the right place.
            EXPECT_EQ(stream.tell(), static_cast<int64_t>(body.size()));
        }
        if (c.logged)
        {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        else
        {
            EXPECT_EQ(log.find("Render brush"), std::string::npos) << log;
        }
    }
}

TEST_F(RenderBrushTest, BoundsCoverTheVerticesAndAnEmptyBrushIsAtTheOrigin)
{
    bool ok = false;
    int64_t end = 0;
    tools::RenderBrush brush = twoSections();
    brush.vertices[5].position = {-3.0f, 4.0f, 0.0f}; // length 5, the farthest
    const auto render = read(brush, &ok, &end);
    ASSERT_TRUE(ok);
    // The wall section is read first although its vertices come last in the list.
    EXPECT_EQ(end, static_cast<int64_t>(brush.body().size()));
    EXPECT_EQ(render->box().minimum(), BcVector3(-3.0f, 1.0f, 0.0f));
    EXPECT_EQ(render->box().maximum(), BcVector3(4.0f, 4.0f, 2.0f));
    // The radius is that of the farthest vertex, not of the box. The box corner (4, 4, 2) has
    // length 6, while the moved vertex (-3, 4, 0) has length 5.
    EXPECT_FLOAT_EQ(render->radius(), 5.0f);

    // With no vertices there is nothing to start a minimum or maximum from, so the box has to
    // collapse to zero rather than keep any starting extremes.
    tools::RenderBrush empty;
    const auto none = read(empty, &ok, &end);
    ASSERT_TRUE(ok);
    EXPECT_EQ(none->radius(), 0.0f);
    EXPECT_EQ(none->box().minimum(), BcVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(none->box().maximum(), BcVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(end, static_cast<int64_t>(empty.body().size()));
}

TEST_F(RenderBrushTest, SectionShadersComeFromTheLevelGroupOrBecomePrelitDefaults)
{
    struct Case
    {
        const char* name;
        const char* shader; // the shader's name in the own group
        bool fromLevel;
    };
    // A section name is matched without regard to case, and a directory with either slash and a
    // file extension are ignored, so "sub/wall.tga" finds "wall".
    const Case cases[] = {
        {"floor", "floor", true},
        {"FLOOR", "floor", true},
        {"sub\\Floor", "floor", true},
        {"sub/wall.tga", "wall", true},
        {"missing", "missing", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tools::RenderBrush brush = tools::RenderBrush::quads(c.name, 1, 2.0f, 0.0f);
        bool ok = false;
        // Taken anew in each pass because a default shader is added to the level group, which the
        // cases share. It is also the index at which the new shader must appear.
        const uint32_t before = levelShaders->shaderCount();
        const auto render = read(brush, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(render->ownShaders()->shaderCount(), 1u);
        RcShader* shader = render->ownShaders()->shaderAt(0);
        EXPECT_EQ(std::string(shader->name().c_str()), c.shader);
        if (c.fromLevel)
        {
            // Compares pointers: the own group refers to the level's shader object itself and does
            // not hold a copy.
            EXPECT_EQ(levelShaders->findShader(c.shader), shader);
            EXPECT_EQ(levelShaders->shaderCount(), before);
        }
        else
        {
            // Made in the level group, its one layer marked prelit, so it draws the vertex
            // colours as they are.
            EXPECT_EQ(levelShaders->shaderCount(), before + 1);
            EXPECT_EQ(levelShaders->shaderAt(before), shader);
            ASSERT_EQ(shader->layerCount(), 1u);
            EXPECT_EQ(shader->layerAt(0)->prelit, 1);
            EXPECT_EQ(shader->layerAt(0)->rgbGenIdentity, 0);
        }
    }
    // Level shaders are not prelit: their layers use the identity colour.
    EXPECT_EQ(levelShaders->findShader("floor")->layerAt(0)->rgbGenIdentity, 1);
}

TEST_F(RenderBrushTest, EverySectionGetsOneInstanceContextWithOneSharedTimeOffset)
{
    bool ok = false;
    const auto render = read(twoSections(), &ok);
    ASSERT_TRUE(ok);
    const GsInstanceShaderList* list = render->instanceShaders();
    ASSERT_EQ(list->count(), 2u);
    // The offset has no fixed expected value, so the first context's is checked against the
    // half-open range 0 to 64 and then used as the reference for the second.
    const float offset = list->entry(0)->timeOffset;
    EXPECT_GE(offset, 0.0f);
    EXPECT_LT(offset, 64.0f);
    EXPECT_EQ(list->entry(1)->timeOffset, offset);
    // The contexts are copies: the wall's one layer, the floor's two.
    EXPECT_EQ(list->entry(0)->stateCount(), 1u);
    EXPECT_EQ(list->entry(1)->stateCount(), 2u);
}

// The last two arguments are the layer and the value; the text before them is joined into the
// shader name. Layers count from 1 in a message and from 0 in the contexts, so "floor", "2", "0"
// clears state 1 of context 1.
TEST_F(RenderBrushTest, SetLayerValueWritesTheVisibilityOfOneLayerOfOneContext)
{
    bool ok = false;
    // Sections in order: wall (context 0), floor (context 1).
    const auto render = read(twoSections(), &ok);
    ASSERT_TRUE(ok);
    struct Case
    {
        std::vector<const char*> arguments;
        int context; // -1: nothing changes
        uint32_t layer;
        int32_t value;
        const char* logged;
    };
    const Case cases[] = {
        {{"floor", "2", "0"}, 1, 1, 0, nullptr},
        {{"FLO", "or", "1", "0"}, 1, 0, 0, nullptr},  // the suffix completes the name
        {{"wall", "1.9", "0"}, 0, 0, 0, nullptr},      // the layer is truncated
        {{"nothing", "1", "0"}, 0, 0, 0, nullptr},     // an unknown name takes the first
        {{"floor", "3", "0"}, -1, 0, 0, "layer 3 outside 1..2"},
        {{"floor", "0", "0"}, -1, 0, 0, "layer 0 outside 1..2"},
        {{"floor", "1"}, -1, 0, 0, "at least 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments[0]);
        // Makes every layer visible again, so that a change from the previous case cannot pass for
        // one made by this message.
        for (uint32_t i = 0; i < 2; ++i)
            for (uint32_t s = 0; s < render->instanceShaders()->entry(i)->stateCount(); ++s)
                render->instanceShaders()->entry(i)->state(s)->visible = 1;
        GsMessage* m = message(c.arguments);
        const std::string log = logOf([&] { render->setLayerValue(*m); });
        for (uint32_t i = 0; i < 2; ++i)
            for (uint32_t s = 0; s < render->instanceShaders()->entry(i)->stateCount(); ++s)
            {
                // The index is cast to a signed type so that a context of -1 matches nothing;
                // every layer must then still be 1. For other cases exactly one state may differ.
                const bool target = static_cast<int>(i) == c.context && s == c.layer;
                EXPECT_EQ(render->instanceShaders()->entry(i)->state(s)->visible,
                          target ? c.value : 1)
                    << "context " << i << " layer " << s;
            }
        if (c.logged)
        {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        // The shared shaders keep their own states.
        EXPECT_EQ(levelShaders->findShader("floor")->defaultLayerContext().state(0)->visible, 1);
    }
}

TEST_F(RenderBrushTest, ABrushWithoutContextsSetsTheSharedShaderOfTheLevelGroup)
{
    // This brush has never read a body and so has no contexts of its own; the value goes to the
    // default context of the level's shader, which other users of that shader would see too.
    GsRenderBrush unread(levelShaders.get());
    unread.setLayerValue(*message({"floor", "2", "0"}));
    RcShader* floor = levelShaders->findShader("floor");
    EXPECT_EQ(floor->defaultLayerContext().state(1)->visible, 0);
    EXPECT_EQ(floor->defaultLayerContext().state(0)->visible, 1);
    // The shared shader was really changed, so its second layer is made visible again.
    floor->defaultLayerContext().state(1)->visible = 1;
}

TEST_F(RenderBrushTest, DrawsShareAnEntryWhileTheColourHoldsAndStopWithTheDebugSwitch)
{
    bool ok = false;
    const auto a = read(tools::RenderBrush::quads("floor", 1, 2.0f, 0.0f), &ok);
    const auto b = read(tools::RenderBrush::quads("wall", 1, 2.0f, 0.0f), &ok);
    ASSERT_TRUE(ok);
    RcShaderManager* manager = RcShaderManager::instance();
    RcShader* floor = levelShaders->findShader("floor");
    RcShader* wall = levelShaders->findShader("wall");
    struct Case
    {
        BcVector4 colourA, colourB;
        uint32_t debugBits;
        uint32_t newEntries; // after the first brush's
        std::size_t queued;
    };
    // Equal colours let the second draw reuse the first entry, while a difference in alpha alone
    // (1 against 0.5) needs a new one. Of the debug bits, the lowest decides: 0xF draws, 0xE
    // queues nothing.
    const Case cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, 1}, 1, 0, 2},
        {{1, 0, 0, 1}, {0, 1, 0, 1}, 1, 1, 2},
        {{1, 0, 0, 1}, {1, 0, 0, 0.5f}, 0xF, 1, 2},
        {{1, 0, 0, 1}, {1, 0, 0, 1}, 0xE, 0, 0},
    };
    for (const Case& c : cases)
    {
        GsGameSettings::s_brushDebugDraw = c.debugBits;
        // Empty queues and reset pools give each case its own counts and keep the first draw from
        // sharing an entry left by the previous case.
        floor->clearQueue();
        wall->clearQueue();
        manager->resetPools();
        a->colour = c.colourA;
        a->drawValue = 7;
        b->colour = c.colourB;
        b->drawValue = 9;
        BcMatrix4 world;
        world.setIdentity();
        a->draw(world);
        const uint32_t afterA = manager->drawEntryCount();
        b->draw(world);
        EXPECT_EQ(manager->drawEntryCount() - afterA, c.newEntries);
        EXPECT_EQ(floor->queue().size() + wall->queue().size(), c.queued);
        // When nothing was queued there may be no entry at all, and the count minus one would wrap
        // around.
        if (c.queued)
        {
            const RcDrawEntry& last = manager->drawEntry(manager->drawEntryCount() - 1);
            EXPECT_EQ(last.ambientColour, RcColour(c.colourB.x, c.colourB.y, c.colourB.z, c.colourB.w));
            // Also holds when the entry is shared: it was made with the first brush's 7 and now
            // carries the 9 of the later draw.
            EXPECT_EQ(last.userValue, 9);
        }
    }
    floor->clearQueue();
    wall->clearQueue();
}

} // namespace
