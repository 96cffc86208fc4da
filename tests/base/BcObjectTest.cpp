/*
 * Exercises the class identity scheme on small hierarchies: ids, parent links, checked casts and
 * the singleton built on top of them. A class that uses the declaring macro gets its own id and
 * names its parent, and isKindOf accepts any id on the way up to the root. Chains may have
 * separate roots, so not every object with an identity counts as a BcObject.
 */
#include "base/BcObject.h"
#include "base/BcSingletonObject.h"

#include <gtest/gtest.h>

namespace
{

class ShapeA : public BcObject
{
    BC_DECLARE_CLASS(ShapeA, BcObject)
public:
    int a = 1;
};

class ShapeB : public ShapeA
{
    BC_DECLARE_CLASS(ShapeB, ShapeA)
public:
    double b = 2.0;
};

// Takes its parent's identity unchanged.
class ShapeC : public ShapeA
{
};

class Unrelated : public BcObject
{
    BC_DECLARE_CLASS(Unrelated, BcObject)
};

TEST(BcObject, ThreeLevelChain)
{
    ShapeB b;
    EXPECT_TRUE(b.isKindOf(ShapeB::staticClassId()));
    EXPECT_TRUE(b.isKindOf(ShapeA::staticClassId()));
    EXPECT_TRUE(b.isKindOf(BcObject::staticClassId()));
    EXPECT_FALSE(b.isKindOf(Unrelated::staticClassId()));
    // A root reports a null parent id, so the walk up the chain must not take its own end for a
    // match.
    EXPECT_FALSE(b.isKindOf(nullptr));
    EXPECT_TRUE(b.isExactly(ShapeB::staticClassId()));
    EXPECT_FALSE(b.isExactly(ShapeA::staticClassId()));
    EXPECT_EQ(b.castTo(ShapeA::staticClassId()), static_cast<void*>(&b));
    EXPECT_EQ(b.castTo(Unrelated::staticClassId()), nullptr);
    EXPECT_EQ(b.parentClassId(), ShapeA::staticClassId());
    EXPECT_EQ(b.sizeOf(), sizeof(ShapeB));
    EXPECT_STREQ(b.className(), "");

    BcObject root;
    EXPECT_EQ(root.parentClassId(), nullptr);
    // The root holds a virtual table pointer and nothing else; a data member added to BcObject
    // would break this.
    EXPECT_EQ(root.sizeOf(), sizeof(void*));

    BcObject* asObject = &b;
    EXPECT_EQ(bcCast<ShapeA>(asObject), &b);
    EXPECT_EQ(bcCast<Unrelated>(asObject), nullptr);
}

TEST(BcObject, IdsAreUniqueAndInheritedIdentityAnswersForTheParent)
{
    EXPECT_NE(ShapeA::staticClassId(), ShapeB::staticClassId());
    EXPECT_NE(ShapeA::staticClassId(), Unrelated::staticClassId());
    // The id belongs to the class and not to the instance.
    ShapeB one, two;
    EXPECT_EQ(one.classId(), two.classId());
    ShapeC c;
    // Without the macro ShapeC inherits ShapeA's answers, so the two cannot be told apart by id.
    EXPECT_TRUE(c.isExactly(ShapeA::staticClassId()));
    EXPECT_EQ(c.classId(), ShapeA::staticClassId());
}

class CountedService : public BcSingletonObject<CountedService>
{
    BC_DECLARE_CLASS(CountedService, BcSingletonObject<CountedService>)
public:
    CountedService() { ++constructed; }
    static inline int constructed = 0;
};

TEST(BcSingletonObject, CreatedOnceOnFirstUse)
{
    // Destroying first, then zeroing the counter, lets the test run repeatedly in one process. On
    // the first run no instance exists yet, and the call must accept that.
    CountedService::destroyInstance();
    CountedService::constructed = 0;
    EXPECT_FALSE(CountedService::hasInstance());
    CountedService* first = CountedService::instance();
    CountedService* second = CountedService::instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountedService::constructed, 1);

    using Base = BcSingletonObject<CountedService>;
    EXPECT_TRUE(first->isKindOf(Base::staticClassId()));
    EXPECT_EQ(first->parentClassId(), Base::staticClassId());
    // The singleton base starts a chain of its own, so the service is no BcObject.
    EXPECT_EQ(Base::staticParentClassId(), nullptr);
    EXPECT_FALSE(first->isKindOf(BcObject::staticClassId()));
}

} // namespace

namespace
{

class OwnRoot : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(OwnRoot)
public:
    virtual ~OwnRoot() = default;
};

class OwnLeaf : public OwnRoot
{
    BC_DECLARE_CLASS(OwnLeaf, OwnRoot)
};

// A root declared outside BcObject must end its own chain: the leaf reaches OwnRoot, whose parent
// id is null.
TEST(BcObject, RootsOfTheirOwnChains)
{
    OwnLeaf leaf;
    EXPECT_TRUE(leaf.isKindOf(OwnRoot::staticClassId()));
    EXPECT_FALSE(leaf.isKindOf(BcObject::staticClassId()));
    EXPECT_EQ(OwnRoot::staticParentClassId(), nullptr);
    EXPECT_EQ(leaf.parentClassId(), OwnRoot::staticClassId());
}

} // namespace
