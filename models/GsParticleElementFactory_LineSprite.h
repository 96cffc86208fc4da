#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElementFactory.h"
#include "scene/GsLineStrip.h"

class GsBitmap;

// "linesprite": a camera-facing band from each particle along its velocity (with a
// "length") or back to its trail point; every particle's band is a strip of its own.
class GsParticleElementFactory_LineSprite : public GsParticleElementFactory
{
public:
    enum Projection : int32_t
    {
        kForward = 0,  // the far end lies behind the particle (position - velocity x length)
        kBackward = 1, // the far end lies ahead (position + velocity x length)
    };

    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    const GsAnimatedValue& scale() const { return m_scale; }
    const GsAnimatedValue& alpha() const { return m_alpha; }
    const GsAnimatedValue& length() const { return m_length; }
    GsBitmap* bitmap() const { return m_bitmap; }
    const BcString& bitmapName() const { return m_bitmapName; }
    GsLineStrip& strip() { return m_strip; }
    int32_t projection() const { return m_projection; }
    int32_t normaliseVelocity() const { return m_normaliseVelocity; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;
    void requestResources() override;

private:
    GsAnimatedValue m_scale;
    GsAnimatedValue m_alpha;
    GsAnimatedValue m_length;
    GsBitmap* m_bitmap = nullptr; // held by the resource manager
    BcString m_bitmapName;
    GsLineStrip m_strip;
    int32_t m_projection = kBackward;
    int32_t m_normaliseVelocity = 0;
};
