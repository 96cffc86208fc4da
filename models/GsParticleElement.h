#pragma once

#include "base/BcVector3.h"

class GsObjectCollisionShape;
class GsParticle;
class GsParticleElementFactory;

// What one particle record shows or does for one factory of its definition. Made once with
// the record by its factory and reused for every life: started at birth, updated and drawn
// every frame while active, reset when the particle goes back to its pool.
class GsParticleElement
{
public:
    explicit GsParticleElement(GsParticleElementFactory* factory) : m_factory(factory) {}
    virtual ~GsParticleElement() = default;
    GsParticleElement(const GsParticleElement&) = delete;
    GsParticleElement& operator=(const GsParticleElement&) = delete;

    // The particle is born: the element becomes active.
    virtual void start(GsParticle& particle);
    // The particle goes back to its pool: the element becomes inactive.
    virtual void reset(GsParticle& particle);
    // Once per frame while active.
    virtual void update(GsParticle& particle);
    // Once per draw while active.
    virtual void render(GsParticle& particle);
    // The particle hit `shape` (null when unknown) on a surface of `normal`. Deactivates the
    // element when its factory asks for that; returns whether it did.
    virtual bool onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                           const BcVector3& normal);

    GsParticleElementFactory* factory() const { return m_factory; }
    bool active() const { return m_active; }

    // What a drawn alpha is: the emitter's alpha multiplier times `alpha` (just `alpha`
    // without an emitter).
    static float drawnAlpha(const GsParticle& particle, float alpha);
    // `point` of the particle's space in world space: moved by the emitter matrix for a
    // particle attached to its emitter, else as it is.
    static BcVector3 worldPoint(const GsParticle& particle, const BcVector3& point);

protected:
    GsParticleElementFactory* m_factory; // owned by the particle group
    bool m_active = true;
};
