/*
 * Moves marker objects by message, by attachment and by bone, and checks where they stand after
 * simulated frames. A marker takes its place from something else, such as a path point, a target
 * or a model's bone, so the tests move that thing, run updates and compare. Messages given to
 * send() are only queued and take effect in frame(), which handles them before the per-frame
 * objects. The plain objects from anchor() read their place from transforms that the fixture owns.
 */
#include "tests/world/WorldTestSupport.h"

#include "models/GsBonedMeshInstance.h"
#include "objects/BonePos.h"
#include "objects/Offset.h"
#include "objects/Path.h"
#include "objects/WorldPos.h"
#include "world/GsModelObject.h"
#include "world/GsProximitySet.h"
#include "world/GsTransform.h"

#include <memory>
#include <numbers>
#include <string>

namespace
{

// "rotate" takes degrees and the transform holds radians, so "90" is expected as about 1.5708. It
// replaces the earlier 0.5 and is not added to it.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

class PositionMarkerTest : public WorldTest
{
protected:
    PositionMarkerTest() { GsProximitySet::destroyInstance(); }
    ~PositionMarkerTest() override
    {
        unload();
        GsProximitySet::destroyInstance();
    }

    void send(GsMessageTarget* target, const char* word, std::vector<const char*> args = {})
    {
        target->postMessage(message(definition(word, std::move(args))));
    }

    // A frame of the level's update: messages and hooks, then the per-frame objects.
    static void frame()
    {
        GsMessageTargetRegistry::instance()->updateAll();
        GsWorldObjectManager::instance()->updateAll();
    }

    // A plain world object standing at `position`.
    GsWorldObject* anchor(const char* name, const BcVector3& position)
    {
        // Each transform is allocated on its own, so the pointer given to the object stays valid
        // when the vector grows.
        m_places.push_back(std::make_unique<GsTransform>());
        m_places.back()->position = position;
        return new GsWorldObject(name, m_places.back().get());
    }

    // An item of two bones, "Shoulder" at the model's origin and "Elbow" at (5, 0, 0).
    std::unique_ptr<GsBonedMeshInstance> twoBoneItem()
    {
        // No mesh is needed, since the bones are filled in by hand and the elbow's world matrix is
        // written directly instead of coming from an animation.
        auto item = std::make_unique<GsBonedMeshInstance>(nullptr);
        item->skeleton().setBoneCount(2);
        item->bone(0).setName("Shoulder");
        item->bone(1).setName("Elbow");
        item->bone(1).setParentIndex(0);
        item->bone(1).worldMatrix().setTranslation({5.0f, 0.0f, 0.0f});
        return item;
    }

    // These must outlive the objects that point at them. The destructor's body unloads the level
    // before the members are destroyed, which keeps that order.
    std::vector<std::unique_ptr<GsTransform>> m_places;
};

void expectNear(const BcVector3& actual, const BcVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(PositionMarkerTest, WorldPosIsUpdatedOnceAMotionStarts)
{
    GsWorldObject* rail = anchor("rail", {10.0f, 0.0f, 0.0f});
    WorldPos* mark = new WorldPos("mark", {1.0f, 2.0f, 3.0f}, {0.0f, 0.5f, 0.0f});
    GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
    EXPECT_FALSE(registry->contains(mark));
    expectNear(mark->transform()->position, {1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(mark->transform()->rotation.y, 0.5f);

    struct Step
    {
        const char* what;
        const char* word;
        std::vector<const char*> args;
        BcVector3 railPosition;
        BcVector3 position;
        float rotationY;
    };
    // The rows build on each other, each starting where the last one left the marker. The
    // arguments "0" and "4" are the x and y offsets, so the rail at (20, 0, 0) puts the marker at
    // (20, 4, 0), and at (-3, 1, 0) it puts it at (-3, 5, 0).
    const Step steps[] = {
        {"a plain message leaves it where it is", "switch", {"1"}, {10, 0, 0}, {1, 2, 3}, 0.5f},
        {"onto a live point with an offset", "snaptorepeat", {"rail", "0", "4"}, {10, 0, 0},
         {10, 4, 0}, 0.5f},
        {"following the point later on", nullptr, {}, {20, 0, 0}, {20, 4, 0}, 0.5f},
        {"a scripted turn", "rotate", {"y", "90"}, {20, 0, 0}, {20, 4, 0}, kQuarterTurn},
        {"still following", nullptr, {}, {-3, 1, 0}, {-3, 5, 0}, kQuarterTurn},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        rail->transform()->position = s.railPosition;
        if (s.word)
            send(mark, s.word, s.args);
        // A few frames: the marker stays on the walk once a motion has started.
        for (int i = 0; i < 3; ++i)
            frame();
        expectNear(mark->transform()->position, s.position);
        EXPECT_NEAR(mark->transform()->rotation.y, s.rotationY, 1e-5f);
    }
    EXPECT_TRUE(registry->contains(mark));
}

TEST_F(PositionMarkerTest, OffsetAddsItsOffsetOnce)
{
    struct Case
    {
        const char* what;
        bool withTarget;
        BcVector3 offset;
        BcVector3 placed;
    };
    const Case cases[] = {
        {"measured from its target", true, {6, 1, 0}, {6, 1, 0}},
        {"no target: no offset", false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GsWorldObject* target = c.withTarget ? anchor("board", {4.0f, 1.0f, 2.0f}) : nullptr;
        Offset* offset = new Offset("spot");
        EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(offset));
        // The offset is the given point less the target's position: (10, 2, 2) - (4, 1, 2) = (6,
        // 1, 0). The transform then holds this offset and not the point itself. With no target
        // both stay zero.
        offset->attachTo({10.0f, 2.0f, 2.0f}, target);
        expectNear(offset->offset(), c.offset);
        expectNear(offset->transform()->position, c.placed);
        // Later updates do not add it again.
        for (int i = 0; i < 3; ++i)
            offset->update();
        expectNear(offset->transform()->position, c.placed);
        unload();
    }

    // On a path of a live point it keeps the offset from the moving point.
    GsWorldObject* target = anchor("board", {4.0f, 1.0f, 2.0f});
    Offset* offset = new Offset("spot");
    offset->attachTo({10.0f, 2.0f, 2.0f}, target);
    send(offset, "snaptorepeat", {"board"});
    frame();
    // The path point and the offset add up to the attached point again: (4, 1, 2) + (6, 1, 0) =
    // (10, 2, 2).
    expectNear(offset->transform()->position, {10.0f, 2.0f, 2.0f});
    target->transform()->position = {0.0f, 0.0f, 0.0f};
    // Two updates show that the offset is added to the path's point and not to the last result,
    // which would give (12, 2, 0) the second time.
    offset->update();
    offset->update();
    expectNear(offset->transform()->position, {6.0f, 1.0f, 0.0f});
    // Off the path again it stays where the path left it.
    send(offset, "stopmove");
    frame();
    offset->update();
    expectNear(offset->transform()->position, {6.0f, 1.0f, 0.0f});
}

TEST_F(PositionMarkerTest, BonePosBindsToTheModelsFirstItemAndFollowsTheBone)
{
    // The model is named by its id and the bone by its name, so a marker can be made before the
    // model exists. "ELBOW" has to find the bone "Elbow", so case does not count.
    BonePos* hand = new BonePos("hand", objectId("arm"), "ELBOW");
    BonePos* toe = new BonePos("toe", objectId("arm"), "Toe");
    BonePos* lamp = new BonePos("shade", objectId("lamp"), "Elbow");
    // This object has the id the third marker looks for but is not a model, so that marker must
    // stay unbound.
    anchor("lamp", {7.0f, 7.0f, 7.0f});
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(hand));
    // Places that no binding would produce show whether a marker was moved at all.
    hand->transform()->position = {-1.0f, -1.0f, -1.0f};
    toe->transform()->position = {-2.0f, -2.0f, -2.0f};

    // No model object yet: nothing is bound and nothing moves.
    frame();
    EXPECT_EQ(hand->model(), nullptr);
    expectNear(hand->transform()->position, {-1.0f, -1.0f, -1.0f});

    GsModelObject* arm = new GsModelObject("arm");
    arm->transform()->position = {100.0f, 0.0f, 0.0f};
    arm->transform()->rotation = {0.0f, 0.5f, 0.0f};
    // A model with no item binds the model only.
    frame();
    // Binding goes in stages: the model is taken as soon as it exists, while the item and the bone
    // index wait for an item to be added.
    EXPECT_EQ(hand->model(), arm);
    EXPECT_EQ(hand->modelInstance(), nullptr);
    EXPECT_EQ(hand->boneIndex(), -1);

    std::unique_ptr<GsBonedMeshInstance> item = twoBoneItem();
    arm->addItem(item.get());
    BcMatrix4 placement;
    struct Step
    {
        const char* what;
        BcVector3 armPosition;
    };
    for (const Step& s : {Step{"bound once an item exists", {100.0f, 0.0f, 0.0f}},
                          Step{"following the moved model", {0.0f, 50.0f, -20.0f}}})
    {
        SCOPED_TRACE(s.what);
        arm->transform()->position = s.armPosition;
        frame();
        EXPECT_EQ(hand->modelInstance(), item.get());
        EXPECT_EQ(hand->boneIndex(), 1);
        // The bone's model-space place carried into the world by the model's placement.
        arm->transform()->toMatrix(placement);
        // With the model at x = 100 and turned 0.5 about y, the elbow's x comes to 100 + 5 * cos
        // 0.5, about 104.39. The marker takes over the model's turn as well.
        expectNear(hand->transform()->position, BcVector3(5.0f, 0.0f, 0.0f).transformed(placement));
        EXPECT_NEAR(hand->transform()->rotation.y, 0.5f, 1e-4f);
    }
    // A bone the model lacks, or an object that is no model: they stay where they are.
    EXPECT_EQ(toe->boneIndex(), -1);
    expectNear(toe->transform()->position, {-2.0f, -2.0f, -2.0f});
    EXPECT_EQ(lamp->model(), nullptr);

    // The item list emptied and the model destroyed: unbound, no stale item or model.
    arm->freeItemList();
    frame();
    EXPECT_EQ(hand->modelInstance(), nullptr);
    const BcVector3 kept = hand->transform()->position;
    // The item goes back without a frame in between, so the model is destroyed with an item in its
    // list while the marker is still bound to the model alone. The next frame must drop that model
    // and leave the position as it was.
    arm->addItem(item.get());
    delete arm;
    frame();
    EXPECT_EQ(hand->model(), nullptr);
    expectNear(hand->transform()->position, kept);
}

TEST_F(PositionMarkerTest, PathLinkMakesLivePointsOfNamedObjects)
{
    GsWorldObject* start = anchor("start", {0.0f, 0.0f, 0.0f});
    GsWorldObject* end = anchor("end", {10.0f, 0.0f, 0.0f});
    // A message target that is no world object has no position to offer, so the link has to pass
    // over it.
    new GsMessageTarget("notworld");
    Path* path = new Path("route");
    path->addRef();
    path->link("start,7,8  nobody notworld end ,start", 1);
    // Only "start" and "end" become points: "nobody" names no object, and the closing ",start"
    // adds no third point. The numbers after the first "start" do not shift it, as the lookup at 0
    // below shows.
    EXPECT_EQ(path->pointCount(), 2);
    EXPECT_EQ(path->interpolation, 1);
    // The second argument of link() became the interpolation mode; 0 brings back straight segments
    // for the lookups.
    path->interpolation = 0;
    expectNear(path->pointAt(1.0f), {10.0f, 0.0f, 0.0f});
    // Both objects are moved after linking and the path is not built again, so the new positions
    // can only come from live points.
    end->transform()->position = {0.0f, 20.0f, 0.0f};
    start->transform()->position = {0.0f, 10.0f, 0.0f};
    expectNear(path->pointAt(0.0f), {0.0f, 10.0f, 0.0f});
    expectNear(path->pointAt(1.0f), {0.0f, 20.0f, 0.0f});
}

} // namespace
