/*
 * Draws bolts as chains of line-strip segments between two points that are looked up again on each
 * update. updateRenderItems stores the end points and places the visibility box, and draw then
 * uses those stored points, so it relies on an earlier update. Spline bolts keep their random
 * offsets in their LightningBolt between draws, which lets the shape morph, while straight bolts
 * keep nothing. Both kinds work out a piece count, hold it to the piece limit and send their
 * points through segmentTo, which shares the strip and the segment counter.
 */
#include "objects/Lightning.h"

#include "base/BcBox.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMaths.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "scene/GsDebugDraw.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObject.h"
#include "world/GsZone.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

constexpr float kTwoPi = 6.2831855f;
// How far the visibility box reaches past each end point.
constexpr float kBoxMargin = 16.0f;

// A random boost of min .. max taken `chance` percent of the time, else 0.
float boost(float chance, float low, float high)
{
    // With a chance of 25, a roll of 0.2 becomes 20 and passes; a second roll then picks a value
    // between low and high. Callers add 1 to the result, so 0 means no boost.
    if (chance != 0.0f && randomUnit() * 100.0f < chance)
        return low + randomUnit() * (high - low);
    return 0.0f;
}

// The box holding both points, grown by `margin` on every side.
BcBox endsBox(const BcVector3& a, const BcVector3& b, float margin)
{
    BcBox box;
    // Both corners are added for each point, so it does not matter which end has the larger
    // coordinates.
    box.setEmpty();
    box.addPoint(a - BcVector3{margin, margin, margin});
    box.addPoint(a + BcVector3{margin, margin, margin});
    box.addPoint(b - BcVector3{margin, margin, margin});
    box.addPoint(b + BcVector3{margin, margin, margin});
    return box;
}

BcVector2 offsetPair(float radius, float boostFactor)
{
    const float angle = randomUnit() * kTwoPi;
    const float r = randomUnit() * radius * (1.0f + boostFactor);
    return {r * std::sin(angle), r * std::cos(angle)};
}

} // namespace

Lightning::Lightning(const BcString& name, int32_t zoneIndex, const BcVector3& position,
                     const GsScriptValue& visibility, const Shape& shape,
                     const GsScriptValue& width, const GsScriptValue& brightness,
                     const BcPooledString& startObject, const BcPooledString& endObject,
                     int32_t on, GsBitmap* bitmap)
    : GsVisibleObject(name, &m_transform, zoneIndex, 1),
      m_bitmap(bitmap),
      m_start(position),
      m_end(position),
      m_on(on),
      m_position(position),
      m_visibility(visibility),
      m_shape(shape),
      m_width(width),
      m_brightness(brightness),
      m_startObject(startObject),
      m_endObject(endObject)
{
    m_transform.position = position;
    // The record's count is taken as it comes only within sane bounds.
    if (m_shape.boltCount < 0)
        m_shape.boltCount = 0;
    if (m_shape.boltCount > kMaxBolts)
    {
        logError("Lightning %s: %d bolts, drawing %d\n", nameId().c_str(),
                 static_cast<int>(m_shape.boltCount), static_cast<int>(kMaxBolts));
        m_shape.boltCount = kMaxBolts;
    }
    // Must follow the bounds above: a negative count would turn into a huge size here.
    m_bolts.resize(static_cast<std::size_t>(m_shape.boltCount));
    m_strip.setBitmap(bitmap);
    m_strip.colour = 0xFFFFFFFFu;
    GsMessageTargetRegistry::instance()->remove(this);
}

Lightning::~Lightning() = default;

void Lightning::appendDebugText(const BcString& prefix)
{
    GsVisibleObject::appendDebugText(prefix);
    debugDrawBox(endsBox(m_start, m_end, 10.0f), 0.0f, 0.0f, 1.0f);
}

BcVariant Lightning::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().on)
        return BcVariant(static_cast<float>(m_on));
    return GsVisibleObject::getProperty(property, text);
}

void Lightning::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    if (!message->isCommand())
    {
        const BcString& name = message->name().string();
        if (name.compareNoCase("switch") == 0)
        {
            m_on = truncateToInt(message->argumentText(0).number());
            finishMessage();
            return;
        }
        const bool from = name.compareNoCase("from") == 0;
        if (from || name.compareNoCase("to") == 0)
        {
            const BcPooledString id =
                GsObjectRegistry::instance()->objectName(message->argumentText(0).text());
            (from ? m_startObject : m_endObject) = id;
            finishMessage();
            return;
        }
    }
    GsWorldObject::handleMessage();
}

// Looks the id up on each call, so a named object that moves is followed and one that cannot be
// found gives the fallback. The class check has to come before the static_cast.
BcVector3 Lightning::objectPosition(const BcPooledString& nameId, const BcVector3& fallback) const
{
    if (nameId.isEmpty())
        return fallback;
    GsNamedObject* found = GsObjectRegistry::instance()->findObject(nameId);
    if (!found || !found->isKindOf(GsWorldObject::staticClassId()))
        return fallback;
    GsWorldObject* object = static_cast<GsWorldObject*>(found);
    return object->transform() ? object->transform()->position : fallback;
}

void Lightning::updateRenderItems()
{
    if (!m_on || m_leftOut)
    {
        enabled = 0;
        return;
    }
    enabled = 1;
    // The fallback is m_position and not the transform, because the transform is moved to the end
    // point below and would otherwise pull the start along with it.
    m_start = objectPosition(m_startObject, m_position);
    m_end = objectPosition(m_endObject, m_position);
    if (m_visibility.value() >= 1.0f)
        m_transform.position = m_end;

    const BcBox box = endsBox(m_start, m_end, kBoxMargin);
    const BcVector3 centre = box.center();
    BcMatrix4 placement = BcMatrix4::identity();
    placement.setTranslation(centre);
    // The placement already carries the centre, so the box is given relative to it. Ends at x 0
    // and 100 give a world box from -16 to 116 with its centre at 50, and a local box from -66 to
    // 66.
    place(currentZone(), placement, endsBox(m_start - centre, m_end - centre, kBoxMargin));
}

void Lightning::draw()
{
    // Reset before the early return, so that a draw that shows nothing reports 0 segments.
    m_segments = 0;
    if (!m_on || m_leftOut || m_visibility.value() < 1.0f)
        return;
    for (LightningBolt& bolt : m_bolts)
    {
        if (m_shape.kind == 0)
            drawSplineBolt(m_start, m_end, bolt);
        else if (m_shape.kind == 1)
            drawStraightBolt(m_start, m_end);
    }
}

void Lightning::setPieceLimit(int32_t pieces)
{
    // The lower bound of 1 keeps the limit from falling below the minimum count that both bolt
    // kinds pass to limitedCount.
    m_pieceLimit = std::clamp(pieces, 1, kMaxPiecesPerBolt);
}

void Lightning::leaveOut()
{
    // Nothing in this class clears the flag again. The record is disabled here as well, without
    // waiting for the next update.
    m_leftOut = true;
    enabled = 0;
}

double Lightning::wantedPieces(int32_t kind, double length, float piecesPer100)
{
    const double pieces = static_cast<double>(piecesPer100);
    // Each kind keeps its own order of the products: a floor at a whole number must come out
    // the same as in its draw.
    return kind == 0 ? std::floor(length * 0.01 * pieces) : std::floor(length * pieces * 0.01);
}

// Cuts to a whole number within low and high: 7.9 gives 7, and 2000 against a high of 1024 gives
// 1024. The first time the upper limit is hit is logged, later ones are silent for this object.
int32_t Lightning::limitedCount(double wanted, int32_t low, int32_t high)
{
    // Also catches NaN and the infinities of a bad record before they meet an integer.
    if (!(wanted >= static_cast<double>(low)))
        return low;
    if (wanted > static_cast<double>(high))
    {
        if (!m_limitLogged)
            logError("Lightning %s: a bolt of %.0f points or pieces, drawing %d\n",
                     nameId().c_str(), wanted, static_cast<int>(high));
        m_limitLogged = true;
        return high;
    }
    return static_cast<int32_t>(wanted);
}

// Draws from the strip's current start to the point, then makes that point the next start. The
// caller must set the start and zero m_segments before a bolt, since the first segment is drawn
// with 0 and the following ones with 1.
void Lightning::segmentTo(const BcVector3& point, float width)
{
    m_strip.end() = point;
    m_strip.draw(width, m_segments == 0 ? 0 : 1);
    m_strip.start() = point;
    ++m_segments;
}

void Lightning::drawSplineBolt(const BcVector3& s, const BcVector3& e, LightningBolt& bolt)
{
    const BcVector3 span = e - s;
    const double length = static_cast<double>(span.length()) * 0.01;
    const double pointFloor =
        std::floor(length * static_cast<double>(m_shape.pointsPer100));
    // Four of the points are the doubled ends. A span of 300 with 2 points per 100 gives 6 inner
    // points, so n is 10 and the step below is a seventh of the span. The minimum of 5 leaves one
    // inner point, halfway along, and keeps n - 3 above zero.
    const int32_t n = pointFloor == 0.0 ? 5 : limitedCount(pointFloor + 4.0, 5, kMaxPointsPerBolt);
    const int32_t m =
        limitedCount(wantedPieces(0, static_cast<double>(span.length()), m_shape.piecesPer100), 1,
                     m_pieceLimit);

    const BcVector3 step = span * (1.0f / static_cast<float>(n - 3));
    const BcVector3 dir = span.normalised();
    BcVector3 b1;
    BcVector3 b2;
    dir.perpendicularBasis(b1, b2);

    const float g2 = boost(m_shape.displacementBoostChance, m_shape.displacementBoostMin,
                           m_shape.displacementBoostMax);
    const int32_t pairs = n - 4;
    // The offsets only grow. Existing entries stay, so a bolt that gets longer keeps its shape
    // near the start, and one that gets shorter leaves the surplus unused.
    if (bolt.offsetCount < pairs)
    {
        const std::size_t old = static_cast<std::size_t>(bolt.offsetCount);
        bolt.offsetsA.resize(static_cast<std::size_t>(pairs));
        bolt.offsetsB.resize(static_cast<std::size_t>(pairs));
        for (std::size_t i = old; i < bolt.offsetsA.size(); ++i)
            bolt.offsetsA[i] = offsetPair(m_shape.displacement, g2);
        for (std::size_t i = old; i < bolt.offsetsB.size(); ++i)
            bolt.offsetsB[i] = offsetPair(m_shape.displacement, g2);
        bolt.offsetCount = pairs;
    }

    bolt.t += BcFrameClock::instance()->deltaSeconds() * bolt.morphSpeed;
    if (bolt.t >= 1.0f)
    {
        bolt.t = 0.0f;
        // The absolute value keeps the speed from going negative, which would stop t from reaching
        // 1 again.
        bolt.morphSpeed = std::fabs(randomUnit() * m_shape.morphRandom + m_shape.morphBase);
        // At the end of a morph the bolt has the shape of offsetsB. Making that the new origin
        // before rolling the next target lets the shape carry on without a jump.
        std::swap(bolt.offsetsA, bolt.offsetsB);
        for (int32_t i = 0; i < pairs; ++i)
            bolt.offsetsB[static_cast<std::size_t>(i)] = offsetPair(m_shape.displacement, g2);
    }

    m_points.resize(static_cast<std::size_t>(n));
    // A Catmull-Rom curve needs a neighbour on each side of a stretch, so both ends are doubled to
    // make it run from s to e.
    m_points[0] = m_points[1] = s;
    m_points[static_cast<std::size_t>(n - 2)] = m_points[static_cast<std::size_t>(n - 1)] = e;
    for (int32_t i = 2; i <= n - 3; ++i)
    {
        const BcVector2& a = bolt.offsetsA[static_cast<std::size_t>(i - 2)];
        const BcVector2& b = bolt.offsetsB[static_cast<std::size_t>(i - 2)];
        // Blends from the old offset to the new: 2 towards 6 at t 0.25 gives 3.
        const float oa = a.x + (b.x - a.x) * bolt.t;
        const float ob = a.y + (b.y - a.y) * bolt.t;
        m_points[static_cast<std::size_t>(i)] =
            s + step * static_cast<float>(i - 1) + b1 * oa + b2 * ob;
    }

    m_strip.setAlpha(m_brightness.value());
    const float g = boost(m_shape.jitterBoostChance, m_shape.jitterBoostMin, m_shape.jitterBoostMax);
    const float jitter = m_shape.jitter * (1.0f + g);
    const float width = m_width.value();

    // The counter restarts for each bolt so that segmentTo sees a first segment, and the earlier
    // total is added back at the end. Two bolts of 25 pieces leave 50.
    const int32_t first = m_segments;
    m_segments = 0;
    m_strip.start() = s;
    // Handles the inner points only; the last segment goes to e without jitter so the bolt meets
    // its end. With m at 1 the loop is skipped and one segment is drawn.
    for (int32_t k = 1; k < m; ++k)
    {
        BcVector3 q;
        q.setCatmullRom(static_cast<float>(k) / static_cast<float>(m), n, m_points.data());
        // A jitter of 4 shifts the point by up to 2 either way.
        const float u = (randomUnit() - 0.5f) * jitter;
        const float w = (randomUnit() - 0.5f) * jitter;
        segmentTo(q + b2 * u + b1 * w, width);
    }
    segmentTo(e, width);
    m_segments += first;
}

void Lightning::drawStraightBolt(const BcVector3& s, const BcVector3& e)
{
    m_strip.setAlpha(m_brightness.value());
    const BcVector3 span = e - s;
    const int32_t count =
        limitedCount(wantedPieces(1, static_cast<double>(span.length()), m_shape.piecesPer100), 1,
                     m_pieceLimit);
    const BcVector3 step = span * (1.0f / static_cast<float>(count));
    const float width = m_width.value();

    const int32_t first = m_segments;
    m_segments = 0;
    m_strip.start() = s;
    BcVector3 base = s;
    for (int32_t i = 0; i < count; ++i)
    {
        // The base moves on without jitter, so the random shifts do not add up along the bolt.
        base = base + step;
        BcVector3 point = base;
        // Taking e itself removes the rounding error gathered by the repeated additions.
        if (i == count - 1)
            point = e;
        else
        {
            // The shift follows the world axes, unlike the spline's, which stays across the bolt.
            point.z += (randomUnit() - 0.5f) * m_shape.jitter;
            point.y += (randomUnit() - 0.5f) * m_shape.jitter;
            point.x += (randomUnit() - 0.5f) * m_shape.jitter;
        }
        segmentTo(point, width);
    }
    m_segments += first;
}
