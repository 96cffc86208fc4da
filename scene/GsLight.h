#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "base/BcRefPointer.h"
#include "base/BcSphere.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "render/RcShader.h"
#include "world/GsProximityMember.h"

#include <cstdint>

class GsWorldTriangle;

// A dynamic light: a coloured point light with a radius. Draw entries point at it (up to four
// each) for the per-vertex lighting of skinned meshes; it joins the proximity set as a light
// member (its owner is the light itself) with a box that covers its radius; and it draws
// itself onto level triangles as a projected texture of its shader, spanning a square of
// twice the radius around it.
//
// The base part (position, radius, brightness, ambient and diffuse colours) is what the
// skinned draw reads; `colour` is the colour projected onto level triangles. Main thread only.
class GsLight : public GsProximityMember
{
public:
    // What the skinned draw makes of `type`: 0 directional (position holds the direction the
    // light shines from), 1 point; other values light nothing there. The type is also the
    // bit mask the proximity set's findNearest matches (3: models and brushes).
    enum Type : int32_t
    {
        kDirectional = 0,
        kPoint = 1,
    };
    // A new light's type: both proximity bits, so models and brushes find it.
    static constexpr int32_t kDefaultType = 3;

    GsLight();
    // A copy keeps this light as its member's owner and takes its own shader reference.
    GsLight(const GsLight& other);
    GsLight& operator=(const GsLight& other);
    ~GsLight() override = default;

    // Base part.
    int32_t isEnabled() const { return enabled; }
    void setEnabled(int32_t on) { enabled = on; }
    void setRadius(float value) { radius = value; }
    void setIntensity(float value) { brightness = value; }
    const RcColour& diffuseColour() const { return m_diffuseColour; }
    void setDiffuseColour(const RcColour& value) { m_diffuseColour = value; }
    const RcColour& thirdColour() const { return m_thirdColour; }
    void setThirdColour(const RcColour& value) { m_thirdColour = value; }

    // The projected texture's shader (a counted reference is held); null draws nothing.
    void setShader(RcShader* shader) { m_shader.assign(shader); }
    RcShader* shader() const { return m_shader.get(); }

    // Box = position -/+ radius on every axis, sphere = position with the radius; also
    // refreshes the type bits the proximity set matches. Owners call it before they add the
    // light to the set again.
    void updateBounds();
    BcSphere boundingSphere() const override { return m_sphere; }

    // Prepares drawing onto triangles placed by `matrix`: the drawing position, the colour
    // bytes and the radius terms; opens a freeform batch of the shader.
    void updateTransform(const BcMatrix4& matrix);
    // Draws the light onto one triangle when the triangle's plane lies within the radius and
    // its corners are not all beyond one side of the light's square. Always 1 (go on).
    int32_t lightTriangle(const GsWorldTriangle& triangle);
    // Ends a light-drawing pass; nothing to do.
    void noOp() {}

    const BcVector3& drawPosition() const { return m_drawPosition; }
    // Vertices added since the last updateTransform.
    uint16_t vertexCount() const { return m_vertexCount; }

    int32_t enabled = 1;
    BcVector3 position = {-1.0f, -1.0f, -1.0f};
    float radius = 1000.0f;
    float brightness = 1.0f;
    RcColour ambientColour = {0.25f, 0.25f, 0.25f, 1.0f};
    int32_t type = kDefaultType;
    RcColour colour = {1.0f, 1.0f, 1.0f, 1.0f}; // projected onto level triangles

private:
    // The vertex alpha of a triangle at `distance` from the light's plane.
    uint32_t intensityAt(float distance) const;

    RcColour m_diffuseColour = {1.0f, 1.0f, 1.0f, 1.0f};
    RcColour m_thirdColour = {0.0f, 0.0f, 0.0f, 1.0f};
    BcSphere m_sphere;
    BcRefPointer<RcShader> m_shader;

    BcVector3 m_drawPosition = {0.0f, 0.0f, 0.0f};
    float m_radius = 0.0f;
    float m_inverseRadius = 0.0f;
    float m_255OverRadius = 0.0f;
    float m_inverseDiameter = 0.0f;
    uint8_t m_red = 255;
    uint8_t m_green = 255;
    uint8_t m_blue = 255;
    float m_alpha = 1.0f;
    uint16_t m_vertexCount = 0;
};
