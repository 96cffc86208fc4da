/*
 * Loads boned meshes from files written by each test and checks what the loader keeps, skips or
 * refuses. A script names model files, shaders and an optional animation configuration and sphere
 * file; a request by script name, or the fixture's load(), turns it into a GsBonedMesh. Faults are
 * contained step by step: a bad configuration line ends the reading of that file, a bad model file
 * is left out with its mip entry, and even a missing script still yields an empty mesh. Meshes are
 * shared by name, so the tables of cases give every case a name of its own.
 */
#include "base/BcStringPool.h"
#include "models/GsBone.h"
#include "models/GsSemaphoreInfo.h"
#include "render/RcSkinnedModel.h"
#include "tests/models/BonedModelTestSupport.h"
#include "tools/BinaryWriter.h"

#include <string>

TEST_F(BonedModelTest, AWrittenModelLoadsThroughRequestsSharedByName)
{
    tools::BonedModelScript script = armScript();
    tools::BonedModelFile mip = bonedtest::arm();
    mip.header = 9;
    mip.sections[0].triangles.resize(2);
    // The shader file has no shader of this name, which forces the loader to make one.
    mip.sections[0].shaderName = "missing";
    write("Models/arm_mip.model", tools::writeBonedModel(mip));
    script.models.push_back("Models/arm_mip.model");
    script.animConfig = "Models/arm.cfg";
    script.sphere = "Models/arm.sph";
    write("Models/arm.cfg", tools::AnimConfigWriter()
                                .semaphore(3, {"sound", "Elbow", "clank", "clonk"})
                                .setup({"model", "on"})
                                .text());
    write("Models/arm.sph", tools::writeSphereFile({{"hand", "Elbow", 0.1f, {0.4f, 0.0f, 0.0f}}}));
    GsBonedMesh* first = load("arm", script);

    GsBonedMesh* second = nullptr;
    // The result is delivered through the address given here, so second and third must stay in
    // scope until loadRequested() has run.
    GsBonedMeshRequest::create()->set(&second, "Scripts/BonedModels/arm.bonedmodel");
    GsBonedMesh* third = nullptr;
    GsBonedMeshRequest::create()->set(&third, "Scripts/BonedModels/arm");
    BcResourceManager::instance()->loadRequested();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(third, first); // same name: shared, not loaded again
    EXPECT_NE(second, first); // another name (with the extension) is another model
    ASSERT_EQ(first->skinnedModelCount(), 2u);
    EXPECT_EQ(first->headerWord(), 9u); // of the last file read
    EXPECT_EQ(first->instanceFlags(), 1u);
    // Both model files bring the same two bones, and the skeleton still has two, not four.
    ASSERT_EQ(first->templateSkeleton().boneCount(), 2u);
    EXPECT_EQ(first->templateSkeleton().bone(1).nameString(), "Elbow");
    EXPECT_EQ(first->templateSkeleton().bone(1).parentIndex(), 0);
    BcVector3 elbow;
    first->templateSkeleton().bone(1).worldMatrix().translation(elbow);
    // Compared exactly, which works because the elbow's offset of 0.4 is added to a shoulder at
    // the origin and no rounding comes in.
    EXPECT_EQ(elbow, BcVector3(0.4f, 0.0f, 0.0f));
    // "skin" comes from the ".shader" file, "missing" is made as a default shader beside it.
    ASSERT_EQ(first->shaderGroup()->shaderCount(), 3u);
    EXPECT_EQ(first->skinnedModel(0)->sectionShader(0), first->shaderGroup()->shaderAt(0));
    // The shader file fills slots 0 and 1, so the one made for "missing" lands in slot 2.
    EXPECT_EQ(first->skinnedModel(1)->sectionShader(0), first->shaderGroup()->shaderAt(2));
    EXPECT_EQ(first->skinnedModel(0)->vertexCount(), 6u);
    ASSERT_EQ(first->semaphoreInfos().size(), 1u);
    ASSERT_EQ(first->setupInfos().size(), 1u);
    ASSERT_EQ(first->spheres().size(), 1u);
    EXPECT_EQ(first->spheres()[0].boneName, "Elbow");
    EXPECT_FLOAT_EQ(first->spheres()[0].sphere.radius(), 0.1f);
    // No "mipmodel" line: model 0 at every size.
    ASSERT_EQ(first->mipModels().size(), 1u);
    // A size of 0 and a huge one stand for both ends of the range; neither may come back without a
    // model.
    EXPECT_EQ(first->selectMipModel(0.0f), first->skinnedModel(0));
    EXPECT_EQ(first->selectMipModel(1e9f), first->skinnedModel(0));
}

TEST_F(BonedModelTest, ScriptLinesSetTagsShadowMipsAndStencilShadow)
{
    // One or more extra script lines and what the mesh must report after reading them; a value of
    // 0 means the line left the default alone.
    struct Case
    {
        std::vector<std::string> lines;
        float shadowRadius;
        int32_t shadowFlag;
        int32_t stencil;
        size_t mips;
    };
    // The number after "shadow" is a width, of which half is kept as radius: 40 gives 20. Any case
    // of the keyword will do. An unknown word, or "shadow" with no number, changes nothing and
    // does not stop the load.
    const Case cases[] = {
        {{"shadow 40"}, 20.0f, 0, 0, 1},
        {{"shadow 40 soft"}, 20.0f, 1, 0, 1},
        {{"STENCILSHADOW arm.stencil"}, 0.0f, 0, 1, 1},
        {{"mipmodel 1 10", "mipmodel 0 100"}, 0.0f, 0, 0, 2},
        {{"mipmodel 5 10"}, 0.0f, 0, 0, 1}, // names no loaded model: dropped, default added
        {{"unknownword 1 2", "shadow"}, 0.0f, 0, 0, 1},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines[0]);
        tools::BonedModelScript script = armScript();
        // The same file listed twice counts as two models, which gives "mipmodel 1" something to
        // name while 5 still names nothing.
        script.models.push_back("Models/arm.model");
        script.extraLines = c.lines;
        // The name has to be new for each case: a name already loaded would return the earlier
        // mesh and the lines of this script would never be read.
        GsBonedMesh* mesh = load("case" + std::to_string(n++), script);
        ASSERT_NE(mesh, nullptr);
        EXPECT_FLOAT_EQ(mesh->shadowRadius(), c.shadowRadius);
        EXPECT_EQ(mesh->shadowFlag(), c.shadowFlag);
        EXPECT_EQ(mesh->stencilShadow(), c.stencil);
        EXPECT_EQ(mesh->mipModels().size(), c.mips);
    }

    // Mips: the first entry whose threshold is above the size, else the last.
    tools::BonedModelScript script = armScript();
    script.models.push_back("Models/arm.model");
    script.mipModels = {{1, 10.0f}, {0, 100.0f}};
    GsBonedMesh* mesh = load("mips", script);
    // With thresholds 10 for model 1 and 100 for model 0, size 5 is below 10 and takes model 1, 50
    // passes the first entry and takes model 0, and 500 is above both and stays with the last
    // entry.
    EXPECT_EQ(mesh->selectMipModel(5.0f), mesh->skinnedModel(1));
    EXPECT_EQ(mesh->selectMipModel(50.0f), mesh->skinnedModel(0));
    EXPECT_EQ(mesh->selectMipModel(500.0f), mesh->skinnedModel(0));
}

TEST_F(BonedModelTest, TagBonesAreUpperCasedAndAnUnknownTagAddsAnEmptyEntry)
{
    tools::BonedModelScript script = armScript();
    script.tagBones = {{"Dart", "hand_r"}, {"grip", "a"}, {"GRIP", "b"}};
    GsBonedMesh* mesh = load("tags", script);
    ASSERT_NE(mesh, nullptr);
    // The bone name comes back in upper case although the script has "hand_r", while the tag
    // itself may be asked for in any case.
    EXPECT_EQ(mesh->tagBone("dart"), "HAND_R");
    EXPECT_EQ(mesh->tagBone("Grip"), "B"); // a later line of the same tag wins
    // Asked twice in two spellings, so that the second lookup meets whatever entry the first one
    // left behind; both must come back empty.
    EXPECT_EQ(mesh->tagBone("none"), "");
    EXPECT_EQ(mesh->tagBone("NONE"), "");
}

TEST_F(BonedModelTest, AnimConfigurationLinesAndWhereReadingStops)
{
    // The text of a configuration file and how many semaphore and setup infos are left from it.
    struct Case
    {
        std::string text;
        size_t infos;
        size_t setups;
    };
    // A faulty line ends the reading, and what came before it stays: in the second row the info
    // with 3 is kept and the one with 4 is never reached. A binding to an unknown bone counts as
    // such a fault, but a binding whose emitter is not loaded is only skipped, so the setup line
    // after it still counts.
    const Case cases[] = {
        {"semaphoreinfo 3 sound elbow clank\nsemaphoreinfo 4 model on\n", 2, 0},
        {"semaphoreinfo 3 sound elbow clank\nbogus line\nsemaphoreinfo 4 model on\n", 1, 0},
        {"semaphoreinfo 3\nsemaphoreinfo 4 model on\n", 0, 0},
        {"semaphoreinfo lefty 3\nsemaphoreinfo 4 model on\n", 0, 0}, // a name and no event
        {"setupinfo model on\nbindparticleemitter sparks\nsetupinfo model off\n", 0, 1},
        {"bindparticleemitter sparks wrist on\nsetupinfo model on\n", 0, 0}, // no such bone
        {"bindparticleemitter sparks elbow on\nsetupinfo model on\n", 0, 1}, // no emitter: skipped
        {"environment\nsetupinfo\n", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        tools::BonedModelScript script = armScript();
        script.animConfig = "Models/case" + std::to_string(n) + ".cfg";
        write(script.animConfig, c.text);
        // n goes up only here, after the configuration's file name was built from it, so both
        // names carry the same number.
        GsBonedMesh* mesh = load("cfg" + std::to_string(n++), script);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->skinnedModelCount(), 1u); // the model loads anyway
        EXPECT_EQ(mesh->semaphoreInfos().size(), c.infos);
        EXPECT_EQ(mesh->setupInfos().size(), c.setups);
    }
}

TEST_F(BonedModelTest, SemaphoreInfosTakeNamesNumbersEnvironmentsAndPools)
{
    tools::BonedModelScript script = armScript();
    script.animConfig = "Models/arm.cfg";
    write(script.animConfig, tools::AnimConfigWriter()
                                 .semaphore(3, {"sound", "Elbow", "a", "b"})
                                 .semaphore(3, {"sound", "Elbow", "a"}, "Lefty")
                                 .environment("Pub")
                                 .semaphore(5, {"loopsound", "7", "2.5", "Shoulder", "c"})
                                 .environment()
                                 .line("semaphoreinfo lefty x model on")
                                 .text());
    GsBonedMesh* mesh = load("infos", script);
    ASSERT_NE(mesh, nullptr);
    const auto& infos = mesh->semaphoreInfos();
    // Three lines from semaphore() and the hand-written one; the environment lines add no info of
    // their own but mark those that follow.
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[0]->number, 3);
    EXPECT_EQ(infos[0]->instanceName, "");
    EXPECT_EQ(infos[1]->instanceName, "Lefty");
    EXPECT_EQ(infos[1]->number, 3);
    EXPECT_EQ(infos[2]->environment, "Pub");
    EXPECT_EQ(infos[3]->environment, ""); // reset by the empty line
    // "lefty" is no number and is taken as the instance name, so "x" stands where the number
    // belongs and reads as 0. The line is kept because an event follows it.
    EXPECT_EQ(infos[3]->number, 0);        // not an integer
    // The bone words are bone names; the kinds and other words are configuration words.
    const BcPooledString elbow(boneNamePool(), "ELBOW");
    const BcPooledString shoulder(boneNamePool(), "shoulder");
    // The pools ignore case, so "ELBOW" equals the file's "Elbow". Where the bone stands depends
    // on the kind: word 1 for "sound", word 3 for "loopsound".
    EXPECT_EQ(infos[0]->words[1], elbow);
    EXPECT_EQ(infos[2]->words[3], shoulder);
    EXPECT_EQ(infos[0]->words[0], BcPooledString(semaphoreInfoPool(), "SOUND"));
    // For "loopsound" word 1 is not a bone, so it must not come from the bone pool; the same text
    // from another pool compares as different.
    EXPECT_NE(infos[2]->words[1], BcPooledString(boneNamePool(), "7"));

    std::vector<const GsSemaphoreInfo*> three;
    // Finds infos by number whatever their instance name: the unnamed one and the one for "Lefty".
    mesh->semaphoreInfosFor(3, three);
    EXPECT_EQ(three.size(), 2u);
}

TEST_F(BonedModelTest, AMissingScriptOrModelKeepsTheModelAndItsInstancesDoNothing)
{
    GsBonedMesh* absent = nullptr;
    std::string log = logOf(
        [&]
        {
            GsBonedMeshRequest::create()->set(&absent, "Scripts/BonedModels/nothing");
            BcResourceManager::instance()->loadRequested();
        });
    ASSERT_NE(absent, nullptr);
    // The request left out the extension, yet the log names the full file, so the loader added it.
    EXPECT_NE(log.find("nothing.bonedmodel"), std::string::npos);
    EXPECT_EQ(absent->skinnedModelCount(), 0u);
    // With no model loaded there is no default mip entry to fall back on, so callers have to
    // expect null.
    EXPECT_EQ(absent->selectMipModel(1.0f), nullptr);

    tools::BonedModelScript script = armScript();
    // Here the script itself is found and only the model it names is missing, a later point of
    // failure than in the first half.
    script.models = {"Models/gone.model"};
    GsBonedMesh* gone = nullptr;
    log = logOf([&] { gone = load("gone", script); });
    EXPECT_NE(log.find("gone.model"), std::string::npos);
    ASSERT_NE(gone, nullptr);

    // Both kinds of empty mesh go through the calls a game makes each frame: place, render, cast a
    // shadow. None may crash or draw.
    for (GsBonedMesh* mesh : {absent, gone})
    {
        auto instance = instanceOf(mesh);
        instance->setTransform(BcMatrix4::identity());
        frame([&]
              {
                  instance->render();
                  instance->setShadowCaster(1, 4);
              });
        EXPECT_EQ(renderer->frameStatistics().skinnedDraws, 0);
        EXPECT_TRUE(renderer->shadowCasters(1).empty());
    }
}

namespace
{

// A one-bone, one-cluster model file laid out by hand, with the fields a test spoils.
struct RawModel
{
    // Written to the file as it stands, while bytes() puts out one bone whatever it says. A larger
    // count therefore sends the reader past the end.
    uint16_t boneCount = 1;
    // -1 marks a root. Any other parent must come earlier in the file, so bone 0 may not name
    // itself.
    int32_t parent = -1;
    // First of the cluster's 12 palette entries, each an index into the bones or 255 for an empty
    // one.
    uint8_t palette0 = 0;
    // A vertex names its bone by palette slot, not by bone index; this is the first slot of vertex
    // 0.
    uint8_t blend0 = 0;
    uint16_t vertexCount = 3;
    uint16_t triangle2 = 2;
    size_t cut = 0; // bytes dropped from the end

    // The order of the writes is the file format, so a change to what the reader expects has to be
    // repeated here by hand: header, bones, section with its shader, palette, vertex and triangle
    // counts, vertices, triangles.
    std::string bytes() const
    {
        tools::BinaryWriter out;
        out.u32(1).u16(boneCount);
        out.string("root").f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).f32(1).i32(parent);
        out.u16(1).string("skin").u16(1);
        out.u8(palette0);
        for (int i = 1; i < 12; ++i)
            out.u8(255);
        out.u16(vertexCount).u16(1);
        for (int v = 0; v < 3; ++v) // whatever the count says
        {
            for (int f = 0; f < 8; ++f)
                out.f32(static_cast<float>(v) * 0.1f);
            // Only vertex 0 carries the value under test. The other three slots are 255, and the
            // weights after them put everything on the first slot.
            out.u8(v == 0 ? blend0 : 0).u8(255).u8(255).u8(255);
            out.f32(1).f32(0).f32(0).f32(0);
        }
        out.u16(0).u16(1).u16(triangle2);
        std::string text = out.bytes();
        // cut must not exceed the size of the text, since the subtraction is unsigned and would
        // wrap. A cut of 3 removes the last index and half of the one before.
        text.resize(text.size() - cut);
        return text;
    }
};

} // namespace

TEST_F(BonedModelTest, ModelFilesThatBreakTheirOwnRulesAreRefused)
{
    struct Case
    {
        const char* what;
        RawModel model;
        bool loads;
    };
    Case cases[] = {
        {"valid", {}, true},
        {"truncated", {}, false},
        {"bone count past the end", {}, false},
        {"parent after itself", {}, false},
        {"parent below -1", {}, false},
        {"palette names a missing bone", {}, false},
        {"blend slot 12", {}, false},
        {"blend slot on an empty palette entry", {}, false},
        {"blend slot 255 is no bone", {}, true},
        {"triangle past its cluster", {}, false},
        {"vertex count past the end", {}, false},
    };
    // The rows are changed by position, so a row added in the middle of the table shifts every
    // number below. Each one spoils a single field and leaves the rest valid, so a refusal can
    // only come from that field.
    cases[1].model.cut = 3;
    cases[2].model.boneCount = 4000;
    cases[3].model.parent = 0;
    cases[4].model.parent = -2;
    cases[5].model.palette0 = 1;
    cases[6].model.blend0 = 12;
    // Slot 1 is within the 12 but its palette entry is 255, so it leads to no bone; a blend byte
    // of 255 in the next row means an unused slot and is accepted.
    cases[7].model.blend0 = 1;
    cases[8].model.blend0 = 255;
    // The cluster has 3 vertices, so 2 is the highest index a triangle may use.
    cases[9].model.triangle2 = 3;
    cases[10].model.vertexCount = 60000;
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tools::BonedModelScript script = armScript();
        // The good arm goes first, so a refused second file must leave a working mesh with one
        // model instead of an empty one.
        script.models = {"Models/arm.model", "Models/raw" + std::to_string(n) + ".model"};
        script.mipModels = {{0, 10.0f}, {1, 20.0f}};
        write(script.models[1], c.model.bytes());
        GsBonedMesh* mesh = nullptr;
        const std::string log = logOf([&] { mesh = load("raw" + std::to_string(n++), script); });
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->skinnedModelCount(), c.loads ? 2u : 1u);
        // A refused file drops its mip entry.
        EXPECT_EQ(mesh->mipModels().size(), c.loads ? 2u : 1u);
        // Compares two yes/no values, so it also fails when the valid file is logged as refused.
        EXPECT_EQ(log.find("refused") != std::string::npos, !c.loads) << log;
        // The hand-made file has a single bone, "root". Even when it loads, the skeleton stays the
        // two-bone one of the first model.
        EXPECT_EQ(mesh->templateSkeleton().boneCount(), 2u);
    }
}
