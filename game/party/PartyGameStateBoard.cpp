// The party game's flat board: the lookup of a crosshair point, the segment angles and the
// target highlight drawn over the board picture.
#include "game/party/PartyGameState.h"

#include "game/frontend/PartySettings.h"
#include "game/match/Dartboard.h"
#include "game/party/PartyBoardDisplay.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// The numbers clockwise from the top, with the 20 again at the end so that an angle just
// short of a full turn rounds onto it.
constexpr int32_t kSegmentOrder[21] = {20, 1, 18, 4, 13, 6,  10, 15, 2, 17, 3,
                                       19, 7, 16, 8, 11, 14, 9,  12, 5, 20};
constexpr int32_t kSegmentCount = 20;
constexpr float kSegmentStep = 0.31415927f;      // pi / 10
constexpr float kSegmentsPerRadian = 3.1830988f; // 10 / pi
constexpr float kUnsqueeze = -1.3333334f;
// Board units to screen pixels (half the screen height is a unit), and back to clip space.
constexpr float kPixelsPerUnit = 240.0f;
constexpr float kHalfScreenWidth = 320.0f;
constexpr float kHalfScreenHeight = 240.0f;
// Pixels kept around a segment's piece of a ring, for the picture's soft edges.
constexpr float kCropMargin = 4.0f;

enum Band : int32_t
{
    kBull = 0,
    kOuterBull,
    kInnerSingle,
    kTreble,
    kOuterSingle,
    kDouble,
};

// The segment of a point (already unsqueezed) off the bull: its angle clockwise from +y.
int32_t segmentNumber(float x, float y)
{
    float angle = 0.0f;
    const float pi = std::numbers::pi_v<float>;
    if (y != 0.0f)
    {
        angle = std::atan(x / y);
        if (y < 0.0f)
            angle += pi;
        if (angle < 0.0f)
            angle += 2.0f * pi;
    }
    else
        angle = x > 0.0f ? 0.5f * pi : 1.5f * pi;
    const long index = std::lround(angle * kSegmentsPerRadian);
    return kSegmentOrder[index < 0 ? 0 : (index > kSegmentCount ? kSegmentCount : index)];
}

} // namespace

void PartyGameState::SpriteDeleter::operator()(GsSprite* sprite) const
{
    delete sprite;
}

void PartyGameState::BoardDisplayDeleter::operator()(PartyBoardDisplay* display) const
{
    delete display;
}

PartyBoardDisplay* PartyGameState::makeBoardDisplay()
{
    auto* display = new PartyBoardDisplay(PartySettings::instance()->partyMode());
    display->setPartyGame(this);
    return display;
}

const char* const PartyGameState::kHighlightNames[kHighlightCount] = {
    "Resources/PartyGames/Common/highlight_single.shader",
    "Resources/PartyGames/Common/highlight_double.shader",
    "Resources/PartyGames/Common/highlight_treble.shader",
    "Resources/PartyGames/Common/highlight_outerbull.shader",
    "Resources/PartyGames/Common/highlight_innerbull.shader",
};

void PartyGameState::lookupBoard(const BcVector3& point, int32_t& number, int32_t& multiplier,
                                 uint32_t& flags, uint32_t& ring)
{
    const float u = point.x * kUnsqueeze;
    const float r = std::sqrt(u * u + point.y * point.y);
    m_lastDistance = r;
    multiplier = 1;
    ring = 0;
    flags = 0;
    if (r < m_ringRadii[kBull])
    {
        number = 50;
        ring = 16;
        flags = Dartboard::numberFlag(number);
        return;
    }
    if (r < m_ringRadii[kOuterBull])
    {
        number = 25;
        ring = 8;
        flags = Dartboard::numberFlag(number);
        return;
    }
    if (r < m_ringRadii[kInnerSingle])
        ring = 1;
    else if (r < m_ringRadii[kTreble])
        multiplier = 3, ring = 4;
    else if (r < m_ringRadii[kOuterSingle])
        ring = 1;
    else if (r < m_ringRadii[kDouble])
        multiplier = 2, ring = 2;
    else
    {
        // Past the double ring, or a point that is no number at all.
        number = -1;
        multiplier = -1;
        return;
    }
    number = segmentNumber(-u, point.y);
    flags = Dartboard::numberFlag(number);
}

float PartyGameState::ringRadius(int32_t band) const
{
    return band >= 0 && band < kRingRadiusCount ? m_ringRadii[band] : 0.0f;
}

float PartyGameState::segmentAngle(int32_t number)
{
    for (int32_t index = 0; index < kSegmentCount; ++index)
        if (kSegmentOrder[index] == number)
            return static_cast<float>(index) * kSegmentStep;
    return 0.0f;
}

void PartyGameState::requestHighlights()
{
    for (int32_t which = 0; which < kHighlightCount; ++which)
        newBitmapRequest()->setTarget(&m_highlights[which], kHighlightNames[which]);
}

GsBitmap* PartyGameState::highlightBitmap(int32_t which) const
{
    return which >= 0 && which < kHighlightCount ? m_highlights[which] : nullptr;
}

void PartyGameState::drawTargetHighlight(uint32_t flags, uint32_t rings)
{
    if (!m_highlightSprite)
        m_highlightSprite.reset(new GsSprite());
    GsSprite& sprite = *m_highlightSprite;
    // Single, double, treble: ring bits 1, 2, 4 in the order of the pictures.
    int32_t screenView = 1;
    for (int32_t which = kHighlightSingle; which <= kHighlightTreble; ++which)
    {
        if (!(rings & (1u << which)) || !m_highlights[which])
            continue;
        sprite.setBitmap(m_highlights[which]);
        const HighlightCrop crop = highlightCrop(which);
        cropSprite(sprite, crop);
        for (int32_t number = 1; number <= kSegmentCount; ++number)
        {
            if (!(flags & Dartboard::numberFlag(number)))
                continue;
            // The crop's middle, turned clockwise onto the number about the bull.
            const float angle = segmentAngle(number);
            const BcVector3 middle{crop.middle * std::sin(angle) / kHalfScreenWidth,
                                   crop.middle * std::cos(angle) / kHalfScreenHeight, 0.0f};
            // The first quad takes a whole-screen view; the rest go on in it.
            sprite.draw(middle, angle, 0, screenView, 0);
            screenView = 0;
        }
    }
}

PartyGameState::HighlightCrop PartyGameState::highlightCrop(int32_t which) const
{
    // The bands each picture lights: both singles, the treble, the double.
    float inner = m_ringRadii[kOuterBull];
    float outer = m_ringRadii[kOuterSingle];
    if (which == kHighlightTreble)
        inner = m_ringRadii[kInnerSingle], outer = m_ringRadii[kTreble];
    else if (which == kHighlightDouble)
        inner = m_ringRadii[kOuterSingle], outer = m_ringRadii[kDouble];
    const float halfSegment = 0.5f * kSegmentStep;
    const float limit = 0.5f * kHighlightSize;
    HighlightCrop crop;
    crop.halfWidth = std::min(outer * std::sin(halfSegment) * kPixelsPerUnit + kCropMargin, limit);
    crop.bottom = std::max(inner * std::cos(halfSegment) * kPixelsPerUnit - kCropMargin, -limit);
    crop.top = std::min(outer * kPixelsPerUnit + kCropMargin, limit);
    crop.middle = 0.5f * (crop.top + crop.bottom);
    return crop;
}

void PartyGameState::cropSprite(GsSprite& sprite, const HighlightCrop& crop)
{
    // The picture spans kHighlightSize pixels; (0.5, 0.5) is the bull.
    const float u0 = 0.5f - crop.halfWidth / kHighlightSize;
    const float u1 = 0.5f + crop.halfWidth / kHighlightSize;
    const float vTop = 0.5f + crop.top / kHighlightSize;
    const float vBottom = 0.5f + crop.bottom / kHighlightSize;
    sprite.size() = {2.0f * crop.halfWidth, crop.top - crop.bottom};
    sprite.texCoord(0) = {u0, vTop};
    sprite.texCoord(1) = {u1, vTop};
    sprite.texCoord(2) = {u0, vBottom};
    sprite.texCoord(3) = {u1, vBottom};
}

void PartyGameState::drawBullHighlights()
{
    if (!m_highlightSprite)
        m_highlightSprite.reset(new GsSprite());
    GsSprite& sprite = *m_highlightSprite;
    sprite.size() = {kBullHighlightSize, kBullHighlightSize};
    const GsSprite whole;
    for (int corner = 0; corner < 4; ++corner)
        sprite.texCoord(corner) = whole.texCoord(corner);
    int32_t screenView = 1;
    for (int32_t which : {kHighlightInnerBull, kHighlightOuterBull})
    {
        if (!m_highlights[which])
            continue;
        sprite.setBitmap(m_highlights[which]);
        sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, screenView, 0);
        screenView = 0;
    }
}
