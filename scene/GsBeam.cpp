/*
 * Builds a textured band from segments and opens the freeform batch that the billboards use too.
 * Each draw stores its end edge in the object, and a chained draw starts from it, so the segments
 * of a strip must be drawn in order through the same GsBeam.
 */
#include "scene/GsBeam.h"

#include "base/BcDisplaySystem.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"

namespace
{

RcVertex beamVertex(const BcVector3& position, uint32_t colour, float u, float v)
{
    RcVertex vertex{};
    vertex.position = position;
    vertex.colour = colour;
    vertex.texCoord0 = {u, v};
    return vertex;
}

} // namespace

bool GsBeam::beginDraw(RcShader* shader)
{
    if (!shader)
        return false;
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    if (!batcher->isBatchFor(shader))
        batcher->flush();
    if (!batcher->isBatchOpen())
    {
        RcShaderManager* manager = RcShaderManager::instance();
        // The vertices are already in world space, so an entry with another transform would move
        // them.
        if (!manager->latestEntryIsIdentity())
            manager->newDrawEntry()->transform.setIdentity();
        batcher->beginBatch(shader, nullptr);
    }
    return true;
}

void GsBeam::draw(float widthFactor, int32_t continueChain)
{
    RcShader* shader = m_bitmap ? m_bitmap->currentShader() : nullptr;
    // The result is kept instead of returning at once, because the end edge must advance even when
    // nothing is drawn.
    const bool drawing = beginDraw(shader);
    const float halfWidth = kReferenceSize * widthFactor * 0.5f;
    const BcVector3 d = m_end - m_start;
    // A segment 300 long with textureLength 100 advances u by 3; a chained one 150 long then runs
    // from 3 to 4.5.
    const float repeat = textureLength != 0.0f ? d.length() / textureLength : 1.0f;
    const GsCamera* camera = BcDisplaySystem::instance()->camera();
    const BcVector3 eye = camera ? camera->eye() : m_start;
    // No side direction (a segment of no length or one pointing at the eye, or no
    // camera): the band collapses to a line.
    const BcVector3 side = d.cross(eye - m_start).normalised() * halfWidth;

    RcVertex q0 = beamVertex(m_start + side, colour, 0.0f, 1.0f);
    RcVertex q2 = beamVertex(m_start - side, colour, 0.0f, 0.0f);
    if (continueChain)
    {
        // Taking over the stored vertices whole closes the joint even where the side direction
        // turns, and carries u and the old colour along.
        q0 = m_lastUpper;
        q2 = m_lastLower;
    }
    const RcVertex q1 = beamVertex(m_end + side, colour, q0.texCoord0.x + repeat, 1.0f);
    const RcVertex q3 = beamVertex(m_end - side, colour, q2.texCoord0.x + repeat, 0.0f);
    m_lastUpper = q1;
    m_lastLower = q3;
    if (!drawing)
        return;
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    batcher->addTriangle(&q0, &q1, &q3);
    batcher->addTriangle(&q0, &q3, &q2);
}
