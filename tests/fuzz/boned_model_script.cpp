#include "base/BcLog.h"
#include "models/GsBonedMesh.h"
#include "render/RcRenderer.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BonedModelScriptWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary text as a ".bonedmodel" script: both passes read it, files it names that do not exist are logged, short lines are skipped, mip entries naming no model are dropped.

namespace
{

tools::BonedModelScript script()
{
    tools::BonedModelScript text;
    text.models = {"a.model", "b.model"};
    text.shader = "a.shader";
    text.tagBones = {{"dart", "hand_r"}};
    text.shadow = "40 soft";
    text.mipModels = {{1, 10.0f}};
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, tools::writeBonedModelScript(script()));
    enterFuzzScratchFolder(argc, argv);
    setLogSuppressed(1);
    RcRenderer::instance()->init(nullptr, 64, 48, 0, 0, 1, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("input.bonedmodel", data, size);
    const GsBonedMesh::ScriptFiles files = GsBonedMesh::readScriptFiles("input.bonedmodel");
    (void)files;
    GsBonedMesh mesh;
    mesh.load("input", GsParticleGroupList(), nullptr);
    mesh.selectMipModel(1.0f);
    mesh.tagBone("dart");
    std::remove("error.log");
    return 0;
}
