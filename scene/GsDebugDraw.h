#pragma once

#include "base/BcSingletonObject.h"

class BcBox;
class BcVector3;

// Developer aids: coloured lines queued with the graphics facade and drawn by the renderer
// at the end of the frame. Colours are red, green, blue; alpha is 1 at both ends.
class GsDebugDraw : public BcSingletonObject<GsDebugDraw>
{
    BC_DECLARE_CLASS(GsDebugDraw, BcSingletonObject<GsDebugDraw>)

public:
    void line(const BcVector3& a, const BcVector3& b, float red, float green, float blue);
    // origin -> origin + direction x length.
    void ray(const BcVector3& origin, const BcVector3& direction, float length, float red,
             float green, float blue);
    // Three lines of length 2 x size through the centre, along x, y and z.
    void cross(const BcVector3& centre, float size, float red, float green, float blue);
    // The twelve edges of the box.
    void box(const BcBox& box, float red, float green, float blue);
};

void debugDrawLine(const BcVector3& a, const BcVector3& b, float red, float green, float blue);
void debugDrawRay(const BcVector3& origin, const BcVector3& direction, float length, float red,
                  float green, float blue);
void debugDrawCross(const BcVector3& centre, float size, float red, float green, float blue);
void debugDrawBox(const BcBox& box, float red, float green, float blue);
