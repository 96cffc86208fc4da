#pragma once

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcRandom.h"
#include "models/GsParticle.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroup.h"
#include "models/GsParticleGroupList.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcFreeformState.h"
#include "scene/GsCamera.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/models/BonedModelTestSupport.h"
#include "tools/ParticleScriptWriter.h"

#include <functional>
#include <string>
#include <vector>

// Particle scripts written by the script writer and loaded through the group manager, with
// one loading pass for the bitmaps and models their elements name; a headless 64 x 48 frame
// seen through a perspective camera at (0, 0, -300) looking along +z; the clocks virtual and
// the random numbers seeded.
class ParticleElementTest : public BonedModelTest
{
protected:
    ParticleElementTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        randomSeed(20261215);
        camera.setPerspective(60.0f, 64.0f / 48.0f, 1.0f, 5000.0f);
        BcMatrix4 placement;
        placement.setEulerTranslation({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -300.0f});
        camera.setTransform(placement);
        BcDisplaySystem::instance()->setCamera(&camera);
    }
    ~ParticleElementTest() override
    {
        BcDisplaySystem::instance()->setCamera(nullptr);
        groups = GsParticleGroupList();
        GsParticleGroupManager::destroyInstance();
        BcGraphFactory::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // Writes the blocks as a script, loads it (it must read in full) and runs the loading
    // pass.
    GsParticleGroup& loadScript(const std::vector<tools::ParticleBlockText>& blocks)
    {
        const std::string name = "particles" + std::to_string(++m_scripts) + ".ps";
        write(name, tools::writeParticleScript(blocks));
        const uint32_t before = groups.count();
        EXPECT_EQ(GsParticleGroupManager::instance()->load(name.c_str(), groups), 1);
        EXPECT_EQ(groups.count(), before + 1);
        BcResourceManager::instance()->loadRequested();
        return *groups.group(groups.count() - 1);
    }

    // One frame of `seconds` on the virtual clocks.
    static void step(double seconds)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            seconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }

    // A particle of `definition` started on `emitter` and chained after `older` (if any).
    static GsParticle* startParticle(GsParticleDef& definition, GsParticleEmitterInstance& emitter,
                                     const BcVector3& position, const BcVector3& velocity,
                                     GsParticle* older = nullptr)
    {
        GsParticle* particle = definition.createParticle();
        particle->start(&emitter, position, {0.0f, 0.0f, 0.0f}, velocity, 0.0f, 0.0f);
        emitter.appendLive(particle);
        if (older)
        {
            older->setNewerNeighbour(particle);
            particle->setOlderNeighbour(older);
        }
        return particle;
    }

    // The vertices `draw` adds to the freeform batch in a frame through the camera.
    std::vector<RcVertex> captured(const std::function<void()>& draw)
    {
        std::vector<RcVertex> out;
        frame(
            [&]
            {
                camera.apply();
                RcFreeformState& state = *RcFreeformBatcher::instance()->state();
                const uint32_t first = state.vertexCount;
                draw();
                out.assign(state.vertices + first, state.vertices + state.vertexCount);
            });
        return out;
    }

    GsCamera camera;
    GsParticleGroupList groups;

private:
    int m_scripts = 0;
};
