#pragma once

#include "base/BcResourceManager.h"
#include "models/GsAnim.h"
#include "models/GsAnimTrack.h"
#include "tests/support/TempDirectory.h"
#include "tools/AnimWriter.h"
#include "tools/SemaWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace animtest
{

// A key at `time` with a position and a rotation of `angle` radians about z.
inline tools::AnimKey key(uint32_t time, float x, float y, float z, float angle = 0.0f)
{
    tools::AnimKey k;
    k.time = time;
    k.position[0] = x;
    k.position[1] = y;
    k.position[2] = z;
    k.rotation[0] = 0.0f;
    k.rotation[1] = 0.0f;
    k.rotation[2] = std::sin(angle * 0.5f);
    k.rotation[3] = std::cos(angle * 0.5f);
    return k;
}

// `bones` tracks over 0 ... endTime: track b moves from (b, 0, 0) at 0 to (b + endTime / 100,
// 2, endTime / 50) at the end and turns from 0 to `turn` radians about z.
inline tools::AnimFile movingAnim(int bones, uint32_t endTime, float turn = 0.0f)
{
    tools::AnimFile anim;
    anim.endTime = endTime;
    const float e = static_cast<float>(endTime);
    for (int b = 0; b < bones; ++b)
    {
        const float x = static_cast<float>(b);
        anim.tracks.push_back({key(0, x, 0.0f, 0.0f), key(endTime, x + e / 100.0f, 2.0f, e / 50.0f, turn)});
    }
    return anim;
}

// A track of code-built keys (any times, any count) for anims outside what files hold.
inline GsAnimTrack track(const std::vector<GsAnimKey>& keys)
{
    GsAnimTrack t;
    t.keys() = keys;
    return t;
}

inline GsAnimKey memoryKey(uint32_t time, float x, float y = 0.0f, float z = 0.0f)
{
    return GsAnimKey{time, BcVector3(x, y, z), {0, 0, 0, 32767}};
}

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder as the working directory (so "error.log" lands there) with a resource
// level of its own.
class AnimFolder : public testing::Test
{
protected:
    AnimFolder() : m_inside(m_dir.path()) { BcResourceManager::instance()->pushLevel(); }
    ~AnimFolder() override { BcResourceManager::instance()->popLevel(); }

    std::string writeAnim(const std::string& name, const tools::AnimFile& anim)
    {
        const std::string bytes = tools::writeAnim(anim);
        EXPECT_FALSE(bytes.empty()) << tools::animFileProblem(anim);
        return m_dir.write(name, bytes);
    }
    std::string writeSema(const std::string& name, const tools::SemaFile& sema)
    {
        const std::string text = tools::writeSema(sema);
        EXPECT_FALSE(text.empty()) << tools::semaFileProblem(sema);
        return m_dir.write(name, text);
    }
    std::string errorLog() const { return readText(m_dir.path() + "/error.log"); }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};

} // namespace animtest
