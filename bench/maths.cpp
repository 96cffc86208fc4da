// The maths of every frame: a chain of matrix products (bones and world objects), square
// roots through the table (evaluators), mesh boxes culled against the view frustum, and a
// bone rotation's slerp turned into a matrix.
#include "base/BcBox.h"
#include "base/BcFrustum.h"
#include "base/BcMaths.h"
#include "base/BcMatrix4.h"
#include "base/BcQuaternion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// Bones and world objects chain local x parent products through the ring every frame.
void matrixProductChain(benchmark::State& state)
{
    BcMatrix4 local;
    local.setEulerTranslation({0.1f, 0.2f, 0.3f}, {1, 2, 3});
    BcMatrix4 world = BcMatrix4::identity();
    for (auto _ : state)
    {
        world = local.multiply(world).inverse().multiply(local);
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(matrixProductChain);

// The evaluators take square roots through the table.
void tableSquareRoot(benchmark::State& state)
{
    float v = 1.5f;
    float sum = 0.0f;
    for (auto _ : state)
    {
        sum += fastSqrt(v);
        v += 0.25f;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(tableSquareRoot);

// The renderer culls every mesh's box against the view frustum.
void frustumCulling(benchmark::State& state)
{
    BcMatrix4 camera;
    camera.setEulerTranslation({0.1f, 0.7f, 0.0f}, {0, 2, -10});
    BcMatrix4 projection;
    projection.set(1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    BcFrustum frustum;
    frustum.setFromView(camera, projection);
    std::vector<BcBox> boxes;
    for (int i = 0; i < 1024; ++i)
    {
        const BcVector3 at(static_cast<float>(i % 32) - 16.0f, 0.0f, static_cast<float>(i / 32));
        boxes.emplace_back(at, at + BcVector3(0.5f, 2.0f, 0.5f));
    }
    for (auto _ : state)
    {
        int outside = 0;
        for (const BcBox& box : boxes)
            outside += frustum.isBoxOutside(box) ? 1 : 0;
        benchmark::DoNotOptimize(outside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boxes.size()));
}
BENCHMARK(frustumCulling);

// Animation blends every bone's rotation with slerp, then turns it into a matrix.
void boneSlerp(benchmark::State& state)
{
    const BcQuaternion a(0.0f, std::sin(0.2f), 0.0f, std::cos(0.2f));
    const BcQuaternion b(std::sin(0.7f), 0.0f, 0.0f, std::cos(0.7f));
    BcQuaternion r;
    BcMatrix4 m = BcMatrix4::identity();
    float t = 0.0f;
    for (auto _ : state)
    {
        BcQuaternion::slerp(r, t, a, b);
        r.toMatrix(m);
        t = t > 1.0f ? 0.0f : t + 0.01f;
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(boneSlerp);

} // namespace
