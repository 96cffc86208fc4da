#pragma once

#include "base/BcResourceManager.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsBonedMeshRequest.h"
#include "models/GsParticleGroupManager.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/AnimConfigWriter.h"
#include "tools/BonedModelScriptWriter.h"
#include "tools/BonedModelWriter.h"
#include "tools/SphereFileWriter.h"
#include "world/GsProximitySet.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace bonedtest
{

// A vertex at (x, y, 0.5) weighted fully by one skeleton bone.
inline tools::BonedModelVertex vertex(float x, float y, uint8_t bone)
{
    tools::BonedModelVertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = 0.5f;
    v.normal[2] = -1.0f;
    v.bones[0] = bone;
    v.weights[0] = 1.0f;
    return v;
}

// A two-bone arm lying along +x from the shoulder at the origin: the upper arm (0 to 0.4)
// on the shoulder, the forearm (0.4 to 0.8) on the elbow, 0.1 thick, drawn with "skin".
inline tools::BonedModelFile arm()
{
    tools::BonedModelFile model;
    model.header = 7;
    model.bones.resize(2);
    model.bones[0].name = "Shoulder";
    model.bones[1].name = "Elbow";
    model.bones[1].position[0] = 0.4f;
    model.bones[1].parent = 0;
    tools::BonedModelSection section;
    section.shaderName = "Models\\Skin";
    const float xs[3] = {0.0f, 0.4f, 0.8f};
    for (int i = 0; i < 3; ++i)
    {
        const auto bone = static_cast<uint8_t>(i == 0 ? 0 : 1);
        section.vertices.push_back(vertex(xs[i], -0.05f, bone));
        section.vertices.push_back(vertex(xs[i], 0.05f, bone));
    }
    for (uint16_t i = 0; i < 2; ++i)
    {
        const auto at = static_cast<uint16_t>(i * 2);
        section.triangles.push_back({at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 2)});
        section.triangles.push_back(
            {static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 3), static_cast<uint16_t>(at + 2)});
    }
    model.sections.push_back(section);
    return model;
}

} // namespace bonedtest

// Boned models written into the test's folder and loaded through requests, on a headless
// 64 x 48 frame.
class BonedModelTest : public FrameTest
{
protected:
    BonedModelTest()
    {
        BcResourceManager::destroyInstance();
        BcResourceManager::instance()->pushLevel();
        GsProximitySet::destroyInstance();
        write("Models/skin.tga", solidTga(4, 4, 255, 255, 255, 255));
        write("Models/glow.tga", solidTga(4, 4, 255, 255, 0, 255));
    }
    ~BonedModelTest() override
    {
        BcResourceManager::destroyInstance();
        GsParticleGroupManager::destroyInstance();
        GsProximitySet::destroyInstance();
    }

    // The script (and anything in `files`) written, one request run: the loaded model.
    GsBonedMesh* load(const std::string& name, const tools::BonedModelScript& script)
    {
        write("Scripts/BonedModels/" + name + ".bonedmodel", tools::writeBonedModelScript(script));
        GsBonedMesh* mesh = nullptr;
        GsBonedMeshRequest::create()->set(&mesh, ("Scripts/BonedModels/" + name).c_str());
        BcResourceManager::instance()->loadRequested();
        return mesh;
    }

    // The arm with its ".shader" file ("skin" and "glow", two layers each).
    tools::BonedModelScript armScript()
    {
        write("Models/arm.model", tools::writeBonedModel(bonedtest::arm()));
        write("Models/arm.shader",
              tools::writeShaderScript({{"skin", {}, {{{"map models/skin.tga"}}, {{"map models/skin.tga"}}}},
                                        {"glow", {}, {{{"map models/glow.tga"}}, {{"map models/glow.tga"}}}}}));
        tools::BonedModelScript script;
        script.models = {"Models/arm.model"};
        script.shader = "Models/arm.shader";
        return script;
    }

    std::unique_ptr<GsBonedMeshInstance> instanceOf(GsBonedMesh* mesh)
    {
        return std::unique_ptr<GsBonedMeshInstance>(mesh->createInstance(RcResourcePointer()));
    }
};
