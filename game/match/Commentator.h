#pragma once

#include "base/BcHashTable.h"
#include "base/BcList.h"
#include "base/BcString.h"
#include "sound/SndSoundQueue.h"

#include <cstdint>

class BcTokeniser;
class CrowdAmbience;
class PlayerProfile;
class ZezovGameState;
class ZezovPlayer;

// The match's commentary box: reacts to darts, won legs and sets, the players' averages and
// the state of the match with spoken lines, and leads the crowd. What it can say comes from
// a text script that groups cues of the commentary bank into named sequences of
// interchangeable phrases; the code only chooses the sequence and the moment. The match
// states feed it events and call onEvent every frame. Main thread only.
//
// Script lines (tokens lower-cased, so any letter case): "sequence <name>" then "{", any
// "phrase" blocks, "}"; a phrase is "phrase", "{", "sound <cue> [<kind>]" lines, "}". Kind
// words: "player", "venue", "versus"; anything else is plain. A name given twice adds to
// the first sequence; lines of other shapes are skipped.
class Commentator
{
public:
    static constexpr const char* kScriptPath = "Scripts/AudioScripts/Commentator.script";
    static constexpr const char* kBankRequest = "Commentary.audio";
    static constexpr const char* kBank = "commentary.audio";

    enum CueKind : int32_t
    {
        kPlain = 0,
        kPlayer = 1, // + "_" and the player's letter
        kVenue = 2,  // + the venue's suffix
        kVersus = 3,
    };
    enum Event : int32_t
    {
        kNoEvent = 0,
        kDartEvent = 1,
        kResultEvent = 2,
        kBackgroundEvent = 3,
        kIntroEvent = 4,
        kOutroEvent = 5,
    };
    enum Mood : int32_t
    {
        kExcited = 0,
        kCheering = 1,
        kIdle = 2,
        kTense = 3,
        kDisappointed = 4,
    };
    // The letter of the second human player.
    static constexpr int32_t kSecondHumanLetter = 11;
    // Lines never queue: more cues than this waiting are dropped at the next line.
    static constexpr int32_t kMaxQueuedCues = 10;
    // A squared distance that stands for "nowhere near a target".
    static constexpr float kFarAway = 65536.0f;

    struct Cue
    {
        BcString name;
        int32_t kind = kPlain;
    };
    struct Phrase
    {
        BcList<Cue> cues;
    };
    struct Sequence
    {
        BcList<Phrase*> phrases;
        // The phrase say plays next.
        int32_t next = 0;
    };
    // What the commentary remembers of one player.
    struct PlayerRecord
    {
        // Darts thrown from a one-dart finish since the last checkout.
        int32_t missedInRow = 0;
        int32_t nearMisses = 0;
        int32_t visitSoFar = 0;
        int32_t remaining = 0;
        int32_t startRemaining = 0;
        // Darts thrown in the visit.
        int32_t darts = 0;
        // Score of the last dart.
        int32_t lastDart = 0;
        int32_t legs = 0;
        // Result passes for this player.
        int32_t wins = 0;
        // The profile's average per visit at the last result.
        float savedAverage = 0.0f;
        // The player's roster index.
        int32_t letter = 0;
    };

    // Event intro, mood idle, a new crowd.
    explicit Commentator(ZezovGameState* match);
    ~Commentator();
    Commentator(const Commentator&) = delete;
    Commentator& operator=(const Commentator&) = delete;

    // Requests the commentary and crowd banks, then reads the script.
    void loadScript();
    // Reads a script into the sequences, shuffling each sequence's phrases with the random
    // generator. Stray lines are skipped; an unclosed block at the end keeps what it read.
    void readScript(const BcString& path);

    // Plays the next phrase of a sequence, unless a line is playing or about to; a missing
    // or empty sequence says nothing. `letter` names the player of player cues.
    void say(const BcString& sequence, int32_t letter);
    // Prepares the sounds of the next two phrases say would play; 0 when the sequence is
    // missing or empty.
    int32_t preload(const BcString& sequence, int32_t letter);
    // The sound a cue plays for a letter in the current venue.
    BcString soundName(const Cue& cue, int32_t letter) const;

    // Every frame: the voice, the applause and the crowd's loop, then the pending event's
    // handler.
    void onEvent();
    // After every dart of `player`.
    void noteVisit(ZezovPlayer* player);
    // After a won leg (a won match passes 1 and 1).
    void setEvent(int32_t setWon, int32_t matchWon);
    void beginIntro();
    // The venue from the current level's name; the intro comes next.
    void setVenue();
    void beginPlay();

    // The event handlers.
    void onVisit();
    void onGoodPlay();
    void onAverages();
    void onIntro();
    void onOutro();

    // Match-situation tests over the checkout table.
    // Darts the checkout route of s needs; 255 above 170, 0 without a route.
    int32_t zezovNeeded(int32_t s) const;
    // 1 when s has a complete route (0 has one: nothing to throw).
    int32_t hasCheckout(int32_t s) const;
    // 1 for a one-dart finish: 50, or an even score up to 40 (0 included).
    static int32_t isFinishable(int32_t s);
    // Squared distance from player i's last dart to the nearest of the eight usual targets,
    // at most kFarAway.
    float distanceToTargets(int32_t i) const;
    // 1 when record i's last dart scored what one of those targets scores.
    int32_t isNotableScore(int32_t i) const;

    // The checkout routes to judge by: for every score 0..count-1, the three dart scores of
    // the suggested finish (0 where a dart is not needed). Borrowed; without one no score
    // has a route.
    void setCheckoutTable(const int32_t (*routes)[3], int32_t count);
    // The profiles whose averages the commentary follows (borrowed; null reads 0).
    void setProfiles(const PlayerProfile* first, const PlayerProfile* second);

    const Sequence* findSequence(const BcString& name) const;
    int32_t sequenceCount() const { return m_sequences.count(); }
    const SndSoundQueue& queue() const { return m_queue; }
    CrowdAmbience* crowd() const { return m_crowd; }

    int32_t event = kIntroEvent;
    int32_t mood = kIdle;
    float checkTimer = 10.0f;
    float crowdTimer = 30.0f;
    float averageTimer = 180.0f;
    float banterTimer = 15.0f;
    PlayerRecord records[2];
    int32_t setsCounted = 0;
    ZezovPlayer* lastPlayer = nullptr;
    int32_t setWon = 0;
    int32_t matchWon = 0;
    int32_t resultPending = 0;
    float introTimer = 2.0f;
    float outroTimer = 5.5f;
    int32_t introLines = 0;
    int32_t outroLines = 0;
    int32_t lostSaid = 0;
    // 0, 1 or 2.
    int32_t venue = 0;
    int32_t eventPlayer = 0;
    int32_t otherPlayer = 1;
    // Engine timer seconds of the last line.
    double lastLineTime = 0.0;
    // A line held back while the caller spoke: it is said once the caller falls silent,
    // unless it has waited longer than kStaleLineSeconds by then. Empty when none.
    BcString heldSequence;
    int32_t heldLetter = 0;
    float heldFor = 0.0f;
    // A reaction older than this is no longer worth saying after the call.
    static constexpr float kStaleLineSeconds = 3.0f;

private:
    void parseSequence(BcTokeniser& in);
    void parsePhrase(BcTokeniser& in, Sequence& sequence);
    void insertShuffled(Sequence& sequence, Phrase* phrase);
    // The phrase at `index` of a sequence, or null.
    static Phrase* phraseAt(const Sequence& sequence, int32_t index);
    void preparePhrase(const BcString& sequence, const Phrase& phrase, int32_t letter);
    void clearSequences();
    // Sets eventPlayer and otherPlayer from whether `player` is the match's player 0.
    void takeSides(const ZezovPlayer* player);
    int32_t indexOf(const ZezovPlayer* player) const;
    float averageOf(int32_t i) const;
    int32_t dartsThrownBy(int32_t i) const;
    void onFinishingDart(PlayerRecord& r, const PlayerRecord& o);
    void onScoringDart(PlayerRecord& r);
    void crowdCheck(const PlayerRecord& r);
    void averagesCheck(int32_t p, PlayerRecord& r);
    // The caller is speaking or about to: the commentary must not start.
    bool callerSpeaking() const;
    // Neither the commentary (playing, about to, or holding a line) nor the caller speaks:
    // a line said now is heard.
    bool voiceFree() const;
    // Says the held line once the caller is silent, or drops it when it is stale.
    void updateHeldLine();
    static float frameSeconds();

    BcHashTable<BcString, Sequence*> m_sequences;
    SndSoundQueue m_queue;
    ZezovGameState* m_match = nullptr;
    CrowdAmbience* m_crowd = nullptr;
    const int32_t (*m_routes)[3] = nullptr;
    int32_t m_routeCount = 0;
    const PlayerProfile* m_profiles[2] = {nullptr, nullptr};
};
