#pragma once

#include "base/BcPooledString.h"
#include "base/BcVector3.h"
#include "objects/LightningBolt.h"
#include "scene/GsLineStrip.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <vector>

class GsBitmap;

// Electric bolts between two points (its own position, or two named objects): chains of
// camera-facing textured segments in one colour whose alpha follows a script value. A
// spline bolt (kind 0) runs through randomly displaced control points that morph slowly
// from one random shape into the next, jittered afresh each draw; a straight bolt (kind 1)
// is cut into equal pieces whose inner points are jittered each draw. Other kinds draw
// nothing. Bolt, control-point and piece counts are held to limits (logged once).
class Lightning : public GsVisibleObject
{
    BC_DECLARE_CLASS(Lightning, GsVisibleObject)

public:
    static constexpr int32_t kMaxBolts = 64;
    static constexpr int32_t kMaxPointsPerBolt = 1024;
    static constexpr int32_t kMaxPiecesPerBolt = 1024;
    // Segments one record's bolts may draw a frame together (bolts times pieces): four bolts
    // at their cap of pieces.
    static constexpr int32_t kMaxSegments = 4096;

    // The numbers of the object's record.
    struct Shape
    {
        float unused[2] = {0.0f, 0.0f};
        int32_t kind = 0;        // 0 spline, 1 straight
        int32_t boltCount = 1;
        float piecesPer100 = 10.0f;
        float jitter = 0.0f;
        float jitterBoostChance = 0.0f; // percent
        float jitterBoostMin = 0.0f;
        float jitterBoostMax = 0.0f;
        float pointsPer100 = 1.0f;     // spline control points per 100 units
        float displacement = 0.0f;     // spline displacement radius
        float displacementBoostChance = 0.0f; // percent
        float displacementBoostMin = 0.0f;
        float displacementBoostMax = 0.0f;
        float morphBase = 1.0f;
        float morphRandom = 0.0f;
    };

    // visibility: bolts show while it is 1 or more (and then the object moves to the end
    // point); width: width factor of every segment; brightness: alpha of the colour. The
    // name ids may be empty (the own position serves). The bitmap is not owned.
    Lightning(const BcString& name, int32_t zoneIndex, const BcVector3& position,
              const GsScriptValue& visibility, const Shape& shape, const GsScriptValue& width,
              const GsScriptValue& brightness, const BcPooledString& startObject,
              const BcPooledString& endObject, int32_t on, GsBitmap* bitmap);
    ~Lightning() override;

    // The base text, then a blue box around both end points grown by 10.
    void appendDebugText(const BcString& prefix) override;
    // "on": the on flag as a number.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch" n: on flag; "from" / "to" name: the start / end object.
    void handleMessage() override;
    // Finds the end points and places the visibility record around them.
    void updateRenderItems() override;
    // Every bolt from the start point to the end point.
    void draw() override;

    // One spline bolt from s to e; its shape morphs by the frame's delta.
    void drawSplineBolt(const BcVector3& s, const BcVector3& e, LightningBolt& bolt);
    // One straight bolt from s to e.
    void drawStraightBolt(const BcVector3& s, const BcVector3& e);

    const BcVector3& startPoint() const { return m_start; }
    const BcVector3& endPoint() const { return m_end; }
    int32_t isOn() const { return m_on; }
    int32_t boltCount() const { return m_shape.boltCount; }
    const Shape& shape() const { return m_shape; }
    const GsScriptValue& visibility() const { return m_visibility; }
    const GsScriptValue& width() const { return m_width; }
    const GsScriptValue& brightness() const { return m_brightness; }
    GsBitmap* bitmap() const { return m_bitmap; }
    const std::vector<LightningBolt>& bolts() const { return m_bolts; }
    const GsLineStrip& lineStrip() const { return m_strip; }
    // Pieces a bolt may be cut into, at most kMaxPiecesPerBolt (and at least 1): what the
    // venue gives the record.
    void setPieceLimit(int32_t pieces);
    int32_t pieceLimit() const { return m_pieceLimit; }
    // The venue had no room for the record: it draws nothing from now on.
    void leaveOut();
    bool leftOut() const { return m_leftOut; }
    // The pieces a bolt of `kind` between points `length` apart is cut into before any limit
    // (spline and straight bolts work it out alike, up to rounding); may be NaN or huge for a
    // bad record.
    static double wantedPieces(int32_t kind, double length, float piecesPer100);
    // Where the bolts start and end now: the named objects' positions, else the own one.
    BcVector3 currentStart() const { return objectPosition(m_startObject, m_position); }
    BcVector3 currentEnd() const { return objectPosition(m_endObject, m_position); }
    // Segments drawn by the last draw.
    int32_t lastSegmentCount() const { return m_segments; }

private:
    void segmentTo(const BcVector3& point, float width);
    BcVector3 objectPosition(const BcPooledString& nameId, const BcVector3& fallback) const;
    int32_t limitedCount(double wanted, int32_t low, int32_t high);

    GsLineStrip m_strip;
    GsBitmap* m_bitmap;
    std::vector<LightningBolt> m_bolts;
    BcVector3 m_start;
    BcVector3 m_end;
    int32_t m_on;
    BcVector3 m_position;
    GsScriptValue m_visibility;
    Shape m_shape;
    GsScriptValue m_width;
    GsScriptValue m_brightness;
    BcPooledString m_startObject;
    BcPooledString m_endObject;
    GsTransform m_transform;
    std::vector<BcVector3> m_points;
    int32_t m_segments = 0;
    bool m_limitLogged = false;
    bool m_leftOut = false;
    int32_t m_pieceLimit = kMaxPiecesPerBolt;
};
