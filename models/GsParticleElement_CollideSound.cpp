/*
 * Plays a sound when a particle hits something. onCollide lets the base class handle the hit,
 * turns the particle's speed into a volume with volumeAt, and plays the script's sound at the
 * world position of the particle.
 */
#include "models/GsParticleElement_CollideSound.h"

#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_CollideSound.h"
#include "sound/SndAudioScript.h"
#include "sound/SndSound.h"

GsParticleElement_CollideSound::GsParticleElement_CollideSound(
    GsParticleElementFactory_CollideSound* factory)
    : GsParticleElement(factory)
{
}

float GsParticleElement_CollideSound::volumeAt(float speed, float minimum, float maximum)
{
    if (speed < minimum)
        return -1.0f;
    // An empty range is caught here, so the division below never has a zero divisor.
    if (speed > maximum || maximum <= minimum)
        return 1.0f;
    // With a range of 2 to 10, a speed of 4 gives 0.25. A speed of exactly 2 gives 0, which still
    // plays.
    return (speed - minimum) / (maximum - minimum);
}

bool GsParticleElement_CollideSound::onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                                               const BcVector3& normal)
{
    // The base result is returned on every path, so whether a sound plays never changes the
    // outcome of the hit.
    const bool deactivated = GsParticleElement::onCollide(particle, shape, normal);
    const auto& factory = *static_cast<GsParticleElementFactory_CollideSound*>(m_factory);
    SndAudioScript* script = factory.audioScript();
    if (!script)
        return deactivated;
    const float volume =
        volumeAt(particle.velocity().length(), factory.minVelocity(), factory.maxVelocity());
    if (volume < 0.0f)
        return deactivated;
    // The counted reference lives for this play only: it is dropped on leaving.
    BcRefPointer<SndSound> sound = script->soundReference(factory.soundIndex());
    if (!sound)
        return deactivated;
    sound->setVolume(volume);
    const BcVector3 position = worldPoint(particle, particle.position());
    sound->play(&position, nullptr);
    return deactivated;
}
