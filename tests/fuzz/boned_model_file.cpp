#include "base/BcLog.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "render/RcRenderer.h"
#include "render/RcShaderGroup.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BonedModelWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// Arbitrary bytes as a boned model file: counts past the end, parents outside the bones,
// palettes naming missing bones, blend slots past the palette and triangle indices past
// their cluster must refuse the file, never read out of bounds or build a broken model. An
// accepted model gets an instance whose bounds are measured.

namespace
{

tools::BonedModelFile seedModel()
{
    tools::BonedModelFile model;
    model.bones.resize(14);
    for (size_t b = 0; b < model.bones.size(); ++b)
    {
        model.bones[b].name = "bone" + std::to_string(b);
        model.bones[b].parent = static_cast<int32_t>(b) - 1;
        model.bones[b].position[1] = 0.1f;
    }
    tools::BonedModelSection section;
    section.shaderName = "skin";
    for (int v = 0; v < 30; ++v)
    {
        tools::BonedModelVertex vertex;
        vertex.position[0] = static_cast<float>(v % 2);
        vertex.position[1] = static_cast<float>(v / 2) * 0.1f;
        vertex.bones[0] = static_cast<uint8_t>(v / 2 % 14);
        vertex.weights[0] = 1.0f;
        section.vertices.push_back(vertex);
    }
    for (uint16_t v = 0; v + 2 < 30; v += 2)
        section.triangles.push_back({v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2)});
    model.sections.push_back(section);
    return model;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, tools::writeBonedModel(seedModel()));
    enterFuzzScratchFolder(argc, argv);
    setLogSuppressed(1);
    RcRenderer::instance()->init(nullptr, 64, 48, 0, 0, 1, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("input.model", data, size);
    GsBonedMesh mesh;
    if (mesh.readModelFile("input.model"))
    {
        std::unique_ptr<GsBonedMeshInstance> instance(mesh.createInstance(RcResourcePointer()));
        instance->skeleton().update();
        instance->setTransform(BcMatrix4::identity());
    }
    std::remove("error.log");
    return 0;
}
