#pragma once

#include "base/BcEvaluator.h"
#include "base/BcString.h"

#include <cstdint>
#include <memory>

class BcTokeniser;
class GsAnimatedValue;
class GsBitmap;
class GsParticleElement;
class GsParticleEmitterDef;
class GsParticleGroup;

// An element block of a particle script: what is drawn or done for each particle that
// attaches it. One subclass per kind reads its block and makes the element instances that
// particle records own. Owned by the particle group.
class GsParticleElementFactory
{
public:
    // The factory of an element keyword ("sprite", "chain", ...; any case); null for any
    // other word.
    static std::unique_ptr<GsParticleElementFactory> create(const BcString& keyword);

    GsParticleElementFactory() = default;
    virtual ~GsParticleElementFactory();
    GsParticleElementFactory(const GsParticleElementFactory&) = delete;
    GsParticleElementFactory& operator=(const GsParticleElementFactory&) = delete;

    // A new element of this kind for one particle record, owned by the caller.
    virtual std::unique_ptr<GsParticleElement> createInstance() = 0;
    // Called after each draw of an emitter; only chains keep state across a draw.
    virtual void reset() {}
    // Reads one element block, header included; names resolve in `group`. 1 on success,
    // 0 on a fault (recorded on the tokeniser). Resources the block names are requested for
    // the next loading pass only once the whole block has read.
    virtual int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) = 0;

    const BcString& name() const { return m_name; }
    // The emitter each particle carries ("emitparticle"); null for the other kinds.
    virtual GsParticleEmitterDef* childEmitter() const { return nullptr; }
    // Set by a mesh block's "collisiondeactivate": a collision switches the element off.
    int32_t deactivateOnCollision() const { return m_deactivateOnCollision; }

protected:
    enum class Line
    {
        kRead,    // the line (and any lines it owns) was read
        kFailed,  // the block fails; the reason is on the tokeniser
        kUnknown, // not a keyword of this kind
    };

    // The frame every element block shares: a header of exactly two tokens, a "{" line when
    // `openLine` (skipped unread), body lines handed to parseLine, and a "}" line alone.
    // On success requestResources runs.
    int32_t parseBlock(BcTokeniser& tokeniser, GsParticleGroup& group, bool openLine);
    // Reads one body line whose first token is `keyword` and leaves the tokeniser after it.
    virtual Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                           GsParticleGroup& group) = 0;
    // Requests the bitmaps, models and animations the block named.
    virtual void requestResources() {}

    // Body-line readers: each checks the token count, stores the value and moves on to the
    // next line, or records the reason and returns kFailed.
    static Line readValue(BcTokeniser& tokeniser, GsAnimatedValue& value);
    static Line readEvaluator(BcTokeniser& tokeniser, std::unique_ptr<BcEvaluator>& out);
    static Line readWord(BcTokeniser& tokeniser, BcString& out);
    static Line readFlag(BcTokeniser& tokeniser, int32_t& out);
    static Line readNumber(BcTokeniser& tokeniser, float& out);
    static Line fail(BcTokeniser& tokeniser, const char* reason);

    // A bitmap request for `name` into `target`; nothing for an empty name.
    static void requestBitmap(GsBitmap** target, const BcString& name);

    int32_t m_deactivateOnCollision = 0;

private:
    BcString m_name;
};
