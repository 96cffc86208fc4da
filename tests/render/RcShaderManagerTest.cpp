/*
 * Exercises the shader manager: the pools of draw entries and views, the sorted shader list, the
 * lookup of script groups by name, and the reference counts between them. A queued draw refers to
 * its entry by index and an entry to its view by index, so a pool record can be handed out again
 * only until a draw has been queued on it. Groups hold references to their shaders, and a shader
 * leaves the manager's list when it is deleted, which is why many tests end by counting that list.
 */
#include "render/RcDrawCallback.h"
#include "render/RcTexture.h"
#include "tests/render/ShaderTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{

class ShaderManagerTest : public ShaderTest
{
protected:
    // Initialised after the ShaderTest base is constructed and before the test body writes its
    // scripts.
    RcShaderManager* manager = RcShaderManager::instance();
};

TEST_F(ShaderManagerTest, PoolsHandOutOneRecordUntilADrawIsQueued)
{
    // One entry and one view are there from the start, already linked.
    EXPECT_EQ(manager->drawEntryCount(), 1u);
    EXPECT_EQ(manager->viewCount(), 1u);
    EXPECT_EQ(manager->drawEntry(0).viewIndex, 0);

    RcDrawEntry* first = manager->newDrawEntry();
    first->fogStart = 1.0f;
    first->transform.row(3).x = 5.0f;
    // No draw was queued, so this is the same record with its fog and ambient values reset. The
    // transform keeps its 5, so a caller has to write it or inherit the old one.
    RcDrawEntry* again = manager->newDrawEntry();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->fogStart, 300.0f); // reset to the defaults
    EXPECT_EQ(again->fogEnd, 15000.0f);
    EXPECT_EQ(again->fogColour, 0x00FFFFFFu);
    EXPECT_EQ(again->fogEnabled, 1);
    EXPECT_EQ(again->ambientColour, RcColour(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(again->transform.row(3).x, 5.0f); // the transform is the caller's
    EXPECT_EQ(manager->newView(), manager->newView());
    EXPECT_EQ(manager->viewCount(), 1u);

    RcShader shader("queued");
    // Marks entry 0 as used, which is what makes the next newDrawEntry() move on to index 1.
    shader.queueDraw(nullptr, nullptr);
    EXPECT_EQ(shader.queue().back().entryIndex, 0u);
    manager->newDrawEntry();
    EXPECT_EQ(manager->drawEntryCount(), 2u);
    EXPECT_EQ(RcShaderManager::currentEntryIndex, 1u);
    // A view after a queued draw re-points the current entry at it.
    RcView* view = manager->newView();
    EXPECT_EQ(manager->viewCount(), 2u);
    EXPECT_EQ(view, manager->currentView());
    EXPECT_EQ(manager->drawEntry(1).viewIndex, 1);

    // Besides the counts, the link from entry 0 to view 0 has to be restored, as the current entry
    // pointed at view 1.
    manager->resetPools();
    EXPECT_EQ(manager->drawEntryCount(), 1u);
    EXPECT_EQ(manager->viewCount(), 1u);
    EXPECT_EQ(manager->drawEntry(0).viewIndex, 0);
}

TEST_F(ShaderManagerTest, EntryIndicesGoPastSixteenBits)
{
    RcShader shader("many");
    for (uint32_t i = 0; i < 70000; ++i)
    {
        manager->newDrawEntry();
        shader.queueDraw(nullptr, nullptr);
    }
    // Sixteen bits end at 65535; a narrower index would have wrapped to 69999 - 65536 = 4463.
    EXPECT_EQ(shader.queue().back().entryIndex, 69999u);
    EXPECT_EQ(RcShaderManager::currentEntryIndex, 69999u);
    // The draw queued in each round makes the next newView() open another view. View 0 already
    // belongs to the draws above, so 70000 rounds end at index 70000.
    for (uint32_t i = 0; i < 70000; ++i)
    {
        manager->newView();
        shader.queueDraw(nullptr, nullptr);
    }
    EXPECT_EQ(manager->drawEntry(manager->drawEntryCount() - 1).viewIndex, 70000);
}

TEST_F(ShaderManagerTest, IdentityTestIsCachedPerEntry)
{
    RcDrawEntry* entry = manager->newDrawEntry();
    EXPECT_EQ(manager->latestEntryIsIdentity(), 1);
    // NaN compares unequal to everything, while a tolerance test of the form |x - 1| > e would be
    // false for it and report identity.
    entry->transform.row(0).x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(manager->latestEntryIsIdentity(), 1); // the answer is kept for this entry
    // With no draw queued this hands back the same record, NaN included, but drops the cached
    // answer. A transform therefore has to be complete before the first identity query on its
    // entry.
    manager->newDrawEntry();
    EXPECT_EQ(manager->latestEntryIsIdentity(), 0); // NaN differs from 1
}

TEST_F(ShaderManagerTest, ShadersStayInSortOrderAndLeaveTheListWhenDeleted)
{
    RcShader* a = new RcShader("a");
    RcShader* b = new RcShader("b");
    RcShader* c = new RcShader("c");
    RcShader* d = new RcShader("d");
    a->setSortOrder(20);
    b->setSortOrder(10);
    c->setSortOrder(20);
    d->setSortOrder(-1); // compared unsigned: last
    for (RcShader* shader : {a, b, c, d})
        manager->insertSorted(shader);
    std::string order;
    for (RcShader* shader : manager->shaders())
        order += shader->name().c_str();
    EXPECT_EQ(order, "bcad"); // c, inserted later, stands in front of a
    // The manager's list holds no reference of its own. This one is the only one, so releasing it
    // deletes the shader, takes it off the list and returns 1.
    a->addRef();
    EXPECT_EQ(a->release(), 1);
    EXPECT_EQ(manager->shaders().count(), 3);
    for (RcShader* shader : {b, c, d})
        delete shader;
    EXPECT_EQ(manager->shaders().count(), 0);
}

TEST_F(ShaderManagerTest, NamesAreNormalisedAndGroupsShared)
{
    write("shaders/players/pro.shader", "pro\n{\n}\n");
    RcResourcePointer first;
    RcResourcePointer second;
    // Backslashes become slashes and capitals become small letters before the lookup, so both
    // spellings meet in one group. Its count of 2 is the two pointers here; the manager adds none.
    manager->find("Shaders\\Players\\PRO.shader", first);
    manager->find("shaders/players/pro.shader", second);
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name(), "shaders/players/pro.shader");
    EXPECT_EQ(first->referenceCount(), 2);
    EXPECT_EQ(manager->findGroup("shaders/players/pro.shader"), first.get());

    // A group with an empty name is never found again.
    RcResourcePointer emptyOne;
    RcResourcePointer emptyTwo;
    logOf([&] {
        manager->find("", emptyOne);
        manager->find("", emptyTwo);
    });
    EXPECT_NE(emptyOne, emptyTwo);
}

TEST_F(ShaderManagerTest, MissingScriptsGiveADefaultShaderForTheImage)
{
    write("art/wall.tga", solidTga(4, 4, 1, 2, 3, 255));
    write("art/floor.bmp", "BM"); // any content: only its presence counts
    struct Case
    {
        // None of these scripts exists. The default shader is named after the script and maps the
        // picture of that name beside it; "ceiling" has neither a .tga nor a .bmp and gets the
        // .tm2 name.
        const char* script;
        const char* shaderName;
        const char* image;
    } cases[] = {
        {"Art/Wall.shader", "wall", "art\\wall.tga"},
        {"art/floor.shader", "floor", "art\\floor.bmp"},
        {"art/ceiling.shader", "ceiling", "art\\ceiling.tm2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        RcResourcePointer group;
        const std::string log = logOf([&] { manager->find(c.script, group); });
        EXPECT_NE(log.find("Create default shader"), std::string::npos);
        ASSERT_EQ(group->shaderCount(), 1u);
        RcShader* shader = group->shaderAt(0);
        EXPECT_EQ(shader->name(), c.shaderName);
        ASSERT_EQ(shader->layerCount(), 1u);
        EXPECT_EQ(shader->layerAt(0)->depthWrite, RcShaderLayer::kDepthWriteOn);
        ASSERT_EQ(shader->layerAt(0)->mapCount(), 1u);
        EXPECT_EQ(shader->layerAt(0)->mapAt(0)->name, c.image);
        // Only the picture that exists becomes a texture of its size.
        EXPECT_EQ(shader->layerAt(0)->mapAt(0)->texture->memorySize(),
                  std::string(c.shaderName) == "wall" ? 64u : 0u);
    }
}

TEST_F(ShaderManagerTest, AGroupTakesItsShadersAndTexturesWithIt)
{
    write("t/a.tga", solidTga(2, 2, 1, 2, 3, 255));
    write("s/g.shader", tools::writeShaderScript({{"x", {}, {{{"map t/a.tga"}}}}, {"y", {}, {}}}));
    RcResourcePointer group;
    manager->find("s/g.shader", group);
    ASSERT_EQ(group->shaderCount(), 2u);
    RcShader* kept = group->shaderAt(1);
    // A reference besides the group's, so that "y" outlives the group.
    kept->addRef();
    EXPECT_EQ(manager->shaders().count(), 2);
    EXPECT_EQ(RcTextureManager::instance()->count(), 1u);

    // Drops the only pointer to the group, which deletes it. "x" goes along and takes its texture
    // with it.
    group.assign(nullptr);
    EXPECT_EQ(manager->findGroup("s/g.shader"), nullptr);
    EXPECT_EQ(manager->shaders().count(), 1); // only the shader still held
    EXPECT_EQ(RcTextureManager::instance()->count(), 0u);
    EXPECT_EQ(kept->release(), 1);
    EXPECT_EQ(manager->shaders().count(), 0);
}

TEST_F(ShaderManagerTest, RemovingAnEntryReleasesItsReference)
{
    write("s/two.shader", "p\n{\n}\nq\n{\n}\n");
    RcResourcePointer group;
    manager->find("s/two.shader", group);
    // Index 0 goes and "q" moves down into its place; index 5 is past the end and changes nothing.
    group->removeEntry(0);
    group->removeEntry(5);
    ASSERT_EQ(group->shaderCount(), 1u);
    EXPECT_EQ(group->shaderAt(0)->name(), "q");
    EXPECT_EQ(manager->shaders().count(), 1);
}

TEST_F(ShaderManagerTest, ReplacingAnEntryHoldsTheNewShaderAndReleasesTheOld)
{
    write("s/two.shader", "p\n{\n}\nq\n{\n}\n");
    write("s/other.shader", "r\n{\n}\n");
    RcResourcePointer group;
    RcResourcePointer other;
    manager->find("s/two.shader", group);
    manager->find("s/other.shader", other);
    RcShader* r = other->shaderAt(0);
    ASSERT_TRUE(group->replaceEntry(0, r));
    EXPECT_EQ(group->shaderAt(0), r);
    EXPECT_EQ(group->shaderAt(1)->name(), "q");
    // "p" had only the group's reference.
    EXPECT_EQ(manager->shaders().count(), 2);
    // Out of range or null: nothing changes.
    EXPECT_FALSE(group->replaceEntry(2, r));
    EXPECT_FALSE(group->replaceEntry(1, nullptr));
    ASSERT_EQ(group->shaderCount(), 2u);
    // The same shader again keeps it alive; r outlives its own group while this one holds it.
    ASSERT_TRUE(group->replaceEntry(0, r));
    // From here only the group's own reference keeps "r" alive, so a replacement that had not
    // counted it would leave a dangling entry.
    other.assign(nullptr);
    EXPECT_EQ(group->shaderAt(0)->name(), "r");
    EXPECT_EQ(manager->shaders().count(), 2);
}

TEST_F(ShaderManagerTest, UpdateStoresTheTimesAndLogContentsListsGroups)
{
    write("s/clock.shader", "game\n{\n}\nreal\n{\npause false\n}\n");
    RcResourcePointer group;
    manager->find("s/clock.shader", group);
    // "game" follows the time passed in, while "pause false" makes "real" follow the manager's
    // real time.
    manager->update(12.5f);
    EXPECT_EQ(manager->gameTime(), 12.5f);
    EXPECT_EQ(manager->time(), 12.5f);
    EXPECT_EQ(group->findShader("game")->time(), 12.5f);
    EXPECT_EQ(group->findShader("real")->time(), manager->realTime());
    const std::string log = logOf([&] { manager->logContents(); });
    EXPECT_NE(log.find("[SHADERS]\n"), std::string::npos);
    // Equal sort orders: the later shader stands first.
    EXPECT_LT(log.find("   0: real\n"), log.find("   1: game\n"));
    // If this line were missing, find() would return npos, the largest value, and the comparison
    // above would still pass.
    EXPECT_NE(log.find("   1: game\n"), std::string::npos);
    EXPECT_NE(log.find("[SHADER GROUPS]\n"), std::string::npos);
    EXPECT_NE(log.find("   0: s/clock.shader\n"), std::string::npos);
}

TEST_F(ShaderManagerTest, ColoursPackWithHalvesToEven)
{
    EXPECT_EQ(RcColour(1.0f, 0.0f, 0.5f, 1.0f).toArgb(), 0xFFFF0080u);
    EXPECT_EQ(RcColour(2.0f, -1.0f, 0.0f, 0.0f).toArgb(), 0x00FF0000u);
}

TEST_F(ShaderManagerTest, ReferenceCounting)
{
    RcShader* shader = new RcShader("counted");
    // The count starts at 0, so two references less one leave 1; release() returns 0 while the
    // shader lives on.
    shader->addRef();
    shader->addRef();
    EXPECT_EQ(shader->release(), 0);
    EXPECT_EQ(shader->references(), 1);
    BcRefPointer<RcShader> holder(shader);
    // Assigning the shader already held must not change the count, which stays at 1 + 1 = 2.
    holder.assign(shader);
    EXPECT_EQ(shader->references(), 2);
    EXPECT_EQ(shader->release(), 0);
    holder.assign(nullptr); // the last reference deletes it
    EXPECT_EQ(manager->shaders().count(), 0);
}

} // namespace
