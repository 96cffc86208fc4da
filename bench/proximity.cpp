// One frame of the proximity set in a venue: 200 members with 16 lights among them; five
// lit members move (removed and added again) and ten ask for their three nearest lights.
#include "world/GsProximityMember.h"
#include "world/GsProximitySet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{

// Times moves and nearest queries on the shared GsProximitySet, with each member's box built as a
// cube around a random centre. The members live in a local vector while the set is handed plain
// pointers, so the set is emptied before the vector goes. Members 0 to 15 are the lights and stay
// put; each iteration steps through the other 184.
BcBox cube(const BcVector3& centre, float half)
{
    return BcBox(BcVector3(centre.x - half, centre.y - half, centre.z - half),
                 BcVector3(centre.x + half, centre.y + half, centre.z + half));
}

void proximityFrame(benchmark::State& state)
{
    GsProximitySet* set = GsProximitySet::instance();
    // The fixed seed gives the same sequence of places and sizes on each run.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-2000.0f, 2000.0f);
    std::uniform_real_distribution<float> litSize(20.0f, 80.0f);
    std::vector<std::unique_ptr<GsProximityMember>> members;
    for (int i = 0; i < 200; ++i)
    {
        const bool light = i < 16;
        members.push_back(std::make_unique<GsProximityMember>(
            nullptr, light ? GsProximityMember::kLight : GsProximityMember::kLit, 1));
        GsProximityMember& m = *members.back();
        m.setOwner(&m);
        // Lights reach far: their boxes are their radii.
        m.setBox(cube(BcVector3(place(random), place(random) * 0.1f, place(random)),
                      light ? 800.0f : litSize(random)));
        if (light)
            set->addItem(&m);
        else
            set->add(&m);
    }

    std::vector<void*> nearest;
    size_t found = 0;
    int frame = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 5; ++i)
        {
            // Skips the lights and wraps over the lit members: in frame 36, i = 3 gives 16 + 183 =
            // 199 and i = 4 gives 16 again.
            GsProximityMember& m = *members[16 + (frame * 5 + i) % 184];
            // The box changes only while the member is out of the set.
            set->remove(&m);
            m.setBox(cube(BcVector3(place(random), place(random) * 0.1f, place(random)),
                          litSize(random)));
            set->add(&m);
        }
        for (int i = 0; i < 10; ++i)
        {
            set->findNearest(members[16 + (frame * 10 + i) % 184].get(), 1, 3, nearest);
            found += nearest.size();
        }
        ++frame;
    }
    benchmark::DoNotOptimize(found);
    state.counters["pairs"] = set->pairCount();
    state.counters["found/frame"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(frame));
    // The shared set outlives this call but the members do not, so their pointers must not stay in
    // it.
    set->removeAll();
}

} // namespace

BENCHMARK(proximityFrame)->Unit(benchmark::kMicrosecond);
