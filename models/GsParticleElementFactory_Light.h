#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElementFactory.h"

class GsBitmap;

// "light": a dynamic light at each particle that nearby models pick up through the
// proximity set, with animated radius, intensity and colours (each channel held to 0..1).
class GsParticleElementFactory_Light : public GsParticleElementFactory
{
public:
    // The animated values in their order.
    enum Value : uint32_t
    {
        kRadius = 0,
        kIntensity,
        kVertexRed,
        kVertexGreen,
        kVertexBlue,
        kShaderRed,
        kShaderGreen,
        kShaderBlue,
        kAmbientRed,
        kAmbientGreen,
        kAmbientBlue,
        kValueCount,
    };

    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    const GsAnimatedValue& value(uint32_t index) const { return m_values[index]; }
    // Null until the loading pass after the script brought it; its shader lights level
    // triangles.
    GsBitmap* bitmap() const { return m_bitmap; }
    const BcString& bitmapName() const { return m_bitmapName; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;
    void requestResources() override;

private:
    // A colour sub-block whose red value is m_values[first].
    Line parseColour(BcTokeniser& tokeniser, uint32_t first);

    GsAnimatedValue m_values[kValueCount];
    GsBitmap* m_bitmap = nullptr; // held by the resource manager
    BcString m_bitmapName;
};
