// The per-frame cost of a venue's scripted objects: axis-box triggers testing their touches
// among the level's collision volumes, busy camera objects smoothing and swaying over a frame
// of 100 smoothing steps, and bone markers following model bones.
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "models/GsBonedMeshInstance.h"
#include "objects/BonePos.h"
#include "objects/GsActiveCamera.h"
#include "objects/GsCameraObject.h"
#include "objects/GsPathPointFixed.h"
#include "objects/Path.h"
#include "objects/Trigger_AxisBox.h"
#include "scene/GsCamera.h"
#include "scene/GsSphereCollisionShape.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsCollidable.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsModelObject.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// kVolumes counts the triggers as well, so makeVolumes adds 200 - 20 = 180 spheres. The first
// kMovers of those spheres are the ones that walk, so kMovers must not exceed kVolumes -
// kTriggers, or frame() would index past the end of m_spheres.
constexpr int kTriggers = 20;
constexpr int kVolumes = 200;
constexpr int kMovers = 20;
constexpr int kBusyCameras = 4;
constexpr int kBonePositions = 10;
constexpr int kBones = 24;

// A sphere volume of the kind the triggers see (category 2), such as a player's.
struct Sphere
{
    // The volume is built from the addresses of owner and shape, so both are declared before it
    // and are destroyed after it. Keep that order, and keep a Sphere at one address once it is
    // built, which is why Venue holds them by unique_ptr.
    explicit Sphere(const BcVector3& centre) : shape(4.0f), volume(&shape, &owner, 2, 0xFFFFFFFFu)
    {
        moveTo(centre);
    }
    // Starts from identity on every call, so the centre is an absolute position and repeated moves
    // don't accumulate.
    void moveTo(const BcVector3& centre)
    {
        BcMatrix4 placement = BcMatrix4::identity();
        placement.setTranslation(centre);
        volume.setPlacement(placement);
    }
    GsCollidable owner;
    GsSphereCollisionShape shape;
    GsCollisionVolume volume;
};

// Builds a whole level in its constructor, then runs it one fixed step at a time through frame().
// The vectors of plain pointers are only for reaching the objects again; the destructor releases
// those objects through GsObjectRegistry, while the spheres, items, definitions and messages are
// owned here.
class Venue
{
public:
    Venue()
    {
        // With a virtual clock, time passes only where frame() advances it, so the simulated step
        // doesn't depend on how fast the benchmark runs. The switch comes before the frame clock
        // is reset, so that clock starts from virtual time.
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::instance()->reset();
        BcDisplaySystem::instance()->setCamera(&m_display);
        m_level.addZone(new GsZone(BcString("hall")));
        m_level.zoneAt(0)->computeFarDistance();
        makeVolumes();
        makeCameras();
        makeBoneMarkers();
    }
    ~Venue()
    {
        // Objects go first, while the things they were given still exist: the models hold items
        // from m_items, "board" uses m_targetPlace, and the cameras were posted messages from
        // m_messages. After this call the plain pointers in m_triggers, m_cameras, m_models and
        // m_markers must not be used.
        GsObjectRegistry::instance()->releaseObjects();
        m_level.releaseZones();
        m_items.clear();
        m_spheres.clear();
        // m_display is a member, so the display system has to drop its address before the members
        // are destroyed.
        BcDisplaySystem::instance()->setCamera(nullptr);
        sys::HighResolutionClock::setVirtual(false);
    }

    // One frame of 100 ms: the movers walk, the targets work their messages and hooks (the
    // triggers' touch tests), the world objects take their frame step.
    void frame()
    {
        // A tenth of the ticks in a second is 100 ms. The clock is advanced before step(), so the
        // frame clock sees the new time in this same frame.
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 10);
        BcFrameClock::instance()->step();
        ++m_frame;
        // A mover advances 0.05 radians a frame, about 15 units along the ring of radius 300, and
        // rounds it in about 126 frames. Mover 0 in frame 1 stands near (299.6, 10, 15.0). This
        // runs before the updates below, so the triggers test against this frame's positions.
        for (int i = 0; i < kMovers; ++i)
        {
            const float angle = 0.05f * static_cast<float>(m_frame) + static_cast<float>(i);
            m_spheres[static_cast<size_t>(i)]->moveTo(
                {std::cos(angle) * 300.0f, 10.0f, std::sin(angle) * 300.0f});
        }
        // Changes the model transforms each frame, before the world objects are updated, so the
        // markers have fresh input to follow.
        for (int i = 0; i < kBonePositions; ++i)
            m_models[static_cast<size_t>(i)]->transform()->rotation.y += 0.01f;
        GsMessageTargetRegistry::instance()->updateAll();
        GsWorldObjectManager::instance()->updateAll();
        // Read after both updates, so the sum reflects this frame's touch tests. It is the
        // evidence the benchmark uses that the movers really reach the triggers.
        for (Trigger_AxisBox* trigger : m_triggers)
            triggeredCount += trigger->triggered();
    }

    // Adds up the cameras' current distances from the origin, not the length of a path. It is
    // meant for comparing two moments: a different sum proves that at least one camera moved.
    float cameraTravel() const
    {
        float travel = 0.0f;
        for (GsCameraObject* camera : m_cameras)
            travel += camera->transform()->position.length();
        return travel;
    }
    // The lengths can't cancel out, so the sum is zero only when every marker sits at the origin.
    float markerTravel() const
    {
        float travel = 0.0f;
        for (BonePos* marker : m_markers)
            travel += marker->transform()->position.length();
        return travel;
    }

    int64_t triggeredCount = 0;

private:
    // Triggers on a ring of radius 300, where the movers pass; the other volumes stand still
    // in a grid away from it.
    void makeVolumes()
    {
        // Twenty triggers stand 18 degrees apart, which puts neighbours about 94 units from each
        // other. Trigger 5, for example, is at a quarter turn, near (0, 10, 300).
        for (int i = 0; i < kTriggers; ++i)
        {
            const float angle = 6.2831853f * static_cast<float>(i) / kTriggers;
            m_triggers.push_back(
                new Trigger_AxisBox(BcString().format("trigger%02d", i),
                                    {std::cos(angle) * 300.0f, 10.0f, std::sin(angle) * 300.0f},
                                    {40.0f, 40.0f, 40.0f}, 0, 0, 1, 0));
        }
        // The first kMovers spheres wait at the middle until frame() puts them on the ring. The
        // rest fill rows of 16, with 30 units between neighbours: i = 20 gives x = 4 * 30 - 240 =
        // -120 and, by integer division, z = 1 * 30 - 180 = -150. At y = -200 they lie 210 units
        // below the ring's centres.
        for (int i = 0; i < kVolumes - kTriggers; ++i)
        {
            const BcVector3 centre =
                i < kMovers ? BcVector3(0.0f, 10.0f, 0.0f)
                            : BcVector3(static_cast<float>(i % 16) * 30.0f - 240.0f, -200.0f,
                                        static_cast<float>(i / 16) * 30.0f - 180.0f);
            m_spheres.push_back(std::make_unique<Sphere>(centre));
        }
    }

    // Posted as a camera's last message, this keeps it busy for the whole run: 1000000 seconds are
    // ten million frames of 100 ms. The returned pointer is borrowed; m_messages owns the message,
    // and growth of that vector doesn't move it.
    GsMessage* waitForEver()
    {
        m_definitions.push_back(std::make_unique<GsMessageDefinition>(
            GsMessageRegistry::instance()->messageName("wait")));
        BcVariant seconds;
        seconds.setText("1000000");
        m_definitions.back()->arguments.push_back(seconds);
        m_messages.emplace_back(m_definitions.back()->createMessage(nullptr));
        return m_messages.back().get();
    }

    // Makes a new definition and a new message on every call, so no two cameras share one.
    // Arguments are stored as text, numbers included. The caller borrows the result, as with
    // waitForEver().
    GsMessage* word(const char* name, std::vector<const char*> args)
    {
        m_definitions.push_back(std::make_unique<GsMessageDefinition>(
            GsMessageRegistry::instance()->messageName(name)));
        for (const char* text : args)
        {
            BcVariant value;
            value.setText(text);
            m_definitions.back()->arguments.push_back(value);
        }
        m_messages.emplace_back(m_definitions.back()->createMessage(nullptr));
        return m_messages.back().get();
    }

    // Busy camera objects that smooth toward a far path point and a look-at object and sway;
    // the first one is current and drives the view.
    void makeCameras()
    {
        new GsCameraObject("camera");
        new GsActiveCamera();
        // The object is given the address of a member rather than of a local, because the
        // transform must live as long as "board" does.
        GsTransform* targetPlace = &m_targetPlace;
        targetPlace->position = {0.0f, 100.0f, 0.0f};
        new GsWorldObject("board", targetPlace);
        for (int i = 0; i < kBusyCameras; ++i)
        {
            auto* camera = new GsCameraObject(BcString().format("shot%d", i));
            Path* rail = new Path(BcString().format("rail%d", i));
            rail->addRef();
            // The rails have a single fixed point, so the goal stands still: x is 1000 for shot0
            // and 4000 for shot3. The distance leaves the smoothing something to work on over many
            // frames.
            rail->addPathPoint(new GsPathPointFixed(
                {1000.0f * static_cast<float>(i + 1), 50.0f, -500.0f}, {0.0f, 0.0f, 0.0f}));
            camera->setPath(rail);
            // A braced list is evaluated left to right, so the six messages are created and then
            // posted in the order written. The wait must stay last, since it holds up whatever
            // follows it.
            for (GsMessage* message :
                 {word("smoothpos", {"1", "2000"}), word("smoothlookat", {"1", "500"}),
                  word("swaypos", {"1"}), word("lookat", {"board"}), word("fov", {"40", "70", "5"}),
                  waitForEver()})
                camera->postMessage(message);
            m_cameras.push_back(camera);
        }
        // Looks the camera up by name, so it has to come after the loop that creates "shot0".
        GsCameraObject::setCurrentByName(GsObjectRegistry::instance()->objectName("shot0"));
    }

    // Model objects with one item of 24 bones each, and a marker on the last bone of each.
    void makeBoneMarkers()
    {
        for (int i = 0; i < kBonePositions; ++i)
        {
            auto item = std::make_unique<GsBonedMeshInstance>(nullptr);
            // The bone count is set before bone() is asked for any index below it.
            item->skeleton().setBoneCount(kBones);
            for (int b = 0; b < kBones; ++b)
            {
                GsBone& bone = item->bone(static_cast<uint32_t>(b));
                bone.setName(BcString().format("bone%02d", b));
                // Bones are stacked 5 units apart, so bone00 is at height 0 and bone23 at 115.
                bone.worldMatrix().setTranslation({0.0f, 5.0f * static_cast<float>(b), 0.0f});
            }
            const BcString modelName = BcString().format("model%02d", i);
            auto* model = new GsModelObject(modelName);
            model->transform()->position = {static_cast<float>(i) * 50.0f, 0.0f, 100.0f};
            // The model gets a plain pointer and m_items takes ownership just after. Moving the
            // unique_ptr leaves the item itself where it is, so the model's pointer stays good.
            model->addItem(item.get());
            m_items.push_back(std::move(item));
            m_models.push_back(model);
            // The marker finds its model and bone by name, so this format has to match the one
            // used in setName above: kBones - 1 gives "bone23".
            m_markers.push_back(new BonePos(BcString().format("marker%02d", i),
                                            GsObjectRegistry::instance()->objectName(modelName),
                                            BcString().format("bone%02d", kBones - 1)));
        }
    }

    GsCamera m_display;
    GsLevel m_level;
    GsTransform m_targetPlace;
    int64_t m_frame = 0;
    std::vector<Trigger_AxisBox*> m_triggers;
    std::vector<std::unique_ptr<Sphere>> m_spheres;
    std::vector<GsCameraObject*> m_cameras;
    std::vector<GsModelObject*> m_models;
    std::vector<BonePos*> m_markers;
    std::vector<std::unique_ptr<GsBonedMeshInstance>> m_items;
    // Declared before m_messages, so the messages are destroyed before the definitions that
    // created them.
    std::vector<std::unique_ptr<GsMessageDefinition>> m_definitions;
    std::vector<std::unique_ptr<GsMessage>> m_messages;
};

// One frame of the scripted level objects; the goal is under 50 microseconds on one core.
void levelObjectsFrame(benchmark::State& state)
{
    Venue venue;
    // An untimed first frame puts the movers on the ring and gives the cameras a starting position
    // to compare with.
    venue.frame();
    const float cameraStart = venue.cameraTravel();
    for (auto _ : state)
        venue.frame();
    // These checks run after the timed loop and turn a scene that did no work into an error,
    // rather than a misleadingly fast result.
    if (venue.triggeredCount == 0)
        state.SkipWithError("no trigger was ever touched");
    if (venue.cameraTravel() == cameraStart)
        state.SkipWithError("the camera objects did not move");
    if (venue.markerTravel() == 0.0f)
        state.SkipWithError("the bone markers were not placed");
    // The added 1 is the untimed first frame, whose touches are in triggeredCount too: 999
    // iterations are divided as 1000 frames.
    state.counters["triggered/frame"] = benchmark::Counter(
        static_cast<double>(venue.triggeredCount) / static_cast<double>(state.iterations() + 1));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(levelObjectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
