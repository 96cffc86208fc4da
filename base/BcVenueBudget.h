#pragma once

#include <array>
#include <cstdint>

// What a whole venue may cost, kind by kind, beside the caps each record already has: the
// loaders draw from it as they make the venue's objects, and what would pass a kind's total is
// left out with one line naming it and where it was asked for. A record is charged what it
// will use, and no total is below what one record may ask for within its own caps. The level
// keeps one for each load; the generated venues use at most half of any total (defaultLimits
// says how much), so only a venue made to cost too much meets them. Main thread only.
class BcVenueBudget
{
public:
    enum Kind : int
    {
        // Cloth work a step, in point relaxations (Cloth::stepCost): points, constraint
        // passes and obstruction boxes together.
        kClothWork,
        // Lightning segments a frame at most: bolts times the pieces a bolt may be cut into.
        kLightningSegments,
        // Atmosphere blims in all pools.
        kBlims,
        // Cells of the displacement maps an evaluator file makes.
        kMapCells,
        // Animated models posed every frame: animating models and pickup containers.
        kAnimatedModels,
        // Live particles the level's emitters may hold, with those of the emitters their
        // particles carry (GsParticleEmitterDef::treeLiveLimit).
        kParticles,
        // Lens flares: each tests its visibility against the depth drawn, every frame.
        kLensflares,
        kKindCount
    };
    using Limits = std::array<uint64_t, kKindCount>;

    // The venue totals the game loads with.
    static Limits defaultLimits();
    // No total at all: only each record's own caps hold.
    static Limits unbounded();
    // Left-out records named one line each, per kind; later ones are counted (reportTotals).
    static constexpr uint64_t kNamedRefusals = 16;

    explicit BcVenueBudget(const Limits& limits = defaultLimits());

    // Takes `amount` of `kind` when what is left holds it (true). Otherwise takes nothing and
    // returns false, with one line naming `what` (a record's type and name) and `where` (its
    // file and place in it); past kNamedRefusals of a kind the refusals are only counted.
    bool take(Kind kind, uint64_t amount, const char* what, const char* where);
    // Takes `wanted`, or as much of it as is left in whole units of `unit` (at least 1: a
    // record that is cut uses a whole number of them), when that is one unit at least: the
    // amount taken. Less than `wanted` is logged in one line naming what was asked and what is
    // given; less than a unit takes nothing, returns 0 and is logged as take logs a refusal.
    uint64_t takeSome(Kind kind, uint64_t wanted, uint64_t unit, const char* what,
                      const char* where);
    // One line per kind whose refusals were not all named: how many there were in all.
    // `where` names the venue.
    void reportTotals(const char* where) const;
    // Gives back `amount` taken earlier (no more than is used), for something made and then
    // not kept.
    void giveBack(Kind kind, uint64_t amount);
    // Everything given back, refusals forgotten; the limits stay.
    void reset();
    void setLimits(const Limits& limits) { m_limits = limits; }

    uint64_t limit(Kind kind) const { return m_limits[kind]; }
    uint64_t used(Kind kind) const { return m_used[kind]; }
    uint64_t left(Kind kind) const { return m_limits[kind] - m_used[kind]; }
    // How many draws of the kind were refused.
    uint64_t refusals(Kind kind) const { return m_refusals[kind]; }
    // What a kind counts, for the log ("cloth relaxations a step", ...).
    static const char* unitName(Kind kind);

private:
    // Counts a refusal and logs it, unless past kNamedRefusals.
    void refuse(Kind kind, uint64_t amount, const char* what, const char* where);

    Limits m_limits;
    Limits m_used{};
    Limits m_refusals{};
};
