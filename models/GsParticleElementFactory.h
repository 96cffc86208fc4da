#pragma once

#include "base/BcEvaluator.h"
#include "base/BcString.h"
#include "models/GsAnimatedValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BcTokeniser;
class GsParticleElement;
class GsParticleEmitterDef;
class GsParticleGroup;
class SndAudioScript;

// An element block of a particle script: what is drawn or done for each particle that
// attaches it. The block's settings are kept by keyword: animated values, evaluators, words
// and numbers; a colour channel of a light is kept as "<colour>.<channel>", e.g.
// "vertexcolour.red".
class GsParticleElementFactory
{
public:
    enum Kind : int32_t
    {
        kSprite = 0,
        kChain,
        kLineSprite,
        kMesh,
        kLight,
        kEmitParticle,
        kCollideSound,
        kWobbleScreen,
        kImpactMark,
        kKindCount,
    };

    // The factory of an element keyword ("sprite", "chain", ...); null for any other word.
    static std::unique_ptr<GsParticleElementFactory> create(const BcString& keyword);

    explicit GsParticleElementFactory(int32_t kind) : m_kind(kind) {}
    virtual ~GsParticleElementFactory();
    GsParticleElementFactory(const GsParticleElementFactory&) = delete;
    GsParticleElementFactory& operator=(const GsParticleElementFactory&) = delete;

    // A new element of this kind for one particle record, which owns it.
    virtual std::unique_ptr<GsParticleElement> createInstance();
    // Called after each draw of an emitter whose particles carry this element.
    virtual void reset() {}

    // Reads one element block of this kind, header included; "emitter" lines resolve in
    // `group`. 1 on success.
    virtual int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group);

    int32_t kind() const { return m_kind; }
    const BcString& name() const { return m_name; }
    bool deactivateOnCollision() const { return m_deactivateOnCollision; }

    // What the block set; null, "" or `fallback` when the keyword was absent.
    const GsAnimatedValue* value(const char* keyword) const;
    BcEvaluator* evaluator(const char* keyword) const;
    BcString word(const char* keyword) const;
    float number(const char* keyword, uint32_t index, float fallback) const;
    bool flag(const char* keyword) const;
    // "chain": 0 forward, 1 back, 2 backtoemit (the default).
    int32_t chainMode() const { return m_chainMode; }
    // "linesprite" "projection": true for backward (the default).
    bool projectBackward() const { return m_projectBackward; }
    // "emitparticle": the emitter block it runs; null when none.
    GsParticleEmitterDef* emitter() const { return m_emitter; }
    // "collidesound": the loaded audio script named by "file" (null when none) and the
    // index of the "sound" in it.
    SndAudioScript* audioScript() const { return m_audioScript; }
    int32_t soundIndex() const { return m_soundIndex; }

private:
    bool parseLine(BcTokeniser& tokeniser, GsParticleGroup& group);
    bool parseColour(BcTokeniser& tokeniser, const BcString& colour);

    int32_t m_kind;
    BcString m_name;
    bool m_deactivateOnCollision = false;
    std::map<std::string, std::unique_ptr<GsAnimatedValue>> m_values;
    std::map<std::string, std::unique_ptr<BcEvaluator>> m_evaluators;
    std::map<std::string, BcString> m_words;
    std::map<std::string, std::vector<float>> m_numbers;
    int32_t m_chainMode = 2;
    bool m_projectBackward = true;
    GsParticleEmitterDef* m_emitter = nullptr; // owned by the group
    SndAudioScript* m_audioScript = nullptr;   // held by the sound device
    int32_t m_soundIndex = -1;
};
