#pragma once

#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcRandom.h"
#include "base/BcResourceManager.h"
#include "models/GsParticle.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroup.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleGroupManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/ParticleScriptWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// An animated value with a generator and the reader's defaults otherwise.
inline tools::ParticleValueText valueText(const std::string& generator)
{
    tools::ParticleValueText value;
    value.value = generator;
    return value;
}

// Particle scripts written by the script writer into the test's working folder and loaded
// through the group manager; the clocks virtual and the random numbers seeded, so that time
// moves only when the test says and every run draws the same numbers.
class ParticleTest : public ::testing::Test
{
protected:
    ParticleTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        randomSeed(20261215);
    }
    ~ParticleTest() override
    {
        // Scripts whose elements name bitmaps leave requests into their factories unrun.
        BcResourceManager::destroyInstance();
        groups = GsParticleGroupList();
        GsParticleGroupManager::destroyInstance();
        BcGraphFactory::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // Writes the blocks as a script and loads it; the script must read in full.
    GsParticleGroup& load(const std::vector<tools::ParticleBlockText>& blocks,
                          const std::string& preamble = std::string())
    {
        const std::string name = "script" + std::to_string(++m_scripts) + ".ps";
        std::ofstream(name, std::ios::binary) << tools::writeParticleScript(blocks, preamble);
        const uint32_t before = groups.count();
        EXPECT_EQ(GsParticleGroupManager::instance()->load(name.c_str(), groups), 1);
        EXPECT_EQ(groups.count(), before + 1);
        return *groups.group(groups.count() - 1);
    }

    // One frame of `seconds` on the virtual clocks.
    static void frame(double seconds)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            seconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }

    // Starts a particle of `definition` on `emitter` at `position` with `velocity`.
    static GsParticle* startParticle(GsParticleDef& definition, GsParticleEmitterInstance& emitter,
                                     const BcVector3& position, const BcVector3& velocity,
                                     float birthTime = 0.0f)
    {
        GsParticle* particle = definition.createParticle();
        particle->start(&emitter, position, {0.0f, 0.0f, 0.0f}, velocity, birthTime, 0.0f);
        emitter.appendLive(particle);
        return particle;
    }

    GsParticleGroupList groups;

private:
    int m_scripts = 0;
};
