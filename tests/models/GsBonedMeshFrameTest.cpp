#include "models/GsAnim.h"
#include "tests/models/BonedModelTestSupport.h"
#include "tools/AnimWriter.h"

#include <cmath>

// The written arm, posed by a written animation, drawn on the headless 64 x 48 frame with
// identity view matrices: model units are clip space and the shoulder sits at pixel (32, 24).
TEST_F(BonedModelTest, AWrittenArmPosedByAWrittenAnimationCoversTheRightPixels)
{
    GsBonedMesh* mesh = load("arm", armScript());
    ASSERT_NE(mesh, nullptr);
    tools::AnimFile file;
    file.endTime = 1000;
    // A quarter turn at the end that raises the arm: with row vectors the quaternion's angle
    // turns points the other way round.
    const float half = -static_cast<float>(M_PI) * 0.25f;
    tools::AnimKey still, turned;
    turned.time = 1000;
    turned.rotation[2] = std::sin(half);
    turned.rotation[3] = std::cos(half);
    tools::AnimKey elbowStart, elbowEnd;
    elbowStart.position[0] = elbowEnd.position[0] = 0.4f;
    elbowEnd.time = 1000;
    file.tracks = {{still, turned}, {elbowStart, elbowEnd}};
    write("Anims/raise.anim", tools::writeAnim(file));
    GsAnim anim;
    ASSERT_TRUE(anim.read("Anims/raise.anim"));

    auto instance = instanceOf(mesh);
    instance->setTransform(BcMatrix4::identity());
    const auto drawnAt = [&](float time)
    {
        anim.samplePose(instance->skeleton(), time, 1.0f);
        instance->skeleton().update();
        return frame([&] { instance->render(); });
    };
    const auto covered = [](const sys::HeadlessPresenter& shown, int x, int y)
    { return shown.pixel(x, y) != shown.pixel(2, 2); };

    const sys::HeadlessPresenter& atRest = drawnAt(0.0f);
    EXPECT_TRUE(covered(atRest, 40, 24));  // upper arm
    EXPECT_TRUE(covered(atRest, 52, 24));  // forearm, skinned by the elbow
    EXPECT_FALSE(covered(atRest, 32, 12)); // nothing above the shoulder
    EXPECT_FALSE(covered(atRest, 20, 24)); // nor left of it

    const sys::HeadlessPresenter& raised = drawnAt(1000.0f);
    EXPECT_TRUE(covered(raised, 32, 16));
    EXPECT_TRUE(covered(raised, 32, 6));
    EXPECT_FALSE(covered(raised, 44, 24));
    EXPECT_FALSE(covered(raised, 32, 36)); // not below
}
