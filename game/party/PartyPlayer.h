#pragma once

#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "game/frontend/PartySettings.h"

#include <cstdint>
#include <memory>

class GsBitmap;
class GsFlashMovie;
class GsSprite;
class PartyGameState;

// One player of a party game and the rules of the fifteen party modes.
//
// The player holds everything the rules need: the score, the progress through its mode's
// sequence, the darts of the current visit, lives, the killer state, the cricket side and
// the aim state. After every landed dart the play state stores the dart (landDart) and asks
// the mode's rule what it did (evaluateHit), which answers with a result code.
//
// Beds are bed flags (number n = 1..20 is bit n - 1, the outer bull 0x100000, the bull
// 0x200000). A dart is its number (1..20, 25, 50; -1 miss), multiplier (1..3; -1 miss), bed
// flags (one flag; 0 miss) and ring bit (1 single, 2 double, 4 treble, 8 outer bull, 16
// bull; 0 miss).
class PartyPlayer : public BcObject
{
    BC_DECLARE_CLASS(PartyPlayer, BcObject)

public:
    enum Mode : int32_t
    {
        kStandard701 = 0,
        kStandard501 = 1,
        kStandard301 = 2,
        kClock = 3,
        kClockReverse = 4,
        kClockDoublesTrebles = 5,
        kBlackAndWhite = 6,
        kCricketUs = 7,
        kCricketUk = 8,
        kFives = 9,
        kTwentyOne = 10,
        kKiller = 11,
        kKnockout = 12,
        kOddManIn = 13,
        kShanghai = 14,
        kModeCount = PartySettings::kModeCount,
    };
    static_assert(kShanghai + 1 == kModeCount, "a rule for every party mode");

    // Result codes of evaluateHit; any other value is the rule's progress count.
    static constexpr int32_t kResultNothing = -1;
    static constexpr int32_t kResultFinished = 1000;
    static constexpr int32_t kResultBecameKiller = 1001;
    static constexpr int32_t kResultBust = 1002;

    // The target "none": every bed counts, in any ring.
    static constexpr uint32_t kEveryBed = 0xffffffffu;
    static constexpr uint32_t kAnyRing = 0xffffu;

    static constexpr uint32_t kRingSingle = 1;
    static constexpr uint32_t kRingDouble = 2;
    static constexpr uint32_t kRingTreble = 4;
    static constexpr uint32_t kRingOuterBull = 8;
    static constexpr uint32_t kRingBull = 16;

    static constexpr int32_t kVisitDarts = 3;
    static constexpr int32_t kVictimSlots = 3;
    static constexpr float kVisitWaitMs = 500.0f;

    // Player `playerNumber` (1..4) of `partyGame`, which may be null for a player on its
    // own (mode 0 then). Takes the aim speed and control scheme from the party settings and
    // its name from text 16 of the "PartyGame" table, then resets for a new game.
    PartyPlayer(PartyGameState* partyGame, int32_t playerNumber);
    ~PartyPlayer() override;
    PartyPlayer(const PartyPlayer&) = delete;
    PartyPlayer& operator=(const PartyPlayer&) = delete;

    // The state of a new game of the player's mode.
    void resetForMode();
    // The state of a new visit; called for the player whose visit ends.
    void resetVisit();
    // Before each dart: aiming starts again from the first aim phase.
    virtual void startTurn();
    // Starts the end-of-visit pause.
    virtual void beginVisitWait();
    // Runs the pause by the frame's game time: 1 once it is over (the dart slots are
    // cleared then), else 0.
    int32_t updateVisitWait();

    // What counts now: bed flags and ring bits. kEveryBed with kAnyRing when there is no
    // particular target.
    void currentTarget(uint32_t& flags, uint32_t& rings) const;
    // Applies the mode's rule to a dart that has landed (landDart already counted it).
    // Returns a result code; 0 for a mode outside 0..14.
    int32_t evaluateHit(int32_t number, int32_t multiplier, uint32_t flags, uint32_t ring);

    // The dart being aimed: where it will score when thrown (the aim stores the board
    // lookup of the crosshair here).
    void setLastDart(int32_t number, int32_t multiplier, uint32_t flags, uint32_t ring);
    void lastDart(int32_t& number, int32_t& multiplier, uint32_t& flags, uint32_t& ring) const;
    // The dart in flight lands: its slot takes the last dart, the flight ends and the visit
    // counts one more dart. Returns 0 (and changes nothing) when the visit's three slots are
    // already taken.
    int32_t landDart();

    // The number shown for the player: the score, or the number to hit in the clock modes.
    int32_t displayValue() const;

    // Takes a life: 1 when the player is out by it, else 0. A killer stops being one. A
    // life lost with lives left plays "party_lose_life"; the player put out plays the mode's
    // elimination sound while more than one player is still in.
    int32_t loseLife();

    int32_t playerNumber() const { return m_playerNumber; }
    const BcString& name() const { return m_name; }
    int32_t mode() const { return m_mode; }
    int32_t score() const { return m_score; }
    // The party game shares a cricket side's runs between the partners.
    void setScore(int32_t score) { m_score = score; }
    int32_t progress() const { return m_progress; }
    void setProgress(int32_t progress) { m_progress = progress; }
    int32_t lives() const { return m_lives; }
    int32_t lapMask() const { return m_lapMask; }
    uint32_t shanghaiMask() const { return m_shanghaiMask; }
    int32_t bonusDart() const { return m_bonusDart; }
    int32_t zezovThrown() const { return m_zezovThrown; }
    int32_t aiming() const { return m_aiming; }
    int32_t dartInFlight() const { return m_dartInFlight; }
    int32_t visitWaitActive() const { return m_visitWaitActive; }

    // The visit's dart slots 0..2 (0 outside).
    int32_t dartNumber(int32_t slot) const;
    int32_t dartMultiplier(int32_t slot) const;
    int32_t dartOnTarget(int32_t slot) const;

    // Each answers 0 outside its modes: batting and bowling in the cricket modes, out in
    // killer, knockout and odd man in, killer in killer, the shown elimination in odd man in.
    int32_t isBatting() const;
    int32_t isBowling() const;
    int32_t isOut() const;
    int32_t isKiller() const;
    int32_t oddManShown() const;
    void setBatting();
    void setBowling();
    void setOddManShown() { m_oddManShown = 1; }
    // A killer's victims, one slot per other player; -1 for none. Slots outside 0..2 are
    // ignored.
    void setVictimNumber(int32_t slot, int32_t number);
    int32_t victimNumber(int32_t slot) const;

    // ---- The crosshair throw: aim, throw, landing and the crosshair drawing.
    //
    // Positions are in board space (the bull at the origin, y up, half the screen height a
    // unit, x squeezed by 0.75). Each dart slot has a "dart" movie that plays at the
    // crosshair when the dart is thrown; the dart lands when its movie reaches "end".
    static constexpr const char* kDartMovieFormat = "dart_throw_p%d";
    static constexpr const char* kCrosshairName = "Shaders/Crosshair/PartyCrosshair.shader";
    static constexpr const char* kCrosshairShadowName =
        "Shaders/Crosshair/PartyCrosshairShadow.shader";
    static constexpr const char* kSoundBank = "PartyGames.audio";
    // The rules' own sounds in that bank.
    static constexpr const char* kGainsLifeSound = "party_gains_life";
    static constexpr const char* kBecomesKillerSound = "party_becomes_killer";
    static constexpr const char* kLoseLifeSound = "party_lose_life";
    static constexpr const char* kKillerOutSound = "party_elim_killer";
    static constexpr const char* kKnockoutOutSound = "party_elim_knockout";
    static constexpr const char* kOutSound = "party_elim_generic";
    static constexpr const char* kLandingLabel = "end";
    static constexpr float kCrosshairSize = 48.0f;
    // The free aim's crosshair stays within this distance of the bull on each axis.
    static constexpr float kDriftLimit = 1.1f;

    // One frame of aiming in the player's control scheme, called every frame while aiming:
    // 1 on the frame the dart is thrown (aiming is then cleared), else 0. The crosshair is
    // placed and looked up on every frame but the throw's, so the dart scores where it stood
    // on the frame before.
    int32_t aimAndThrow();
    // Starts the flight of the dart in the next slot: its movie plays from the start and
    // holds at "end".
    void playThrowSound();
    // 1 on the frame the dart in flight lands (its slot takes the last dart), else 0. A
    // movie that holds, has stopped, or has no "end" to wait for has landed.
    int32_t playHitSound();
    // The shadow, then the crosshair, 48 x 48 at their places.
    virtual void drawCrosshair();

    float sweepAngle() const { return m_sweepAngle; }
    float sweepRadiusPhase() const { return m_sweepRadiusPhase; }
    const BcVector3& shadowPos() const { return m_shadowPos; }
    // Slot 0..2's dart movie; null outside.
    GsFlashMovie* dartMovie(int32_t slot) const;
    GsBitmap* crosshairBitmap() const { return m_crosshairBitmap; }
    GsBitmap* crosshairShadowBitmap() const { return m_crosshairShadowBitmap; }

    // Aim state read by the crosshair throw.
    float aimSpeed() const { return m_aimSpeed; }
    int32_t controlMode() const { return m_controlMode; }
    int32_t aimPhase() const { return m_aimPhase; }
    const BcVector3& crosshairPos() const { return m_crosshairPos; }
    const BcVector3& driftPos() const { return m_driftPos; }
    const BcVector3& driftVelocity() const { return m_driftVelocity; }
    const BcPooledString& throwAction() const { return m_throwAction; }

private:
    // The dart movies, action handles, crosshair sprite and bitmaps, the free-aim drift
    // start and the mode.
    void loadThrow();
    void clearDartSlots();
    // Every dart movie back to its start, stopped.
    void resetDartMovies();
    // The movie of the slot the next dart lands in, or null once the visit's slots are full.
    GsFlashMovie* nextDartMovie() const;
    // The two-press aim of schemes 0 and 1: a press moves on a phase; the second throws.
    // Returns 1 on the throw.
    int32_t twoPressAim(float step, bool pressed);
    void placeSweep();
    void placeSwing();
    void drift(float seconds);
    // Shadow, movie and board lookup follow the crosshair.
    void placeCrosshair(GsFlashMovie* movie);
    // Whether the dart of `movie` has landed; reports a movie with no "end" once.
    bool dartLanded(const GsFlashMovie& movie);

    int32_t standardHit(int32_t number, int32_t multiplier);
    int32_t clockHit(uint32_t flags, uint32_t ring);
    int32_t blackAndWhiteHit(uint32_t flags, uint32_t ring);
    int32_t cricketUsHit(int32_t number, int32_t multiplier, uint32_t flags);
    int32_t cricketUkHit(int32_t number, int32_t multiplier);
    int32_t fivesHit(int32_t number, int32_t multiplier);
    int32_t twentyOneHit(uint32_t flags);
    int32_t killerHit(uint32_t flags);
    int32_t knockoutHit(int32_t number, int32_t multiplier);
    int32_t oddManInHit();
    int32_t shanghaiHit(int32_t number, uint32_t ring);
    // Puts the player out: the party game counts the players still in, and while more than
    // one is, the mode's elimination sound plays.
    void eliminate();
    static void playSound(const char* sound);

    uint32_t standardTarget(uint32_t& rings) const;
    uint32_t twentyOneTarget() const;
    uint32_t killerTarget() const;
    // The visit's darts on 10 and on 11 among those landed.
    void twentyOneDarts(int32_t& tens, int32_t& elevens) const;
    // The current black-and-white number, or 0 once the list is done.
    int32_t blackAndWhiteNumber() const;
    // The last landed dart's slot, or -1 before the first.
    int32_t landedSlot() const;

    PartyGameState* m_partyGame;
    int32_t m_playerNumber;
    int32_t m_score = 0;
    int32_t m_progress = 0;
    int32_t m_mode = 0;
    int32_t m_lapMask = 1;
    BcString m_name;
    int32_t m_zezovThrown = 0;
    int32_t m_dartNumber[kVisitDarts] = {};
    int32_t m_dartMultiplier[kVisitDarts] = {};
    BcVector3 m_dartPosition[kVisitDarts] = {};
    int32_t m_aiming = 0;
    int32_t m_dartInFlight = 0;
    int32_t m_visitWaitActive = 0;
    float m_aimSpeed = 0.0f;
    int32_t m_controlMode = 0;
    int32_t m_aimPhase = 0;
    BcVector3 m_crosshairPos = BcVector3(0.0f, 0.0f, 0.0f);
    BcVector3 m_shadowPos = BcVector3(0.0f, 0.0f, 0.0f);
    float m_sweepAngle = 0.0f;
    float m_sweepRadiusPhase = 0.0f;
    BcPooledString m_throwAction;
    BcPooledString m_stickXAction;
    BcPooledString m_stickYAction;
    BcVector3 m_driftPos = BcVector3(0.0f, 0.0f, 0.0f);
    BcVector3 m_driftVelocity = BcVector3(0.0f, 0.0f, 0.0f);
    int32_t m_lastNumber = 0;
    int32_t m_lastMultiplier = 0;
    uint32_t m_lastFlags = 0;
    uint32_t m_lastRing = 0;
    int32_t m_batting = 0;
    int32_t m_bowling = 0;
    int32_t m_out = 0;
    int32_t m_killer = 0;
    int32_t m_oddManShown = 0;
    int32_t m_lives = 0;
    float m_visitWaitMs = 0.0f;
    uint32_t m_shanghaiMask = 7;
    int32_t m_dartOnTarget[kVisitDarts] = {};
    int32_t m_bonusDart = 0;
    int32_t m_victimNumbers[kVictimSlots] = {-1, -1, -1};
    std::unique_ptr<GsFlashMovie> m_dartMovies[kVisitDarts];
    GsBitmap* m_crosshairBitmap = nullptr;
    GsBitmap* m_crosshairShadowBitmap = nullptr;
    std::unique_ptr<GsSprite> m_crosshairSprite;
    // 1 once a dart movie without "end" was reported.
    int32_t m_reportedNoLanding = 0;
};
