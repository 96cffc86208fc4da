/*
 * Checks how world objects enter the registries and zones, are found there, and are counted and
 * destroyed. A constructor registers the object, updateZone moves it by asking the level's probe,
 * and release() or an unload ends it. The reference count is the state most zone tests follow: the
 * zone accounts for one reference and a test adds its own with addRef. Destruction shows through a
 * counter or an observer, both living in the test's frame.
 */
#include "tests/world/WorldTestSupport.h"

#include "world/GsModelObject.h"
#include "world/GsZoneObject.h"

namespace
{

// Counts its destructions.
class CountedObject : public GsZoneObject
{
public:
    // The counter is only pointed to and is written in the destructor, so it has to outlive the
    // object. The fixture unloads in its own destructor, after the test's locals are gone, which
    // is too late for a counter declared in the test.
    CountedObject(const char* name, int32_t zone, int* destroyed)
        : GsZoneObject(name, &m_own, zone, 0), destroyed(destroyed)
    {
    }
    ~CountedObject() override { ++*destroyed; }

    GsTransform m_own;
    int* destroyed;
};

class Observer : public GsDestroyObserver
{
public:
    // Keeps the address without using the object, which is being destroyed: what is in `heard`
    // serves for comparing only.
    void notifierDestroyed(GsDestroyNotifier* notifier) override { heard.push_back(notifier); }
    std::vector<GsDestroyNotifier*> heard;
};

using WorldObjectTest = WorldTest;

TEST_F(WorldObjectTest, ModelObjectIsOfEveryClassOfItsChain)
{
    makeLevel(1);
    GsModelObject* model = new GsModelObject("model");
    for (BcClassId id : {GsModelObject::staticClassId(), GsVisibleObject::staticClassId(),
                         GsZoneObject::staticClassId(), GsWorldObject::staticClassId(),
                         GsMessageTarget::staticClassId(), GsNamedObject::staticClassId(),
                         RcResource::staticClassId()})
    {
        EXPECT_TRUE(model->isKindOf(id));
        // castTo returns an untyped pointer, so equality here means that each class asked for lies
        // at the very start of the object.
        EXPECT_EQ(model->castTo(id), static_cast<void*>(model));
    }
    EXPECT_FALSE(model->isKindOf(GsZone::staticClassId()));
    // Asked through its second base, the object answers for itself.
    GsDestroyNotifier* notifier = model;
    EXPECT_TRUE(notifier->isKindOf(GsModelObject::staticClassId()));
    EXPECT_EQ(model->transform(), &model->ownTransform());
    EXPECT_EQ(model->renderSettings.size, 64.0f);
    EXPECT_EQ(model->renderSettings.box.maximum().y, 8.0f);
}

TEST_F(WorldObjectTest, TransformMatrixAndScriptedRotation)
{
    GsTransform transform;
    BcMatrix4 m;
    BcMatrix4 expected;
    transform.rotation.set(0.5f, 0.0f, 0.0f);
    transform.toMatrix(m);
    expected.setRotationX(0.5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.row(i).y, expected.row(i).y);
    // Scale along the world x axis after a quarter turn about z: local y grows twice.
    transform.rotation.set(0.0f, 0.0f, 1.5707963f);
    transform.scale.set(2.0f, 1.0f, 1.0f);
    transform.position.set(5.0f, 6.0f, 7.0f);
    transform.toMatrix(m);
    EXPECT_NEAR(m.getYAxis().length(), 2.0f, 1e-5f);
    // The turn puts local x on world y, whose scale is 1, so this axis keeps its length. Scaling
    // before the turn would swap the two results.
    EXPECT_NEAR(m.getXAxis().length(), 1.0f, 1e-5f);
    EXPECT_EQ(m.row(3).x, 5.0f);

    GsWorldObject* object = new GsWorldObject("spinner", &transform);
    object->rotationY = std::make_unique<GsScriptValue>(BcString("90"));
    // The script value is in degrees: 90 comes back as 1.5707963 on y, while x and z still come
    // from the transform.
    const BcVector3 r = object->rotationRadians();
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_NEAR(r.y, 1.5707963f, 1e-6f);
    EXPECT_NEAR(r.z, 1.5707963f, 1e-6f);
    EXPECT_EQ(object->position().x, 5.0f);
}

TEST_F(WorldObjectTest, ConstructorsRegisterWhereTheChainSays)
{
    StripLevel& level = makeLevel(2);
    GsModelObject* model = new GsModelObject("model", 1, 0);
    // Besides the name only the last argument differs: 0 enters the model with the tracking
    // manager, 1 leaves it out. Both join zone 1's visible list, in the order made.
    GsModelObject* untracked = new GsModelObject("quiet", 1, 1);
    GsZone* zone = level.zoneAt(1);
    EXPECT_EQ(model->references(), 1);
    EXPECT_TRUE(zone->containsObject(model));
    ASSERT_EQ(zone->visibleObjects().size(), 2u);
    EXPECT_EQ(zone->visibleObjects()[0], model);
    EXPECT_TRUE(GsZoneTrackingManager::instance()->contains(model));
    EXPECT_FALSE(GsZoneTrackingManager::instance()->contains(untracked));
    EXPECT_TRUE(GsMessageTargetRegistry::instance()->contains(model));
    // The lookup ignores case: the object was named in lower case.
    EXPECT_EQ(GsObjectRegistry::instance()->findObject(objectId("MODEL")), model);
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(zone));
}

TEST_F(WorldObjectTest, UnnamedObjectsAreFoundBySerialOnly)
{
    GsMessageTarget* a = new GsMessageTarget("");
    GsMessageTarget* b = new GsMessageTarget("");
    EXPECT_TRUE(a->nameId().isEmpty());
    EXPECT_NE(a->serialNumber(), b->serialNumber());
    EXPECT_EQ(GsObjectRegistry::instance()->findBySerial(b->serialNumber()), b);
    EXPECT_EQ(GsObjectRegistry::instance()->namedCount(), 0);
    // Both objects share one id, so the lookup by name reaches just the first. The serial number
    // is what tells them apart.
    EXPECT_EQ(GsMessageTargetRegistry::instance()->findName(a->nameId()), a);
}

TEST_F(WorldObjectTest, SameNamedObjectsDestroyedInEitherOrder)
{
    for (bool firstDiesFirst : {true, false})
    {
        SCOPED_TRACE(firstDiesFirst);
        // Made outside a zone, a target has a count of 0, and a single release() destroys it.
        GsMessageTarget* first = new GsMessageTarget("twin");
        GsMessageTarget* second = new GsMessageTarget("twin");
        GsObjectRegistry* registry = GsObjectRegistry::instance();
        EXPECT_EQ(registry->findObject(objectId("twin")), first);
        if (firstDiesFirst)
        {
            // The name entry belongs to the first object made. Its death clears the entry without
            // handing it on, so the second lives but no lookup by name reaches it.
            first->release();
            EXPECT_EQ(registry->findObject(objectId("twin")), nullptr);
            EXPECT_EQ(GsMessageTargetRegistry::instance()->findName(objectId("twin")), nullptr);
            second->release();
        }
        else
        {
            // The second never held the entry, so its death must leave the first one's in place.
            second->release();
            EXPECT_EQ(registry->findObject(objectId("twin")), first);
            EXPECT_EQ(GsMessageTargetRegistry::instance()->findName(objectId("twin")), first);
            first->release();
        }
        EXPECT_EQ(registry->findObject(objectId("twin")), nullptr);
        EXPECT_EQ(registry->objectCount(), 0);
    }
}

TEST_F(WorldObjectTest, FindCacheFollowsTheNameTable)
{
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    GsMessageTarget* a = new GsMessageTarget("a");
    GsMessageTarget* b = new GsMessageTarget("b");
    EXPECT_EQ(registry->findObject(objectId("a")), a);
    EXPECT_EQ(registry->findObject(objectId("b")), b);
    // A miss must not be remembered: "c" has to be found as soon as an object of that name exists.
    EXPECT_EQ(registry->findObject(objectId("c")), nullptr);
    GsMessageTarget* c = new GsMessageTarget("c");
    EXPECT_EQ(registry->findObject(objectId("c")), c);
    // The cached entry leaves the table: the cache must not answer for it.
    c->release();
    EXPECT_EQ(registry->findObject(objectId("c")), nullptr);
    // The pool is emptied: the cached lookup of "a" goes with it.
    EXPECT_EQ(registry->findObject(objectId("a")), a);
    // A name interned after that may reuse the address of a freed one: it finds nothing, and
    // the objects named before are reached by serial number only.
    registry->releaseDispatchData();
    EXPECT_EQ(registry->findObject(objectId("zz")), nullptr);
    EXPECT_EQ(registry->findObject(objectId("a")), nullptr);
    EXPECT_EQ(GsMessageTargetRegistry::instance()->findName(objectId("b")), nullptr);
    EXPECT_EQ(registry->findBySerial(a->serialNumber()), a);
    EXPECT_EQ(registry->objectCount(), 2);
    // A new object under an old name is found, and the old one's death leaves it entered.
    GsMessageTarget* again = new GsMessageTarget("a");
    a->release();
    EXPECT_EQ(registry->findObject(objectId("a")), again);
    EXPECT_EQ(b->references(), 0);
}

TEST_F(WorldObjectTest, ZoneIndicesOutsideTheListMeanZoneZero)
{
    struct Case
    {
        int zones;
        int32_t asked;
        int32_t expected;
    };
    for (const Case& c : {Case{3, 2, 2}, Case{3, -1, 0}, Case{3, 3, 0}, Case{3, 40, 0},
                          Case{3, -5, 0}, Case{0, 0, -1}, Case{0, 2, -1}})
    {
        SCOPED_TRACE(testing::Message() << c.zones << " zones, index " << c.asked);
        makeLevel(c.zones);
        int destroyed = 0;
        CountedObject* object = new CountedObject("o", c.asked, &destroyed);
        EXPECT_EQ(object->zoneIndex(), c.expected);
        if (c.expected >= 0)
        {
            EXPECT_TRUE(m_level->zoneAt(c.expected)->containsObject(object));
            EXPECT_EQ(object->references(), 1);
        }
        object->m_own.position.set(-1.0f, 0.0f, 0.0f); // over no zone
        // The probe finds nothing at a negative x, so the object stays where it is: with 3 zones
        // and index 2 asked it remains in zone 2, and with no zones it keeps -1.
        object->updateZone(1);
        EXPECT_EQ(object->zoneIndex(), c.expected);
        // The counter is new on each pass, so the object must be destroyed inside the loop.
        unload();
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(WorldObjectTest, CountsHoldThroughLeaveAndUpdateZone)
{
    StripLevel& level = makeLevel(3);
    int destroyed = 0;
    CountedObject* object = new CountedObject("walker", 0, &destroyed);
    object->addRef(); // one more holder, as a path or a script would take
    // One reference goes with the zone, the other came from addRef.
    EXPECT_EQ(object->references(), 2);

    // The strip level divides x by 100: 150 is over zone 1.
    object->m_own.position.set(150.0f, 0.0f, 0.0f);
    object->updateZone(1);
    EXPECT_EQ(object->zoneIndex(), 1);
    EXPECT_FALSE(level.zoneAt(0)->containsObject(object));
    EXPECT_TRUE(level.zoneAt(1)->containsObject(object));
    // Leaving zone 0 and entering zone 1 balance out, so a move changes no count.
    EXPECT_EQ(object->references(), 2);

    object->leaveZone();
    EXPECT_EQ(object->zoneIndex(), -1);
    EXPECT_FALSE(level.zoneAt(1)->containsObject(object));
    // The zone's reference is not dropped on leaving but kept for the next zone to take over. The
    // count stays 2, and an object with no other holder does not die between zones.
    EXPECT_EQ(object->references(), 2);
    object->leaveZone(); // in no zone: only the index
    EXPECT_EQ(object->references(), 2);

    object->m_own.position.set(250.0f, 0.0f, 0.0f);
    object->updateZone(1);
    EXPECT_EQ(object->zoneIndex(), 2);
    EXPECT_EQ(object->references(), 2);

    // No zone under it after leaving: zone 0, the kept reference spent.
    object->leaveZone();
    // With the probe off, x = 250 is over no zone either. An object still in a zone would stay
    // there, but this one has index -1 and so falls back to zone 0.
    level.probes = false;
    object->updateZone(1);
    EXPECT_EQ(object->zoneIndex(), 0);
    EXPECT_EQ(object->references(), 2);
    EXPECT_EQ(destroyed, 0);
    // The counter lives in this frame: the object goes before the test returns.
    object->release();
    // The release above took the count from 2 to 1, so the object is still alive here and the
    // unload takes the last reference.
    unload();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WorldObjectTest, ReleaseWalksDropOneReferencePerWalkAndKeepZones)
{
    makeLevel(2);
    int destroyed = 0;
    CountedObject* held = new CountedObject("held", 1, &destroyed);
    held->addRef();
    held->addRef();
    new CountedObject("plain", 0, &destroyed);
    Observer observer;
    held->addObserver(&observer);

    // `held` has 3 references, its zone's and two added, and `plain` has 1. The first walk
    // destroys `plain` and leaves `held` at 2, the second leaves it at 1, the third destroys it.
    // The result counts the 3 walks, not the 4 releases.
    EXPECT_EQ(GsObjectRegistry::instance()->releaseObjects(), 3);
    EXPECT_EQ(destroyed, 2);
    // The observer is told once, at the destruction, not at each of the three releases.
    ASSERT_EQ(observer.heard.size(), 1u);
    EXPECT_EQ(observer.heard[0], static_cast<GsDestroyNotifier*>(held));
    // Only the zones are left.
    EXPECT_EQ(GsObjectRegistry::instance()->objectCount(), 2);
    // The walks pass over zones, so there is nothing left to release. The fixture's unload lets
    // them go later through releaseZones.
    EXPECT_EQ(GsObjectRegistry::instance()->releaseObjects(), 0);
}

TEST_F(WorldObjectTest, ZoneDefersRemovalsWhileVisited)
{
    StripLevel& level = makeLevel(1);
    int destroyed = 0;
    CountedObject* object = new CountedObject("o", 0, &destroyed);
    // The removal below gives up the zone's reference. This second one keeps the object alive so
    // that it can still be examined.
    object->addRef();
    GsZone* zone = level.zoneAt(0);
    // While `visiting` is set, removeObject only notes the object as pending, so the zone's list
    // does not change under whoever is walking it.
    zone->visiting = 1;
    zone->removeObject(object);
    EXPECT_TRUE(zone->containsObject(object));
    EXPECT_EQ(zone->pendingRemovals().size(), 1u);
    zone->visiting = 0;
    zone->flushRemovals();
    EXPECT_FALSE(zone->containsObject(object));
    EXPECT_TRUE(zone->pendingRemovals().empty());
    EXPECT_EQ(object->references(), 1);
    // Out of the zone, the object is still listed: the unload destroys it, while the counter
    // it writes to (in this frame) is still there.
    unload();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
