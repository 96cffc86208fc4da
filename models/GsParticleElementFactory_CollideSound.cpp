/*
 * Reads a collidesound block: the two speeds, the audio script and the sound in it. The sound is
 * resolved to an index while parsing, so the script must already be loaded by the sound device.
 */
#include "models/GsParticleElementFactory_CollideSound.h"

#include "models/GsParticleElement_CollideSound.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_CollideSound::createInstance()
{
    return std::make_unique<GsParticleElement_CollideSound>(this);
}

int32_t GsParticleElementFactory_CollideSound::parse(BcTokeniser& tokeniser,
                                                     GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_CollideSound::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                                 GsParticleGroup&)
{
    if (keyword.equalsNoCase("minvelocity"))
        return readNumber(tokeniser, m_minVelocity);
    if (keyword.equalsNoCase("maxvelocity"))
        return readNumber(tokeniser, m_maxVelocity);
    // Both words take one name, so they share the reading below and differ only in where it is
    // looked up.
    const bool file = keyword.equalsNoCase("file");
    if (!file && !keyword.equalsNoCase("sound"))
        return Line::kUnknown;
    BcString name;
    if (readWord(tokeniser, name) == Line::kFailed)
        return Line::kFailed;
    if (file)
    {
        // A script that is not loaded leaves no reference; a later "sound" then fails.
        m_audioScript = bcCast<SndAudioScript>(SndDevice::instance()->findResource(name));
        return Line::kRead;
    }
    // The index has a meaning only within m_audioScript, so "file" must come before "sound" in the
    // block.
    if (!m_audioScript || !m_audioScript->findSound(name, &m_soundIndex))
        return fail(tokeniser, "\"sound\" names no sound of a loaded \"file\"");
    return Line::kRead;
}
