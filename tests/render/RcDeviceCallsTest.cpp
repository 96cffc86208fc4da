/*
 * Drives the RcDeviceCalls wrappers against a real RcDevice without a window and checks their
 * return codes together with the captured log. A failing call must hand back the device's error
 * code and log it, while a successful drawing sequence must log no error and leave the right
 * pixels in the presented frame. The wrappers also keep a count of live vertex buffers, which has
 * to follow creation, refusal and release. The last test shuts the device down first and expects
 * refusals with an empty log.
 */
#include "render/RcDeviceCalls.h"
#include "base/BcMatrix4.h"
#include "base/BcPlane.h"
#include "render/RcVertex.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/render/RenderTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

class DeviceCallsTest : public RenderTest
{
protected:
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. A failed init is therefore reported, but the test body still runs.
    DeviceCallsTest() { EXPECT_EQ(RcDevice::instance()->init(nullptr, 16, 16, 0, 0), 1); }
};

std::string errorLine(int code)
{
    // The closing bracket is part of the text searched for, so code 5 gives "D3D_ERROR [5]" and is
    // not found inside a line for code 51.
    return "D3D_ERROR [" + std::to_string(code) + "]";
}

TEST_F(DeviceCallsTest, AFailedCallIsLoggedWithItsCodeAndTheFrameGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<int()> call;
    };
    // The lambdas that capture by reference read these arrays when the loop below runs them, so
    // both must outlive the list of cases.
    const float values[2] = {1.0f, 2.0f};
    const RcVertex vertices[3] = {};
    const std::vector<Case> cases = {
        // Outside a scene nothing can be drawn.
        {"draw",
         [] { return RcDeviceCalls::drawPrimitive(sys::PrimitiveType::triangleList, 0, 1); }},
        {"indexed draw",
         [] {
             return RcDeviceCalls::drawIndexedPrimitive(sys::PrimitiveType::triangleList, 0, 0, 3,
                                                        0, 1);
         }},
        {"draw from memory",
         [&]
         {
             return RcDeviceCalls::drawPrimitiveUp(sys::PrimitiveType::triangleList, 1, vertices,
                                                   sizeof(RcVertex));
         }},
        {"flexible format", [] { return RcDeviceCalls::setFvf(0x4000); }},
        {"technique",
         [] { return RcDeviceCalls::setEffectTechnique(RcDevice::kFreeForm, "VsShadow"); }},
        {"matrix",
         [] {
             // The setter cases pair an effect with a name or a kind of value it must refuse. Here
             // a whole matrix is offered to a parameter that the drawing test fills with eight
             // floats on another effect.
             return RcDeviceCalls::setEffectMatrix(RcDevice::kShadow, "g_fTexture",
                                                   BcMatrix4::identity());
         }},
        {"floats",
         [&] { return RcDeviceCalls::setEffectFloats(RcDevice::kLensFlare, "g_fY", values, 2); }},
        {"float", [] { return RcDeviceCalls::setEffectFloat(RcDevice::kFreeForm, "g_fY", 1.0f); }},
        {"plane",
         []
         {
             return RcDeviceCalls::setEffectPlane(RcDevice::kShadow, "g_fFog",
                                                  BcPlane(0.0f, 1.0f, 0.0f, 2.0f));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Zero counts as success, so a call that sets no failure code cannot pass the check for a
        // negative result.
        int result = 0;
        const std::string log = logOf([&] { result = c.call(); });
        EXPECT_LT(result, 0);
        // The code in the log must be the one returned, which ties the line to this call and not
        // just to some error.
        EXPECT_NE(log.find(errorLine(result)), std::string::npos) << log;
    }
}

TEST_F(DeviceCallsTest, CheckResultReportsEveryNonZeroResult)
{
    struct Case
    {
        int result;
        int32_t expected;
    };
    // Any non-zero result is a failure here, including the positive 5, so a test for negative
    // codes alone would not do. The returned value is turned round: 0 gives 1, the others give 0.
    for (const Case& c : {Case{0, 1}, Case{5, 0}, Case{-2005530516, 0}, Case{-1, 0}})
    {
        SCOPED_TRACE(c.result);
        int32_t checked = -1;
        const std::string log =
            logOf([&] { checked = RcDeviceCalls::checkResult(c.result, "test"); });
        EXPECT_EQ(checked, c.expected);
        // Checked in both directions: the line has to be present for a non-zero code, and
        // "D3D_ERROR [0]" has to be absent for success.
        EXPECT_EQ(log.find(errorLine(c.result)) != std::string::npos, c.result != 0) << log;
        EXPECT_EQ(log.find("test"), std::string::npos);
    }
}

TEST_F(DeviceCallsTest, VertexBuffersAreCountedWhileTheyLive)
{
    // The device holds default pool objects of its own, such as its render targets, so the end of
    // the test compares with this starting figure and not with zero.
    const int defaultPoolBefore = RcDevice::instance()->device()->liveDefaultPoolObjects();
    sys::GpuVertexBuffer* first = nullptr;
    sys::GpuVertexBuffer* second = nullptr;
    EXPECT_EQ(
        RcDeviceCalls::createVertexBuffer(640, sys::kUsageWriteOnly, 0, sys::Pool::managed, &first),
        sys::kGpuOk);
    EXPECT_EQ(RcDeviceCalls::createVertexBuffer(64, sys::kUsageDynamic, sys::kFvfEngineVertex,
                                                sys::Pool::defaultPool, &second),
              sys::kGpuOk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length(), 640u);
    EXPECT_EQ(second->fvf(), sys::kFvfEngineVertex);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 2);

    // A buffer of length 0 is refused. The refusal must leave the pointer null and the count at 2,
    // or the count would never get back to zero.
    sys::GpuVertexBuffer* failed = nullptr;
    const std::string log =
        logOf([&] { RcDeviceCalls::createVertexBuffer(0, 0, 0, sys::Pool::managed, &failed); });
    EXPECT_EQ(failed, nullptr);
    EXPECT_NE(log.find("D3D_ERROR ["), std::string::npos);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 2);

    // Release takes the address of the pointer so that it can null it. That makes the repeated
    // release harmless: the count goes from 2 to 1, stays at 1, and reaches 0 with the second
    // buffer.
    RcDeviceCalls::release(&first);
    EXPECT_EQ(first, nullptr);
    RcDeviceCalls::release(&first);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 1);
    RcDeviceCalls::release(&second);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 0);
    EXPECT_EQ(RcDevice::instance()->device()->liveDefaultPoolObjects(), defaultPoolBefore);
}

// A quad over the left half of the target in clip space, drawn through an effect with a
// local-to-screen matrix that moves it right by half the screen.
TEST_F(DeviceCallsTest, EffectsDrawWithTheParametersSetByName)
{
    RcVertex quad[6];
    // Two triangles with x from -1 to 0 and the full height. Moved right by 1 they cover x from 0
    // to 1, which is pixels 8 to 15 of the 16 pixel wide target.
    const float corners[6][2] = {{-1, 1}, {0, 1}, {-1, -1}, {0, 1}, {0, -1}, {-1, -1}};
    for (int i = 0; i < 6; ++i)
    {
        quad[i] = RcVertex();
        quad[i].position = {corners[i][0], corners[i][1], 0.5f};
        quad[i].colour = 0xFF00FF00u;
        quad[i].texCoord0 = {0.0f, 0.0f};
    }
    BcMatrix4 moveRight = BcMatrix4::identity();
    moveRight.setTranslation({1.0f, 0.0f, 0.0f});
    const float numbers[4] = {0.0f, 0.5f, 1.0f, 256.0f};
    const float texture[8] = {1, 0, 1, 0, 0, 1, 1, 0};
    const float diffuseAndEmissive[8] = {1, 1, 1, 1, 0, 0, 0, 0};

    sys::GpuDevice* device = RcDevice::instance()->device();
    // Draws outside a scene fail, as the first test shows, so the scene has to be open before the
    // effect is used.
    device->beginScene();
    device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    const std::string log = logOf(
        [&]
        {
            EXPECT_EQ(RcDeviceCalls::setDeclaration(RcDevice::kFreeForm), sys::kGpuOk);
            EXPECT_EQ(RcDeviceCalls::setEffectTechnique(RcDevice::kFreeForm, "VsFreeForm"), 0);
            EXPECT_EQ(RcDeviceCalls::setEffectFloats(RcDevice::kFreeForm, "g_fNumbers", numbers, 4),
                      0);
            EXPECT_EQ(
                RcDeviceCalls::setEffectMatrix(RcDevice::kFreeForm, "g_m4LocalToScreen", moveRight),
                0);
            EXPECT_EQ(RcDeviceCalls::setEffectFloats(RcDevice::kFreeForm, "g_fTexture", texture, 8),
                      0);
            EXPECT_EQ(RcDeviceCalls::setEffectFloats(RcDevice::kFreeForm, "g_fDiffuseAndEmissive",
                                                     diffuseAndEmissive, 8),
                      0);
            EXPECT_EQ(
                RcDeviceCalls::setEffectFloat(RcDevice::kFreeForm, "g_fOneOverFogDistance", 0.0f),
                0);
            EXPECT_EQ(RcDeviceCalls::setEffectPlane(RcDevice::kFreeForm, "g_fFog",
                                                    BcPlane(0.0f, 0.0f, 1.0f, 4.0f)),
                      0);
            RcDeviceCalls::beginEffect(RcDevice::kFreeForm);
            EXPECT_EQ(RcDeviceCalls::drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, quad,
                                                     sizeof(RcVertex)),
                      0);
            RcDeviceCalls::endEffect(RcDevice::kFreeForm);
        });
    EXPECT_EQ(log.find("D3D_ERROR"), std::string::npos) << log;
    // The plane is read back from the effect to show that its four numbers arrive in constructor
    // order: the third is 1 and the fourth is 4.
    float plane[4] = {};
    RcDevice::instance()->effect(RcDevice::kFreeForm)->getFloatArray("g_fFog", plane, 4);
    EXPECT_EQ(plane[2], 1.0f);
    EXPECT_EQ(plane[3], 4.0f);

    RcDevice::instance()->present();
    const sys::HeadlessPresenter* frame = RcDevice::instance()->headlessPresenter();
    // Pixel 2 lies where the quad would be without the matrix, so it must keep the black of the
    // clear. Pixel 13 lies in the moved quad. Its alpha is masked out, and only the green vertex
    // colour is compared.
    EXPECT_EQ(frame->pixel(2, 8), 0xFF000000u);
    EXPECT_EQ(frame->pixel(13, 8) & 0x00FFFFFFu, 0x0000FF00u);
}

TEST_F(DeviceCallsTest, WithoutADeviceOrEffectNothingIsCalled)
{
    // The fixture has already initialised the device, so it is taken away again to reach the state
    // without device and effects.
    RcDevice::instance()->shutdown();
    sys::GpuVertexBuffer* buffer = nullptr;
    const std::string log = logOf(
        [&]
        {
            EXPECT_EQ(RcDeviceCalls::createVertexBuffer(64, 0, 0, sys::Pool::managed, &buffer),
                      sys::kGpuInvalidCall);
            EXPECT_EQ(RcDeviceCalls::drawPrimitive(sys::PrimitiveType::triangleList, 0, 1),
                      sys::kGpuInvalidCall);
            EXPECT_EQ(RcDeviceCalls::setEffectFloat(RcDevice::kStaticScene, "g_fY", 0.0f),
                      sys::kGpuInvalidCall);
            RcDeviceCalls::beginEffect(RcDevice::kStaticScene);
            RcDeviceCalls::endEffect(RcDevice::kStaticScene);
        });
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 0);
    // Unlike a call the device refuses, a call that finds no device returns the invalid call code
    // without logging anything.
    EXPECT_EQ(log, "");
}

} // namespace
