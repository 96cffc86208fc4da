/*
 * Draws a chain of particles as joined segments, one for each particle that has something to join.
 * render loads the particle's animated values into the factory's strip, then the mode decides
 * whether the segment runs to the older neighbour or to the newer one. All segments go through
 * drawSegment, which tells the strip whether it continues an earlier segment.
 */
#include "models/GsParticleElement_Chain.h"

#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_Chain.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"

GsParticleElement_Chain::GsParticleElement_Chain(GsParticleElementFactory_Chain* factory)
    : GsParticleElement(factory)
{
}

GsParticleElementFactory_Chain& GsParticleElement_Chain::kind() const
{
    return *static_cast<GsParticleElementFactory_Chain*>(m_factory);
}

void GsParticleElement_Chain::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    kind().alpha().start(particle, m_alpha, 1.0f);
    kind().scale().start(particle, m_scale, 1.0f);
    kind().tileLength().start(particle, m_tileLength, 0.0f);
}

void GsParticleElement_Chain::update(GsParticle& particle)
{
    kind().alpha().update(particle, m_alpha);
    kind().scale().update(particle, m_scale);
    kind().tileLength().update(particle, m_tileLength);
}

void GsParticleElement_Chain::render(GsParticle& particle)
{
    // The strip is shared by the factory's elements, so the tile length and alpha must be set anew
    // before each particle draws.
    GsLineStrip& strip = kind().strip();
    strip.textureLength = m_tileLength.value;
    strip.setAlpha(drawnAlpha(particle, m_alpha.value));
    if (kind().mode() == GsParticleElementFactory_Chain::kForward)
        renderForward(particle);
    else
        renderBack(particle);
}

void GsParticleElement_Chain::renderForward(GsParticle& particle)
{
    GsParticle* older = particle.olderNeighbour();
    // The oldest particle has nothing to join; its newer neighbour draws the segment between them.
    if (!older)
        return;
    if (older->position() == particle.position())
    {
        particle.kill();
        return;
    }
    drawSegment(particle, worldPoint(particle, older->position()),
                worldPoint(particle, particle.position()), false);
}

void GsParticleElement_Chain::renderBack(GsParticle& particle)
{
    GsParticle* older = particle.olderNeighbour();
    // Without an older neighbour this is the tail of the chain, the one segment that may take the
    // end bitmap.
    const bool endBitmap = !older && kind().endBitmap();
    if (GsParticle* newer = particle.newerNeighbour())
    {
        if (newer->position() == particle.position())
        {
            // The chain closes over the particle, which goes.
            if (older)
            {
                older->setNewerNeighbour(newer);
                newer->setOlderNeighbour(older);
            }
            particle.kill();
            return;
        }
        drawSegment(particle, worldPoint(particle, particle.position()),
                    worldPoint(particle, newer->position()), endBitmap);
        return;
    }
    const GsParticleEmitterInstance* emitter = particle.emitter();
    // The newest particle has no newer neighbour, so it draws a segment only in the mode that ties
    // the chain to its emitter.
    if (kind().mode() != GsParticleElementFactory_Chain::kBackToEmit || !emitter)
        return;
    // The emitter's translation is in world space already.
    BcVector3 emitterPosition;
    emitter->matrix().translation(emitterPosition);
    if (emitterPosition == particle.position())
        return;
    drawSegment(particle, worldPoint(particle, particle.position()), emitterPosition, endBitmap);
}

void GsParticleElement_Chain::drawSegment(const GsParticle& particle, const BcVector3& older,
                                          const BcVector3& newer, bool endBitmap)
{
    GsParticleElementFactory_Chain& factory = kind();
    GsLineStrip& strip = factory.strip();
    const GsParticleEmitterInstance* emitter = particle.emitter();
    const bool backward =
        emitter && emitter->definition() && emitter->definition()->renderBackward();
    // Swapping the ends keeps the strip running in the order the particles are drawn.
    strip.start() = backward ? newer : older;
    strip.end() = backward ? older : newer;
    if (endBitmap)
        strip.setBitmap(factory.endBitmap());
    strip.draw(m_scale.value, factory.stripContinues());
    // Set after the draw, so the first segment still passes the value it found and the next one
    // joins on.
    factory.setStripContinues(1);
    // Put back because the strip is shared and the other segments use the normal bitmap.
    if (endBitmap)
        strip.setBitmap(factory.bitmap());
}
