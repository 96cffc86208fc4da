/*
 * Loads generated figures, animations, skins and dart models through the game's own managers and
 * checks that they fit together. The fixture moves into the generated content directory and sets
 * up fresh managers with sound going to a capture. A test then queues requests that hold the
 * addresses of its pointers, runs loadRequested once to fill them, and inspects the results.
 * Bones, footstep sounds and throw releases are checked by posing or triggering instances of the
 * loaded meshes. Three of the tests end by requiring that no error.log was written.
 */
#include "tools/content/ContentCharacters.h"
#include "base/BcResourceManager.h"
#include "game/match/AnimationPlayer.h"
#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "models/GsAnim.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsBonedMeshRequest.h"
#include "models/GsParticleGroupManager.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/render/FrameTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentRoster.h"
#include "world/GsProximitySet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using content::ContentCharacters;

// The generated figures, animations and darts read with the game's own model and
// animation readers.
class ContentCharactersReadBack : public FrameTest
{
protected:
    // m_cwd is initialised before the body runs, so the relative paths used below and in the tests
    // resolve inside the generated content.
    ContentCharactersReadBack() : m_cwd(GeneratedContent::instance().path())
    {
        // A log left by an earlier run would fail the tests that require error.log to be absent.
        std::filesystem::remove("error.log");
        BcResourceManager::destroyInstance();
        BcResourceManager::instance()->pushLevel();
        GsProximitySet::destroyInstance();
        // As in the game, the bank of the footsteps is loaded before any figure; the sound
        // device mixes into a capture the tests read.
        sys::HighResolutionClock::setVirtual(true);
        SndDevice::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        // A result of 0 means the device was made. On failure m_capture stays null and no sound
        // device is opened; the footfall test asserts on that pointer before it uses it.
        if (sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(8000),
                                               &audio) == 0)
        {
            m_capture = audio->captureOutput();
            SndDevice::instance()->openOn(audio);
        }
        // This only queues the bank; the loadRequested call after it does the loading, so the bank
        // is in place when a test loads its figures.
        SndSFXManager::instance()->requestAudioScript(BcString("Other.audio"));
        BcResourceManager::instance()->loadRequested();
    }
    ~ContentCharactersReadBack() override
    {
        // The instances were created from meshes the managers loaded, so they go first. Left to
        // the member's own destruction, they would outlive every manager destroyed below.
        m_instances.clear();
        SndSFXManager::destroyInstance();
        SndDevice::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
        BcResourceManager::destroyInstance();
        GsAnimLibrary::destroyInstance();
        GsParticleGroupManager::destroyInstance();
        GsProximitySet::destroyInstance();
        std::filesystem::remove("error.log");
    }

    // The request fills `mesh` when the loading pass runs.
    static void requestMesh(GsBonedMesh*& mesh, const std::string& path)
    {
        // Cleared first, so a pointer still null after loading means the mesh did not load. The
        // request keeps the address of the caller's pointer, which must therefore stay alive and
        // in place until loadRequested has run.
        mesh = nullptr;
        GsBonedMeshRequest::create()->set(&mesh, BcString(path.c_str()));
    }
    // The files of a kind as the match collects them: numbered from 1 while they exist.
    static std::vector<BcString> kindFiles(const std::string& figure, const std::string& kind)
    {
        std::vector<BcString> files;
        // Counting stops at the first missing number: with throw_1 to throw_3 on disk, throw_4 is
        // not found and three paths are returned. A gap hides the files after it, and a kind
        // without a first file gives an empty list.
        for (int i = 1;; ++i)
        {
            const std::string path = "Resources/Animations/Players/" + figure + "/" + kind + "_" +
                                     std::to_string(i) + ".anim";
            if (!std::filesystem::exists(path))
                return files;
            files.emplace_back(path.c_str());
        }
    }

    // The figure posed at `time` ms of an animation: the world position of a bone.
    BcVector3 posedBone(GsBonedMesh* mesh, const GsAnim& anim, float time, const char* bone)
    {
        // Each call poses a new instance, so no pose carries over from an earlier call. The
        // fixture owns the instance until teardown, which keeps the skeleton reference valid here.
        m_instances.emplace_back(mesh->createInstance(RcResourcePointer()));
        GsSkeleton& skeleton = m_instances.back()->skeleton();
        anim.samplePose(skeleton, time, 1.0f);
        // Sampling sets the pose and update carries it into the world matrices, so the matrix is
        // read only afterwards. The bone has to be one the skeleton has, because its index is used
        // without a check.
        skeleton.update();
        BcVector3 at;
        skeleton.bone(static_cast<uint32_t>(skeleton.findBone(BcString(bone))))
            .worldMatrix()
            .translation(at);
        return at;
    }

    ScopedWorkingDirectory m_cwd;
    // Points into the audio device, which took over the output; it is not owned here and is null
    // if the device could not be made.
    sys::CaptureAudioOutput* m_capture = nullptr;
    std::vector<std::unique_ptr<GsBonedMeshInstance>> m_instances;
};

// The count is the exact number of files expected on disk for each figure. The index in this table
// is also the index in Loaded::sets, which ties each loaded set to its row.
const struct
{
    const char* kind;
    uint32_t count;
    bool footsteps; // a walk: its first file carries footstep semaphores
} kKinds[] = {{"enter", 1, true},        {"ockey", 1, true},   {"throw", 3, false},
              {"human_throw", 3, false}, {"collect", 1, true}, {"return", 2, true},
              {"win", 1, false},         {"lose", 1, false}};

// Everything is requested first and loaded in one pass, then each figure is checked against kKinds
// and the bone constants of ContentCharacters.
TEST_F(ContentCharactersReadBack, EveryFigureLoadsWithItsSkeletonDartBoneAnimationsAndPaths)
{
    struct Loaded
    {
        std::string key;
        GsBonedMesh* mesh;
        std::vector<GsAnimSet*> sets;
    };
    // The list and each figure's sets get their full size before any request is made. Growing them
    // later would move the pointers whose addresses the requests hold.
    std::vector<Loaded> figures;
    for (const content::RosterEntry& entry : content::kRoster)
        figures.push_back(
            {entry.key, nullptr, std::vector<GsAnimSet*>(std::size(kKinds), nullptr)});
    for (Loaded& figure : figures)
        requestMesh(figure.mesh, "Scripts/BonedModels/" + figure.key + ".bonedmodel");
    // The set name joins kind and figure key, so the same kind has a different name for each
    // figure.
    for (Loaded& figure : figures)
        for (std::size_t k = 0; k < std::size(kKinds); ++k)
            GsAnimRequest::create()->setFiles(
                &figure.sets[k], BcString((std::string(kKinds[k].kind) + "_" + figure.key).c_str()),
                kindFiles(figure.key, kKinds[k].kind));
    GsBonedMesh* editor = nullptr;
    requestMesh(editor, "Scripts/BonedModels/Human_1_1_1.bonedmodel");
    GsAnimSet* idle = nullptr;
    GsAnimRequest::create()->setFiles(
        &idle, BcString("Editor_Anims"),
        {BcString("Resources/Animations/Players/Human/Editor_Idle.anim")});
    BcResourceManager::instance()->loadRequested();

    for (const Loaded& figure : figures)
    {
        SCOPED_TRACE(figure.key);
        ASSERT_NE(figure.mesh, nullptr) << GeneratedContent::readFile("error.log");
        ASSERT_EQ(figure.mesh->skinnedModelCount(), 1u);
        EXPECT_GE(figure.mesh->templateSkeleton().findBone(BcString("spine_base")), 0);
        // The player finds the bone that holds the dart by the "dart" tag.
        EXPECT_EQ(figure.mesh->templateSkeleton().findBone(figure.mesh->tagBone(BcString("dart"))),
                  static_cast<int32_t>(ContentCharacters::kDartBone));
        // Skin, shirt and trousers, each from the figure's own shader file.
        ASSERT_NE(figure.mesh->shaderGroup(), nullptr);
        EXPECT_EQ(figure.mesh->shaderGroup()->shaderCount(), 3u);
        for (std::size_t k = 0; k < std::size(kKinds); ++k)
        {
            SCOPED_TRACE(kKinds[k].kind);
            ASSERT_NE(figure.sets[k], nullptr);
            ASSERT_EQ(figure.sets[k]->animCount(), kKinds[k].count);
            // One track for each bone: a file with fewer or more would not match the skeleton.
            EXPECT_EQ(figure.sets[k]->anim(0)->trackCount(),
                      static_cast<uint32_t>(ContentCharacters::kBoneCount));
            // Checked both ways: a walk must have semaphores in its first file, and a kind without
            // footsteps must have none.
            EXPECT_EQ(figure.sets[k]->anim(0)->semaphores() != nullptr, kKinds[k].footsteps);
        }
        // Camera paths bypass the resource requests: a player on the stack loads each file
        // directly, and load reports success itself.
        for (const char* path : {"enter_1.campath", "win_1.campath"})
        {
            AnimationPlayer camera;
            EXPECT_TRUE(camera.load(
                BcString(("Resources/Animations/Players/" + figure.key + "/" + path).c_str())))
                << path;
            EXPECT_GT(camera.animation().duration(), 1000.0f) << path;
        }
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->skinnedModelCount(), 1u);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// A walk's footfall (semaphore 1) plays one of the two footsteps of "Other.audio" from the
// figure's knee: the event names a bone the skeleton has and sounds the bank has, and the
// sound reaches the mix.
TEST_F(ContentCharactersReadBack, AFootfallOfEveryFigurePlaysAFootstep)
{
    ASSERT_NE(m_capture, nullptr);
    sys::CaptureAudioOutput* capture = m_capture;
    SndAudioScript* bank = SndSFXManager::findBank(BcString("Other.audio"));
    ASSERT_NE(bank, nullptr);
    SndSFXManager::instance()->prepareAllSounds(BcString("Other.audio"));

    // Sized up front, because the requests hold the addresses of its elements until the loading
    // pass.
    std::vector<GsBonedMesh*> meshes(std::size(content::kRoster), nullptr);
    for (std::size_t i = 0; i < meshes.size(); ++i)
        requestMesh(meshes[i], std::string("Scripts/BonedModels/") + content::kRoster[i].key +
                                   ".bonedmodel");
    BcResourceManager::instance()->loadRequested();
    // The peak of what was captured since the last clear, 0 if there is nothing. It is worked out
    // in int, where a sample of -32768 gives 32768, a value int16_t cannot hold.
    const auto loudest = [&]
    {
        const std::vector<int16_t>& samples = capture->samples();
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    };
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        SCOPED_TRACE(content::kRoster[i].key);
        ASSERT_NE(meshes[i], nullptr);
        EXPECT_EQ(meshes[i]->audioBank(), bank);
        std::vector<const GsSemaphoreInfo*> infos;
        meshes[i]->semaphoreInfosFor(1, infos);
        ASSERT_EQ(infos.size(), 1u);
        const std::vector<BcPooledString>& words = infos[0]->words;
        // The event reads as the word "sound", the bone it plays from, then two sound names. The
        // loop below starts at 2 for that reason.
        ASSERT_EQ(words.size(), 4u);
        EXPECT_STREQ(words[0].c_str(), "sound");
        EXPECT_EQ(meshes[i]->templateSkeleton().findBone(words[1].string()),
                  static_cast<int32_t>(ContentCharacters::kRightKnee));
        for (std::size_t w = 2; w < words.size(); ++w)
            EXPECT_TRUE(bank->findSound(words[w].string(), nullptr)) << words[w].c_str();

        // Silent until the footfall (once the last figure's step has died away); then the
        // footstep sounds.
        m_instances.emplace_back(meshes[i]->createInstance(RcResourcePointer()));
        // The first advance lets the previous step fade and the clear drops it, so the 400 that
        // follow must be pure silence. The new instance already exists by then, which shows that
        // creating it makes no sound.
        capture->advance(2000);
        capture->clear();
        capture->advance(400);
        EXPECT_EQ(loudest(), 0);
        // The semaphore is raised by hand instead of playing the walk up to its footfall. Running
        // the events starts the sound, but samples reach the capture only as it advances, so the
        // clear after this loses nothing of the step.
        m_instances.back()->setSemaphoreMask(1);
        m_instances.back()->runSemaphoreEvents();
        capture->clear();
        capture->advance(800);
        EXPECT_GT(loudest(), 1000);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// The sixteen player skins each replace the human figure's three part shaders by name, and
// every dart design has its model.
TEST_F(ContentCharactersReadBack, SkinsMatchTheHumanFigureAndEveryDartDesignLoads)
{
    GsBonedMesh* human = nullptr;
    requestMesh(human, "Scripts/BonedModels/Human.bonedmodel");
    // Designs run from 0 to 10, hence eleven entries, all present before the first request takes
    // an address.
    std::vector<GsBonedMesh*> darts(11, nullptr);
    for (int design = 0; design <= 10; ++design)
        requestMesh(darts[static_cast<std::size_t>(design)], Dart::modelPath(design));
    BcResourceManager::instance()->loadRequested();
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->shaderGroup(), nullptr);
    for (int b = 1; b <= 4; ++b)
        for (int c = 1; c <= 4; ++c)
        {
            const std::string path = "Shaders/Players/Human_1_" + std::to_string(b) + "_" +
                                     std::to_string(c) + ".shader";
            SCOPED_TRACE(path);
            RcResourcePointer skin;
            RcShaderManager::instance()->find(BcString(path.c_str()), skin);
            ASSERT_TRUE(skin);
            ASSERT_EQ(skin->shaderCount(), 3u);
            // Names are compared position by position, so a skin must list its parts in the same
            // order as the human figure as well as under the same names.
            for (uint32_t i = 0; i < 3; ++i)
                EXPECT_EQ(skin->shaderAt(i)->name(), human->shaderGroup()->shaderAt(i)->name());
        }
    for (int design = 0; design <= 10; ++design)
    {
        SCOPED_TRACE(design);
        ASSERT_NE(darts[static_cast<std::size_t>(design)], nullptr);
        EXPECT_EQ(darts[static_cast<std::size_t>(design)]->skinnedModelCount(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// Where the throw lets go, the dart reaches every part of the board at the launch speeds the
// dart draws from (500 to 550): the solved flight lands on the aim point. The walk to the
// board ends with the hand at the board.
TEST_F(ContentCharactersReadBack, TheThrowReleasesTheDartWithinReachOfEveryBed)
{
    GsBonedMesh* mesh = nullptr;
    requestMesh(mesh, "Scripts/BonedModels/Hadley.bonedmodel");
    GsAnimSet* throws = nullptr;
    GsAnimSet* humanThrows = nullptr;
    GsAnimSet* collect = nullptr;
    GsAnimRequest::create()->setFiles(&throws, BcString("T"), kindFiles("Hadley", "throw"));
    GsAnimRequest::create()->setFiles(&humanThrows, BcString("H"),
                                      kindFiles("Hadley", "human_throw"));
    GsAnimRequest::create()->setFiles(&collect, BcString("C"), kindFiles("Hadley", "collect"));
    BcResourceManager::instance()->loadRequested();
    ASSERT_TRUE(mesh && throws && humanThrows && collect);

    const Dartboard board;
    Dart dart(BcString("probe"), nullptr, 0);
    for (GsAnimSet* set : {throws, humanThrows})
    {
        // The second file of the set ends where the dart leaves the hand, so the pose is taken at
        // its full duration, and from the bone that holds the dart.
        const GsAnim& release = *set->anim(1);
        const BcVector3 hand =
            posedBone(mesh, release, release.duration(), ContentCharacters::kDartBoneName);
        // In front of the oche, at about head height, on the thrower's right.
        EXPECT_LT(hand.z, board.faceCentre().z + 237.0f);
        EXPECT_GT(hand.y, 150.0f);
        // Beds spread over the board, with the bull as 50 times 1. Eight beds at two speeds from
        // two release poses make 32 flights.
        const struct
        {
            int number, multiplier;
        } beds[] = {{20, 3}, {20, 2}, {3, 2}, {6, 2}, {11, 2}, {50, 1}, {19, 3}, {5, 1}};
        for (const float speed : {500.0f, 550.0f})
            for (const auto& bed : beds)
            {
                SCOPED_TRACE(std::to_string(bed.number) + "x" + std::to_string(bed.multiplier) +
                             " at " + std::to_string(speed));
                const BcVector3 target = board.aimPoint(bed.number, bed.multiplier, 0);
                // The solver gives a direction for this speed, and the simulation then flies it
                // from the same hand position. Both calls need the same hand, target and speed, or
                // the impact would say nothing about the solution.
                const BcVector3 direction = dart.solveLaunch(hand, target, speed);
                BcVector3 impact;
                ASSERT_TRUE(dart.simulateFlight(hand, direction, speed, target, impact));
                // Sideways the impact must match almost exactly, while the height may be off by up
                // to 1.
                EXPECT_NEAR(impact.x, target.x, 0.06f);
                EXPECT_NEAR(impact.y, target.y, 1.0f);
            }
    }
    const GsAnim& walk = *collect->anim(0);
    // Starts far above any real distance so that the first sample replaces it.
    float nearest = 1e9f;
    // The closest approach over the whole walk is what counts, not the last pose alone. Sampling
    // every 50 ms takes 41 poses for a walk of 2000 ms, and a moment between two samples is not
    // seen.
    for (float time = 0.0f; time <= walk.duration(); time += 50.0f)
    {
        const BcVector3 hand = posedBone(mesh, walk, time, "r_hand");
        nearest = std::min(nearest, (hand - board.faceCentre()).length());
    }
    EXPECT_LT(nearest, 20.0f);
}

} // namespace
