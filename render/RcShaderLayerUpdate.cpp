/*
 * Works out what a layer shows at one moment: its current map, its multiply and add colours and
 * its texture matrix. update sets the colours and the matrix afresh, so their values do not build
 * up from call to call; startTextureMatrix, applyModifiers, the fade and finishTextureMatrix
 * depend on running in that order. What carries over is the RcLayerState, whose mode and
 * visibility advanceFade changes.
 */
#include "base/BcMaths.h"
#include "render/RcLayerState.h"
#include "render/RcShaderLayer.h"

#include <cmath>

void RcShaderLayer::update(float time, RcLayerState* state)
{
    if (!state)
        state = m_ownState;
    matrixAnimated = 0;
    const int32_t frames = static_cast<int32_t>(maps.size());
    // The whole sequence runs animFrequency times a second: 4 maps at 0.5 and time 1.5 give
    // position 3, so map 3. With fewer than two maps currentMap stays as it was.
    if (frames > 1)
    {
        // Times before 0 wrap onto the sequence as later ones do, and every frame index
        // stays inside the maps.
        float position = floatMod(static_cast<float>(frames) * animFrequency * time,
                                  static_cast<float>(frames));
        if (position < 0.0f)
            position += static_cast<float>(frames);
        int32_t frame = fastFloor(position);
        // Adding the frame count to a tiny negative remainder can round to the count itself, one
        // past the last map.
        if (frame >= frames)
            frame -= frames;
        currentMap = frame >= 0 && frame < frames ? frame : 0;
    }
    if (rgbGenIdentity)
    {
        colourMultiply = {0.0f, 0.0f, 0.0f, 0.0f};
        colourAdd = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    else
    {
        colourMultiply = {1.0f, 1.0f, 1.0f, 1.0f};
        colourAdd = {0.0f, 0.0f, 0.0f, 0.0f};
    }
    startTextureMatrix();
    applyModifiers(time);
    float alpha = 1.0f;
    // The fade comes after the modifiers because applyAlpha must see whether alpha has already
    // been replaced.
    if (state && advanceFade(time, *state, alpha))
        applyAlpha(alpha);
    if (texOrigin.x != 0.5f || texOrigin.y != 0.5f)
        matrixAnimated = 1;
    finishTextureMatrix();
}

// Rotation and scaling act about the texture origin: the matrix starts by moving the origin
// to 0 and finishes by moving it back.
void RcShaderLayer::startTextureMatrix()
{
    textureMatrix.set(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -texOrigin.x, -texOrigin.y, 1.0f);
}

void RcShaderLayer::finishTextureMatrix()
{
    // Adding to the last row equals a final move by the origin. A kScaleU value of 2 about 0.5
    // takes the row's x from -0.5 to -0.25, then to 0.25, so u = 0.5 still maps to 0.5.
    BcVector3& last = textureMatrix.row(2);
    last = {last.x + texOrigin.x, last.y + texOrigin.y, 1.0f};
}

// List order matters: a scroll placed before a rotation or scale is itself rotated or scaled.
void RcShaderLayer::applyModifiers(float time)
{
    for (RcLayerModifier& modifier : modifiers)
    {
        modifier.evaluator->evaluateIfChanged(time);
        const float e = modifier.evaluator->value();
        switch (modifier.kind)
        {
        case RcLayerModifier::kRotate:
        {
            const float angle = degreesToRadians(e);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            textureMatrix.multiplyAssign(BcMatrix3({c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}));
            matrixAnimated = 1;
            break;
        }
        case RcLayerModifier::kScaleU:
        case RcLayerModifier::kScaleV:
            // A scale of 0 has no inverse: the matrix stays as it is.
            if (e != 0.0f)
            {
                const bool u = modifier.kind == RcLayerModifier::kScaleU;
                // The matrix gets the reciprocal: a value of 2 halves the coordinate, so the
                // texture looks twice as large.
                textureMatrix.multiplyAssign(BcMatrix3({u ? 1.0f / e : 1.0f, 0.0f, 0.0f},
                                                       {0.0f, u ? 1.0f : 1.0f / e, 0.0f},
                                                       {0.0f, 0.0f, 1.0f}));
            }
            matrixAnimated = 1;
            break;
        case RcLayerModifier::kScrollU:
            textureMatrix.row(2).x += e;
            matrixAnimated = 1;
            break;
        case RcLayerModifier::kScrollV:
            textureMatrix.row(2).y += e;
            matrixAnimated = 1;
            break;
        default:
        {
            const int channel = modifier.kind - RcLayerModifier::kRed;
            if (channel < 0 || channel > 3)
                break;
            colourMultiply.element(channel) = 0.0f;
            colourAdd.element(channel) = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
            break;
        }
        }
    }
}

// Returns false for modes outside kSet to kStrobe and then leaves value as the caller set it.
bool RcShaderLayer::advanceFade(float time, RcLayerState& state, float& value)
{
    const int32_t mode = state.fadeMode;
    if (mode < RcLayerState::kSet || mode > RcLayerState::kStrobe)
        return false;
    state.visible = 1;
    const float from = state.fadeFrom;
    const float to = state.fadeTo;
    bool finished = false;
    if (mode == RcLayerState::kSet)
    {
        value = from;
        finished = true;
    }
    else
    {
        // A fade of no duration is over as soon as it starts.
        const bool instant = state.fadeDuration == 0.0f;
        float s = instant ? 1.0f : (time - state.fadeStart) / state.fadeDuration;
        if (mode == RcLayerState::kFade)
        {
            s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
            value = from + (to - from) * s;
            finished = s >= 1.0f;
        }
        else
        {
            // A pulse stops at 1, while a strobe past 1 keeps the fraction and starts over: 2.25
            // becomes 0.25.
            if (mode == RcLayerState::kPulse)
                s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
            else if (s > 1.0f)
                s -= static_cast<float>(fastFloor(s));
            if (instant)
                s = 1.0f;
            if (s < 0.5f)
                value = from + (to - from) * 2.0f * s;
            else
            {
                // The second half returns from fadeTo to fadeFrom. Between 0 and 1, s = 0.25 and s
                // = 0.75 both give 0.5.
                const float back = (s - 0.5f) * 2.0f;
                value = to + (from - to) * back;
                finished = back >= 1.0f;
            }
        }
    }
    if (!finished)
        return true;
    // A fade that ends part-way keeps its mode and holds its value.
    if (value == 0.0f)
    {
        state.fadeMode = RcLayerState::kNoFade;
        state.visible = 0;
        state.blendOverride = 0;
    }
    else if (value == 1.0f)
    {
        state.fadeMode = RcLayerState::kNoFade;
        state.blendOverride = 0;
    }
    return true;
}

void RcShaderLayer::applyAlpha(float value)
{
    // A multiply of 1 means nothing has replaced the alpha yet, so the fade becomes the alpha.
    // Otherwise it scales the constant: 0.8 with a fade of 0.5 gives 0.4.
    if (colourMultiply.a == 1.0f)
    {
        colourMultiply.a = 0.0f;
        colourAdd.a = value;
    }
    else
        colourAdd.a *= value;
}
