#include "tests/world/WorldTestSupport.h"

#include "world/GsTransform.h"
#include "world/GsValueSampler.h"
#include "world/GsZoneObject.h"

#include <functional>

namespace
{

using CategoryManagerTest = WorldTest;

// A world object whose frame update runs a step the test gives it.
class Member : public GsZoneObject
{
public:
    Member(const char* name, std::vector<std::string>* log)
        : GsZoneObject(name, &own, 0, 0), log(log)
    {
    }
    void frameUpdate() override
    {
        log->push_back(nameId().c_str());
        if (onFrame)
            onFrame();
    }
    void updateZone(int32_t onlyIfMoved) override
    {
        log->push_back(std::string("zone ") + nameId().c_str());
        if (onZone)
            onZone();
        GsZoneObject::updateZone(onlyIfMoved);
    }

    GsTransform own;
    std::vector<std::string>* log;
    std::function<void()> onFrame;
    std::function<void()> onZone;
};

TEST_F(CategoryManagerTest, FrameUpdateWalkSurvivesMembersJoiningAndLeaving)
{
    makeLevel(1);
    GsWorldObjectManager* manager = GsWorldObjectManager::instance();
    std::vector<std::string> log;
    Member* a = new Member("a", &log);
    Member* b = new Member("b", &log);
    Member* c = new Member("c", &log);
    Member* d = new Member("d", &log);
    for (Member* m : {a, b, c, d})
        manager->add(m);
    // a leaves itself, b removes a later member, d brings a back at the tail, where it is
    // called again in the same walk.
    a->onFrame = [&] {
        manager->remove(a);
        a->onFrame = nullptr;
    };
    b->onFrame = [&] { manager->remove(c); };
    d->onFrame = [&] {
        manager->add(a);
        d->onFrame = nullptr;
    };
    manager->updateAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "a"}));
    EXPECT_FALSE(manager->contains(c));
    EXPECT_EQ(manager->members().list(0).count(), 3);

    log.clear();
    manager->updateAll();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a"}));
    for (Member* m : {a, b, d})
        manager->remove(m);
}

TEST_F(CategoryManagerTest, RezoneWalksSurviveAMemberLeavingInsideUpdateZone)
{
    StripLevel& level = makeLevel(2);
    GsZoneTrackingManager* manager = GsZoneTrackingManager::instance();
    std::vector<std::string> log;
    Member* a = new Member("a", &log);
    Member* b = new Member("b", &log);
    Member* c = new Member("c", &log);
    b->own.position.set(150.0f, 0.0f, 0.0f);
    // b leaves tracking while its own zone is found again: the node it stands on must stay
    // valid until the walk has stepped past it.
    b->onZone = [&] { manager->remove(b); };
    manager->rezoneAll();
    EXPECT_EQ(log, (std::vector<std::string>{"zone a", "zone b", "zone c"}));
    EXPECT_FALSE(manager->contains(b));
    EXPECT_EQ(manager->members().list(0).count(), 2);
    EXPECT_EQ(b->zoneIndex(), 1);
    EXPECT_TRUE(level.zoneAt(1)->containsObject(b));
    for (Member* m : {a, b, c})
        EXPECT_EQ(m->references(), 1);

    log.clear();
    manager->updateAll();
    EXPECT_EQ(log, (std::vector<std::string>{"zone a", "zone c"}));
}

class Height : public GsValueSampler::Source
{
public:
    BcVector3 currentValue() const override { return {0.0f, y, 0.0f}; }
    float y = 3.0f;
};

TEST_F(CategoryManagerTest, SamplersReplaceTheOlderReading)
{
    GsValueSamplerManager* manager = GsValueSamplerManager::instance();
    manager->sampleAll(); // nothing to sample
    EXPECT_EQ(manager->count(), 0);
    Height height;
    {
        GsValueSampler sampler(height);
        EXPECT_EQ(manager->count(), 1);
        EXPECT_EQ(sampler.readingA, 3.0f);
        EXPECT_EQ(sampler.timeB, sampler.timeA - 1.0f);
        height.y = 4.0f;
        manager->sampleAll(); // B was older
        EXPECT_EQ(sampler.readingB, 4.0f);
        EXPECT_EQ(sampler.readingA, 3.0f);
    }
    EXPECT_EQ(manager->count(), 0);
}

} // namespace
