#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElementFactory.h"
#include "scene/GsLineStrip.h"

class GsBitmap;

// "chain": a camera-facing strip joining the particles of an emitter in spawn order, one
// segment per particle. The segments of one emitter draw continue one strip; reset (after
// each emitter draw) makes the next segment start a new one.
class GsParticleElementFactory_Chain : public GsParticleElementFactory
{
public:
    enum Mode : int32_t
    {
        kForward = 0,     // each particle to its older neighbour
        kBack = 1,        // each particle to its newer neighbour
        kBackToEmit = 2,  // as back, the newest to the emitter
    };

    std::unique_ptr<GsParticleElement> createInstance() override;
    void reset() override { m_stripContinues = 0; }
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    const GsAnimatedValue& scale() const { return m_scale; }
    const GsAnimatedValue& alpha() const { return m_alpha; }
    const GsAnimatedValue& tileLength() const { return m_tileLength; }
    int32_t mode() const { return m_mode; }
    GsBitmap* bitmap() const { return m_bitmap; }
    // Drawn for the oldest particle of a chain in the back modes; null when none.
    GsBitmap* endBitmap() const { return m_endBitmap; }
    const BcString& bitmapName() const { return m_bitmapName; }
    const BcString& endBitmapName() const { return m_endBitmapName; }
    GsLineStrip& strip() { return m_strip; }
    // 1 once a segment was drawn since the last reset: the next one joins it.
    int32_t stripContinues() const { return m_stripContinues; }
    void setStripContinues(int32_t value) { m_stripContinues = value; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;
    void requestResources() override;

private:
    GsAnimatedValue m_scale;
    GsAnimatedValue m_alpha;
    GsAnimatedValue m_tileLength;
    int32_t m_mode = kBackToEmit;
    GsBitmap* m_bitmap = nullptr;    // held by the resource manager
    GsBitmap* m_endBitmap = nullptr; // held by the resource manager
    BcString m_bitmapName;
    BcString m_endBitmapName;
    GsLineStrip m_strip;
    int32_t m_stripContinues = 0;
};
