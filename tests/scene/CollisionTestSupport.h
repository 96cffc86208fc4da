#pragma once

#include "base/BcMatrix4.h"
#include "base/BcVector3.h"
#include "scene/GsVisWorld.h"
#include "tests/base/MathsTestSupport.h"
#include "tools/CollisionMeshBuilder.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Fixtures shared by the collision tests: random triangle soups and a placement maker.
namespace collisiontest
{

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The vis world with the groups "floor", "wall" and "glass".
inline void setUpGroups()
{
    GsVisWorld* world = GsVisWorld::instance();
    world->clear();
    for (const char* name : {"floor", "wall", "glass"})
        world->addEntry(world->addGroup(name), "material", {BcString(name)});
}

// `count` random triangles with sides of 1 to `size` units inside the cube of `extent`
// around the origin; every third has no group.
inline std::vector<tools::CollisionTriangle> randomTriangles(TestRandom& random, int count,
                                                             float extent, float size)
{
    static const char* const groups[] = {"floor", "wall", ""};
    std::vector<tools::CollisionTriangle> out;
    for (int i = 0; i < count; ++i)
    {
        tools::CollisionTriangle t;
        const BcVector3 base = random.vector(-extent, extent);
        t.corners[0] = base;
        t.corners[1] = base + random.vector(-size, size);
        t.corners[2] = base + random.vector(-size, size);
        t.group = groups[i % 3];
        out.push_back(t);
    }
    return out;
}

// A square floor of two triangles at height y facing up, from -half to +half in x and z.
inline std::vector<tools::CollisionTriangle> floorSquare(float half, float y,
                                                         const std::string& group = "floor")
{
    const BcVector3 a(-half, y, -half), b(half, y, -half), c(half, y, half), d(-half, y, half);
    return {{{a, d, c}, group}, {{a, c, b}, group}};
}

// A placement: rotation by the Euler angles, then the translation.
inline BcMatrix4 placement(const BcVector3& angles, const BcVector3& position)
{
    BcMatrix4 m;
    m.setEulerTranslation(angles, position);
    return m;
}

inline BcMatrix4 translation(const BcVector3& position)
{
    BcMatrix4 m = BcMatrix4::identity();
    m.setTranslation(position);
    return m;
}

} // namespace collisiontest
