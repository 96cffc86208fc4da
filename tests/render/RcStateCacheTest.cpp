/*
 * Checks that the state cache drops a request for a value it already holds and passes other
 * requests on to the device. Most tests write to the device directly, then repeat a request
 * through the cache and read the device: if the direct value survives, the request was filtered,
 * and if the requested one appears, it was forwarded. The cache and the device wrapper are reached
 * through instance(), so a test calls reset() where its outcome depends on an empty cache. The
 * last tests tie the cache to the device's life: a reset, or a shutdown and new init, must leave
 * nothing known.
 */
#include "render/RcStateCache.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/render/RenderTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using sys::RenderState;
using sys::SamplerState;
using sys::TextureStageState;

class StateCacheTest : public RenderTest
{
protected:
    StateCacheTest()
    {
        // An EXPECT is used because gtest's ASSERT macros return from the enclosing function and
        // do not compile in a constructor. A failed init is therefore recorded and the test body
        // still runs.
        EXPECT_EQ(RcDevice::instance()->init(nullptr, 16, 16, 0, 0), 1);
        device = RcDevice::instance()->device();
    }

    RcStateCache* cache = RcStateCache::instance();
    // Fetched after init, and valid only until the device is shut down. A test that starts a
    // second device must ask for the pointer again.
    sys::GpuDevice* device = nullptr;
};

// One kind of cached state: how the cache sets it, and how a test sets and reads the device
// behind the cache's back.
struct Slot
{
    std::string name;
    // The three functions address the same state, so a value written by one path can be compared
    // with what the other left.
    std::function<void(uint32_t)> throughCache;
    std::function<void(sys::GpuDevice*, uint32_t)> direct;
    std::function<uint32_t(sys::GpuDevice*)> read;
};

// Builds 11 slots: two render states, two stage states on each of three stages (6), and one filter
// state on each of three samplers.
std::vector<Slot> slots()
{
    std::vector<Slot> list;
    // The list is captured by reference because this helper runs only inside slots(). The inner
    // functions leave with the returned list, so they must hold the state by value.
    auto renderState = [&list](RenderState state, const char* name)
    {
        list.push_back({name,
                        [state](uint32_t v) { RcStateCache::instance()->setRenderState(state, v); },
                        [state](sys::GpuDevice* d, uint32_t v) { d->setRenderState(state, v); },
                        [state](sys::GpuDevice* d)
                        {
                            uint32_t v = 0;
                            d->getRenderState(state, &v);
                            return v;
                        }});
    };
    renderState(RenderState::fogColor, "fog colour");
    renderState(RenderState::alphaRef, "alpha reference");
    for (uint32_t stage = 0; stage < 3; ++stage)
    {
        for (TextureStageState type : {TextureStageState::colorOp, TextureStageState::alphaOp})
            list.push_back({"stage " + std::to_string(stage) + " state " +
                                std::to_string(static_cast<uint32_t>(type)),
                            [stage, type](uint32_t v)
                            { RcStateCache::instance()->setTextureStageState(stage, type, v); },
                            [stage, type](sys::GpuDevice* d, uint32_t v)
                            { d->setTextureStageState(stage, type, v); },
                            [stage, type](sys::GpuDevice* d)
                            {
                                uint32_t v = 0;
                                d->getTextureStageState(stage, type, &v);
                                return v;
                            }});
    }
    for (uint32_t sampler = 0; sampler < 3; ++sampler)
        list.push_back(
            {"sampler " + std::to_string(sampler),
             [sampler](uint32_t v)
             { RcStateCache::instance()->setSamplerState(sampler, SamplerState::minFilter, v); },
             [sampler](sys::GpuDevice* d, uint32_t v)
             { d->setSamplerState(sampler, SamplerState::minFilter, v); },
             [sampler](sys::GpuDevice* d)
             {
                 uint32_t v = 0;
                 d->getSamplerState(sampler, SamplerState::minFilter, &v);
                 return v;
             }});
    return list;
}

TEST_F(StateCacheTest, ARepeatedValueDoesNotReachTheDeviceAndANewOneDoes)
{
    for (const Slot& slot : slots())
    {
        SCOPED_TRACE(slot.name);
        // Without this, a 2 cached earlier would filter the first request and the device might
        // never see it.
        cache->reset();
        slot.throughCache(2);
        EXPECT_EQ(slot.read(device), 2u);
        // The device is changed behind the cache: asking again for the cached value is
        // filtered, so the device keeps what it was given directly.
        slot.direct(device, 7);
        slot.throughCache(2);
        EXPECT_EQ(slot.read(device), 7u);
        // The cache still holds 2, so 3 counts as new and overwrites the 7 that was written
        // directly.
        slot.throughCache(3);
        EXPECT_EQ(slot.read(device), 3u);
        // After a reset the first request reaches the device again.
        slot.direct(device, 7);
        // The cache holds 3 at this point. Without the reset the next request for 3 would be
        // filtered and the device would still read 7.
        cache->reset();
        slot.throughCache(3);
        EXPECT_EQ(slot.read(device), 3u);
    }
}

TEST_F(StateCacheTest, EveryValueIncludingAllOnesReachesTheDeviceTheFirstTime)
{
    for (const Slot& slot : slots())
    {
        SCOPED_TRACE(slot.name);
        cache->reset();
        // Starting from zero makes the two outcomes distinct: all ones means forwarded, zero means
        // filtered.
        slot.direct(device, 0);
        // All ones is the value a cache could easily reserve for "unknown". If it did, this first
        // request would be taken for a repeat and lost.
        slot.throughCache(0xFFFFFFFFu);
        EXPECT_EQ(slot.read(device), 0xFFFFFFFFu);
        slot.direct(device, 0);
        slot.throughCache(0xFFFFFFFFu);
        // The second request is filtered, which shows that all ones is also remembered like an
        // ordinary value.
        EXPECT_EQ(slot.read(device), 0u);
    }
}

TEST_F(StateCacheTest, StagesAndSamplersDoNotShareSlots)
{
    // Stage 2 has slots of its own: setting it leaves what is cached for the others intact.
    for (uint32_t stage = 0; stage < 3; ++stage)
        cache->setTextureStageState(stage, TextureStageState::colorOp, 10 + stage);
    // All values are cached before any is checked, so a shared slot would hold the later one. If
    // stages 1 and 2 shared, it would hold 12, the repeated 11 would go through, and the device
    // would read 11 and not 99.
    for (uint32_t sampler = 0; sampler < 3; ++sampler)
        cache->setSamplerState(sampler, SamplerState::addressU, 20 + sampler);
    for (uint32_t stage = 0; stage < 3; ++stage)
    {
        // 99 is none of the cached values, so reading it back can only mean that the repeated
        // request was dropped.
        device->setTextureStageState(stage, TextureStageState::colorOp, 99);
        cache->setTextureStageState(stage, TextureStageState::colorOp, 10 + stage);
        uint32_t value = 0;
        device->getTextureStageState(stage, TextureStageState::colorOp, &value);
        EXPECT_EQ(value, 99u) << "stage " << stage;
    }
    for (uint32_t sampler = 0; sampler < 3; ++sampler)
    {
        device->setSamplerState(sampler, SamplerState::addressU, 99);
        cache->setSamplerState(sampler, SamplerState::addressU, 20 + sampler);
        uint32_t value = 0;
        device->getSamplerState(sampler, SamplerState::addressU, &value);
        EXPECT_EQ(value, 99u) << "sampler " << sampler;
    }
}

TEST_F(StateCacheTest, NoTextureAfterAResetUnbindsTheTextureLeftBound)
{
    sys::GpuTexture* texture = nullptr;
    ASSERT_EQ(
        device->createTexture(2, 2, 1, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &texture),
        sys::kGpuOk);
    // A white texel would be read as white anyway: make it red to see it.
    sys::LockedRect locked;
    // Locking level 0 gives direct access to the 2 x 2 texture's four texels, which must be
    // unlocked before the texture is drawn with.
    ASSERT_EQ(texture->lockRect(0, &locked, nullptr, 0), sys::kGpuOk);
    for (int i = 0; i < 4; ++i)
        static_cast<uint32_t*>(locked.bits)[i] = 0xFFFF0000u;
    texture->unlockRect(0);

    cache->setTexture(0, texture);
    // The cache now forgets the texture while the device may still have it bound. If a reset cache
    // took "no texture" as already set, the null request below would be filtered and the red
    // texture would stay in use.
    cache->reset();
    cache->setTexture(0, nullptr);
    // With no texture, stage 0 reads opaque white: draw a point-sampled quad and look.
    device->beginScene();
    // Lighting, culling and depth testing are switched off so that neither normals, winding nor
    // old depth values can affect the quad's colour.
    device->setRenderState(RenderState::lighting, 0);
    device->setRenderState(RenderState::cullMode, static_cast<uint32_t>(sys::Cull::none));
    device->setRenderState(RenderState::zEnable, 0);
    device->setFvf(sys::kFvfPositionColourUv);
    // With identity transforms the positions are already clip coordinates, so a quad from -1 to 1
    // covers the whole 16 x 16 target.
    sys::Matrix4 identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    device->setTransform(sys::TransformType::world, identity);
    device->setTransform(sys::TransformType::view, identity);
    device->setTransform(sys::TransformType::projection, identity);
    const sys::PositionColourUvVertex quad[6] = {
        {-1, 1, 0.5f, 0xFFFFFFFFu, 0, 0},  {1, 1, 0.5f, 0xFFFFFFFFu, 1, 0},
        {-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1}, {1, 1, 0.5f, 0xFFFFFFFFu, 1, 0},
        {1, -1, 0.5f, 0xFFFFFFFFu, 1, 1},  {-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1}};
    ASSERT_EQ(device->drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, quad, sizeof quad[0]),
              sys::kGpuOk);
    device->endScene();
    RcDevice::instance()->device()->present();
    // The mask drops the top byte, so only the colour is compared. A red texture left bound would
    // give 0xFF0000 at this centre pixel, not white.
    EXPECT_EQ(RcDevice::instance()->headlessPresenter()->pixel(8, 8) & 0x00FFFFFFu, 0x00FFFFFFu);
    texture->release();
}

TEST_F(StateCacheTest, ADeviceResetForgetsWhatTheCacheKnew)
{
    cache->setRenderState(RenderState::fogColor, 0xFF102030u);
    cache->setRenderState(RenderState::alphaRef, 0);
    // The reset goes through RcDevice and not the cache, so the cache has to learn of it without a
    // call from the test.
    ASSERT_EQ(RcDevice::instance()->reset(), 1);
    // The reset device holds its defaults again; the cache must not think otherwise.
    uint32_t value = 1;
    // The variable starts at 1, so a 0 here was really stored by the device.
    device->getRenderState(RenderState::fogColor, &value);
    EXPECT_EQ(value, 0u);
    cache->setRenderState(RenderState::fogColor, 0xFF102030u);
    device->getRenderState(RenderState::fogColor, &value);
    EXPECT_EQ(value, 0xFF102030u);
    // A value equal to the device's default still goes through once: it was not known.
    device->setRenderState(RenderState::alphaRef, 5);
    // Zero was also cached before the device reset. The 5 written directly exposes a stale entry:
    // if the cache still knew 0, the device would keep 5.
    cache->setRenderState(RenderState::alphaRef, 0);
    device->getRenderState(RenderState::alphaRef, &value);
    EXPECT_EQ(value, 0u);
}

TEST_F(StateCacheTest, ANewDeviceStartsWithNothingKnown)
{
    cache->setRenderState(RenderState::fogColor, 0xFF102030u);
    RcDevice::instance()->shutdown();
    // Without a device nothing is set and nothing becomes known.
    cache->setRenderState(RenderState::alphaRef, 9);
    ASSERT_EQ(RcDevice::instance()->init(nullptr, 16, 16, 0, 0), 1);
    // The fixture's pointer belongs to the device that was shut down, so the new one is fetched
    // here.
    sys::GpuDevice* fresh = RcDevice::instance()->device();
    cache->setRenderState(RenderState::fogColor, 0xFF102030u);
    cache->setRenderState(RenderState::alphaRef, 9);
    uint32_t fog = 0, reference = 0;
    fresh->getRenderState(RenderState::fogColor, &fog);
    fresh->getRenderState(RenderState::alphaRef, &reference);
    EXPECT_EQ(fog, 0xFF102030u);
    EXPECT_EQ(reference, 9u);
}

} // namespace
