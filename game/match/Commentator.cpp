/*
 * Chooses and speaks the commentary of a match and moves the crowd along with it. A script gives
 * named sequences of phrases, each phrase a row of sound cues; the match reports darts and
 * results, which fill the player records and set the pending event. The per-frame onEvent keeps
 * the sound queue running and hands that event to one handler, which picks a sequence by score,
 * distance, averages or mood and passes it to say. A line gives way to the caller, waiting in
 * heldSequence, and is dropped if another line is playing or waiting.
 */
#include "game/match/Commentator.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "base/BcTimer.h"
#include "base/BcTokeniser.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/Announcer.h"
#include "game/match/CrowdAmbience.h"
#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "sound/SndSFXManager.h"
#include "world/GsLevel.h"

namespace
{

constexpr int32_t kNoRoute = 255;
constexpr const char* kVenueSuffixes[3] = {"_u", "_h", "_v"};

int32_t kindOf(const BcString& word)
{
    if (word == "player")
        return Commentator::kPlayer;
    if (word == "venue")
        return Commentator::kVenue;
    if (word == "versus")
        return Commentator::kVersus;
    return Commentator::kPlain;
}

} // namespace

Commentator::Commentator(ZezovGameState* match) : m_match(match), m_crowd(new CrowdAmbience()) {}

// The commentator owns the crowd and the parsed script; the match is only pointed to.
Commentator::~Commentator()
{
    clearSequences();
    delete m_crowd;
}

void Commentator::clearSequences()
{
    for (auto it = m_sequences.begin(); it != m_sequences.end(); ++it)
    {
        Sequence* sequence = it.value();
        // The lists and the map hold plain pointers, so the phrases go before their sequence, and
        // the map is emptied last.
        for (Phrase* phrase : sequence->phrases)
            delete phrase;
        delete sequence;
    }
    m_sequences.clear();
}

// ---- The script

void Commentator::loadScript()
{
    SndSFXManager::instance()->requestAudioScript(kBankRequest);
    CrowdAmbience::requestBank();
    readScript(kScriptPath);
}

void Commentator::readScript(const BcString& path)
{
    BcTokeniser in(path);
    while (!in.atEnd())
    {
        if (in.tokenCount() == 2 && in.token(0) == "sequence")
            parseSequence(in);
        else
            in.nextLine(); // a stray line between sequences
    }
}

void Commentator::parseSequence(BcTokeniser& in)
{
    const BcString name = in.token(1);
    in.nextLine();
    Sequence* sequence = nullptr;
    // A name that appears again adds its phrases to the sequence already there.
    if (!m_sequences.find(name, &sequence))
    {
        sequence = new Sequence();
        m_sequences.insert(name, sequence, 0);
    }
    if (in.atEnd())
        return;
    const BcString opening = in.token(0);
    in.nextLine();
    if (!(opening == "{"))
        return;
    while (!in.atEnd())
    {
        const BcString first = in.token(0);
        // The reader is moved on before the word is judged, so parsePhrase starts on the line with
        // its opening brace.
        in.nextLine();
        if (first == "}")
            return;
        if (first == "phrase")
            parsePhrase(in, *sequence);
    }
}

void Commentator::parsePhrase(BcTokeniser& in, Sequence& sequence)
{
    Phrase* phrase = new Phrase();
    if (!in.atEnd() && in.tokenCount() == 1 && in.token(0) == "{")
    {
        BcString remembered = "{";
        // Only a closing brace or the end of the file ends the loop; a line that is neither a cue
        // nor a brace is passed over.
        while (!(remembered == "}"))
        {
            in.nextLine();
            if (in.atEnd())
                break; // an unclosed phrase keeps the cues it read
            const uint32_t count = in.tokenCount();
            if ((count == 2 || count == 3) && in.token(0) == "sound")
                phrase->cues.append({in.token(1), count == 3 ? kindOf(in.token(2)) : kPlain});
            else
                remembered = in.token(0);
        }
    }
    insertShuffled(sequence, phrase);
    // Steps past the phrase's own closing brace, which parseSequence would otherwise take for the
    // end of the sequence.
    in.nextLine();
}

// The order is mixed once, at loading, and say then goes through it in turn. A new phrase is put
// before one already there, so the first one read stays last: after A, B gives B A, and C gives C
// B A or B C A.
void Commentator::insertShuffled(Sequence& sequence, Phrase* phrase)
{
    const int32_t n = sequence.phrases.count();
    if (n == 0)
    {
        sequence.phrases.append(phrase);
        return;
    }
    const uint32_t at = randomIntRange(0, static_cast<uint32_t>(n - 1));
    sequence.phrases.insertBefore(typename BcList<Phrase*>::Iterator(sequence.phrases.nodeAt(at)),
                                  phrase);
}

const Commentator::Sequence* Commentator::findSequence(const BcString& name) const
{
    Sequence* sequence = nullptr;
    return m_sequences.find(name, &sequence) ? sequence : nullptr;
}

Commentator::Phrase* Commentator::phraseAt(const Sequence& sequence, int32_t index)
{
    if (index < 0 || index >= sequence.phrases.count())
        return nullptr;
    return sequence.phrases.nodeAt(static_cast<uint32_t>(index))->value;
}

// ---- Lines

BcString Commentator::soundName(const Cue& cue, int32_t letter) const
{
    BcString name = cue.name;
    // Letter 0 adds "_a" and letter 1 "_b", so one script line serves each player. A letter
    // outside the range leaves the name bare, as do plain and versus cues.
    if (cue.kind == kPlayer)
    {
        if (letter >= 0 && letter < kSecondHumanLetter)
        {
            const char suffix[3] = {'_', static_cast<char>('a' + letter), 0};
            name.append(suffix);
        }
        else if (letter == kSecondHumanLetter)
        {
            name.append("_mox");
        }
    }
    else if (cue.kind == kVenue && venue >= 0 && venue <= 2)
    {
        // Venue 1 turns a cue "x" into "x_h"; an unknown venue adds nothing.
        name.append(kVenueSuffixes[venue]);
    }
    return name;
}

void Commentator::say(const BcString& sequenceName, int32_t letter)
{
    if (m_queue.cueCount() > kMaxQueuedCues)
        m_queue.clear();
    // Lines never interrupt each other, nor wait behind each other (a held line is one
    // about to be said).
    if (m_queue.isActive() || m_queue.isArmed() || !heldSequence.isEmpty())
        return;
    // Small talk is put off by any line that gets this far, including one that is only held for
    // the caller.
    banterTimer = 30.0f;
    // The caller's words are the game's information: the line waits until the call is over.
    if (callerSpeaking())
    {
        // Only the name and letter are kept; the phrase is chosen when the line is really said, so
        // a line dropped while waiting does not use up a phrase.
        heldSequence = sequenceName;
        heldLetter = letter;
        heldFor = 0.0f;
        return;
    }
    Sequence* sequence = nullptr;
    if (!m_sequences.find(sequenceName, &sequence) || sequence->phrases.count() == 0)
        return;
    if (sequence->next < 0 || sequence->next >= sequence->phrases.count())
        sequence->next = 0;
    const Phrase* phrase = phraseAt(*sequence, sequence->next);
    // The phrases are used in rotation: with three of them the order is 0, 1, 2, 0.
    sequence->next = (sequence->next + 1) % sequence->phrases.count();
    for (const Cue& cue : phrase->cues)
    {
        const BcString sound = soundName(cue, letter);
        m_queue.push(kBank, sound, 0);
        logMessage("Commentary: %s: %s\n", sequenceName.c_str(), sound.c_str());
    }
    lastLineTime = BcTimer::instance()->seconds();
    m_queue.start(0, randomRange(0.0f, 0.25f));
}

// Prepares the phrase that say would choose next and the one after it, without moving the
// rotation. The letter must be the one used later, since it is part of the sound's name. Gives 0
// for an unknown or empty sequence.
int32_t Commentator::preload(const BcString& sequenceName, int32_t letter)
{
    Sequence* sequence = nullptr;
    if (!m_sequences.find(sequenceName, &sequence) || sequence->phrases.count() == 0)
        return 0;
    const int32_t n = sequence->phrases.count();
    const int32_t first = sequence->next >= 0 && sequence->next < n ? sequence->next : 0;
    preparePhrase(sequenceName, *phraseAt(*sequence, first), letter);
    if (n > 1)
        preparePhrase(sequenceName, *phraseAt(*sequence, (first + 1) % n), letter);
    return 1;
}

void Commentator::preparePhrase(const BcString& sequenceName, const Phrase& phrase, int32_t letter)
{
    for (const Cue& cue : phrase.cues)
    {
        const BcString sound = soundName(cue, letter);
        SndSFXManager::instance()->prepareSound(kBank, sound, nullptr);
        logMessage("PRELOAD Commentary: %s: %s\n", sequenceName.c_str(), sound.c_str());
    }
}

// ---- What the match tells

int32_t Commentator::indexOf(const ZezovPlayer* player) const
{
    return m_match && player && m_match->players[1] == player ? 1 : 0;
}

void Commentator::takeSides(const ZezovPlayer* player)
{
    eventPlayer = m_match && player == m_match->players[0] ? 0 : 1;
    otherPlayer = 1 - eventPlayer;
}

void Commentator::noteVisit(ZezovPlayer* player)
{
    if (!player)
        return;
    takeSides(player);
    // The result is not used here; the call comes before visitTotal is read.
    player->visitScore();
    PlayerRecord& r = records[eventPlayer];
    r.visitSoFar = player->visitTotal;
    // The player's own remaining score is still that of the visit's start: 141 with 60 thrown is
    // recorded as 81 remaining and 141 at the start.
    r.remaining = player->remaining - player->visitTotal;
    r.startRemaining = player->remaining;
    r.darts = static_cast<int32_t>(player->dartsInVisit);
    const Dart* last = player->lastThrownDart();
    r.lastDart = last ? last->score() : 0;
    lastPlayer = player;
    event = kDartEvent;
    banterTimer = 15.0f;
}

void Commentator::setEvent(int32_t won, int32_t matchOver)
{
    // The result is credited to whoever was last passed to noteVisit, so the winning dart has to
    // be reported before this call.
    takeSides(lastPlayer);
    setWon = won;
    matchWon = matchOver;
    for (int32_t i = 0; i < 2; ++i)
        if (m_match && m_match->players[i])
            records[i].legs = m_match->players[i]->legsInSet;
    resultPending = 1;
    event = kResultEvent;
}

void Commentator::beginIntro()
{
    m_queue.clear();
    m_crowd->startLoops();
}

void Commentator::setVenue()
{
    // Setting the venue also starts the introduction, even when no level is loaded.
    event = kIntroEvent;
    const GsLevel* level = GsLevel::current();
    if (!level)
        return;
    const BcString& name = level->name();
    // The names are compared without regard to case, and their numbers do not follow the suffix
    // order: "environment2" is venue 2 and "environment3" venue 1. Another name leaves the venue
    // as it was.
    if (name.compareNoCase("environment1v2") == 0)
        venue = 0;
    else if (name.compareNoCase("environment2") == 0)
        venue = 2;
    else if (name.compareNoCase("environment3") == 0)
        venue = 1;
}

void Commentator::beginPlay()
{
    m_crowd->applauseOff();
    event = kBackgroundEvent;
}

bool Commentator::callerSpeaking() const
{
    return m_match && m_match->announcer && m_match->announcer->isSpeaking();
}

void Commentator::updateHeldLine()
{
    if (heldSequence.isEmpty())
        return;
    // The wait is counted even while the caller talks, so a long call makes the line stale and it
    // is dropped instead of being said late.
    heldFor += frameSeconds();
    if (callerSpeaking() && heldFor <= kStaleLineSeconds)
        return;
    const BcString sequence = heldSequence;
    // The held name must be cleared before say is called, as say refuses a new line while one is
    // held.
    heldSequence = BcString();
    if (heldFor <= kStaleLineSeconds)
        say(sequence, heldLetter);
    else
        logMessage("Commentary: %s: dropped, the call ran past it\n", sequence.c_str());
}

void Commentator::onEvent()
{
    // The queue and the held line go first, so a line that has waited gets the voice ahead of one
    // chosen by this frame's event.
    m_queue.update();
    updateHeldLine();
    m_crowd->updateApplause();
    m_crowd->updateLoops();
    switch (event)
    {
    case kDartEvent:
        onVisit();
        break;
    case kResultEvent:
        onGoodPlay();
        break;
    case kBackgroundEvent:
        onAverages();
        break;
    case kIntroEvent:
        onIntro();
        break;
    case kOutroEvent:
        onOutro();
        break;
    default:
        break;
    }
}

// ---- Situation tests

void Commentator::setCheckoutTable(const int32_t (*routes)[3], int32_t count)
{
    // The table is not copied and must stay alive while it is in use. Without one the count is 0,
    // so lookups fall outside it.
    m_routes = routes;
    m_routeCount = routes ? count : 0;
}

void Commentator::setProfiles(const PlayerProfile* first, const PlayerProfile* second)
{
    m_profiles[0] = first;
    m_profiles[1] = second;
}

int32_t Commentator::zezovNeeded(int32_t s) const
{
    // Above 170 the answer is larger than any real dart count, so a dart that brings the score
    // from 230 to 170 is seen as progress.
    if (s > 170)
        return kNoRoute;
    if (s < 0 || s >= m_routeCount)
        return 0;
    int32_t darts = 0;
    // Unused darts are zeros in a route: {60, 57, 24} counts as 3 and {40, 0, 0} as 1.
    for (int32_t score : m_routes[s])
        darts += score != 0 ? 1 : 0;
    return darts;
}

int32_t Commentator::hasCheckout(int32_t s) const
{
    if (s > 170)
        return 0;
    if (s < 0 || s >= m_routeCount)
        return s == 0 ? 1 : 0;
    // A route counts only if its darts add up to the score, as 60 + 57 + 24 does for 141.
    return m_routes[s][0] + m_routes[s][1] + m_routes[s][2] == s ? 1 : 0;
}

int32_t Commentator::isFinishable(int32_t s)
{
    // True for what one dart can finish, the bull or a double: 50, 40 and 32 pass, 33 and 42 do
    // not. 0 passes as well.
    return s == 50 || (s <= 40 && s >= 0 && s % 2 == 0) ? 1 : 0;
}

// Measures the player's latest dart of the visit against the aim points of the 20s, the 19s and
// the bull, and gives the square of the smallest distance. The limits in onScoringDart are
// therefore squares too: 9 is 3 units away and 64 is 8.
float Commentator::distanceToTargets(int32_t i) const
{
    if (!m_match || !m_match->board || i < 0 || i > 1 || !m_match->players[i])
        return kFarAway;
    const ZezovPlayer* player = m_match->players[i];
    const int32_t darts = records[i].darts;
    const Dart* dart =
        player->dart(darts > 0 && darts <= ZezovPlayer::kDartsInVisit ? darts - 1 : -1);
    if (!dart)
        return kFarAway;
    struct Target
    {
        int32_t number, multiplier;
    };
    static constexpr Target kTargets[] = {{20, 1}, {20, 2}, {20, 3}, {19, 1},
                                          {19, 2}, {19, 3}, {25, 1}, {50, 1}};
    const BcVector3& tip = dart->position();
    float nearest = kFarAway;
    for (const Target& t : kTargets)
    {
        const BcVector3 aim = m_match->board->aimPoint(t.number, t.multiplier, 0);
        const float dx = tip.x - aim.x;
        const float dy = tip.y - aim.y;
        const float dz = tip.z - aim.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < nearest)
            nearest = d;
    }
    return nearest;
}

int32_t Commentator::isNotableScore(int32_t i) const
{
    // These are the scores of the targets measured in distanceToTargets, so a dart in one of those
    // beds is not called wild for landing far from its aim point.
    switch (records[i & 1].lastDart)
    {
    case 20:
    case 40:
    case 60:
    case 19:
    case 38:
    case 57:
    case 25:
    case 50:
        return 1;
    default:
        return 0;
    }
}

float Commentator::averageOf(int32_t i) const
{
    return m_profiles[i] ? m_profiles[i]->averagePerVisit() : 0.0f;
}

int32_t Commentator::dartsThrownBy(int32_t i) const
{
    return m_match && m_match->players[i] ? static_cast<int32_t>(m_match->players[i]->dartsInVisit)
                                          : 0;
}

float Commentator::frameSeconds()
{
    return BcFrameClock::instance()->deltaSeconds();
}

// ---- Event 1: a dart

void Commentator::onVisit()
{
    PlayerRecord& r = records[eventPlayer];
    const PlayerRecord& o = records[otherPlayer];
    if (r.visitSoFar == 180)
    {
        say("generic_very_positive", r.letter);
        m_crowd->reactGoodShot();
        m_crowd->reactGoodShot();
    }
    else if (r.remaining <= 170)
    {
        onFinishingDart(r, o);
    }
    else
    {
        onScoringDart(r);
    }
    // Each reported dart is judged once, after which the quiet checks between darts resume.
    event = kBackgroundEvent;
}

void Commentator::onFinishingDart(PlayerRecord& r, const PlayerRecord& o)
{
    if (r.remaining == 0)
    {
        // A finish ends the run of misses; the words for it come with the result event.
        r.missedInRow = 0;
        return;
    }
    // Judged on the score at the start of the visit: each dart of a visit begun on, say, 40 that
    // does not finish counts as a miss. The fourth in a row brings the harsher line.
    if (isFinishable(r.startRemaining))
    {
        ++r.missedInRow;
        if (r.missedInRow > 3)
        {
            say("accuracy_bad", r.letter);
            m_crowd->reactPoorShot();
        }
        else if (r.darts != ZezovPlayer::kDartsInVisit)
        {
            mood = kTense;
        }
        else if (hasCheckout(o.remaining))
        {
            // The visit is over without a finish and the opponent has a route out, so the chance
            // has passed to them.
            say("lost_their_chance", r.letter);
            mood = kDisappointed;
        }
        else
        {
            say("uncharacteristic", r.letter);
            m_crowd->reactPoorShot();
        }
        return;
    }
    // Adding the last dart back gives the score before it, so the two counts show whether this
    // dart brought the finish closer.
    const int32_t before = zezovNeeded(r.remaining + r.lastDart);
    const int32_t after = zezovNeeded(r.remaining);
    if (after < before)
    {
        if (r.visitSoFar > 0)
        {
            if (randomIntRange(0, 32) > 8)
                say("generic_positive", r.letter);
            m_crowd->reactGoodShot();
        }
        else
        {
            say("generic_negative", r.letter);
            m_crowd->reactMiss();
        }
        mood = kExcited;
        return;
    }
    if (randomIntRange(0, 32) > 16)
        say("generic_negative", r.letter);
    m_crowd->reactMiss();
    mood = kTense;
}

void Commentator::onScoringDart(PlayerRecord& r)
{
    const float d = distanceToTargets(eventPlayer);
    const int32_t notable = isNotableScore(eventPlayer);
    if (d < 1.5f)
    {
        // The draw keeps routine praise to about one good dart in four.
        if (randomIntRange(0, 32) > 24)
            say("generic_positive", r.letter);
        if (r.lastDart > 40)
            m_crowd->reactGoodShot();
    }
    else if (d > 9.0f || notable)
    {
        // More than 8 units from the targets and not in one of their beds is a wild dart; the rest
        // of this branch is only counted, and the seventh brings a line and restarts the count.
        if (d > 64.0f && !notable)
        {
            if (randomIntRange(0, 32) <= 8)
                say(randomIntRange(0, 32) <= 16 ? "generic_very_negative" : "generic_negative",
                    r.letter);
            else
                say("accuracy_bad", r.letter);
            if (randomIntRange(0, 1) == 1)
                m_crowd->reactPoorShot();
            else
                m_crowd->reactMiss();
        }
        else if (++r.nearMisses > 6)
        {
            say("uncharacteristic", r.letter);
            r.nearMisses = 0;
        }
    }
    else if (r.visitSoFar < 80 && r.darts > 1)
    {
        say("drifter", r.letter);
        m_crowd->reactMiss();
    }
}

// ---- Event 2: a won leg or set

void Commentator::onGoodPlay()
{
    PlayerRecord& w = records[eventPlayer];
    const PlayerRecord& l = records[otherPlayer];
    // These averages are the mark that averagesCheck compares against until the next result.
    for (int32_t i = 0; i < 2; ++i)
        records[i].savedAverage = averageOf(i);
    ++w.wins;
    m_crowd->reactGoodShot();
    m_crowd->reactGoodShot();
    // The first pass names the result and leaves the event set, so the next call comes back here
    // to comment on how it was won.
    if (resultPending)
    {
        say(setWon ? "won_set" : "won_leg", w.letter);
        resultPending = 0;
        return; // the second pass follows next frame
    }
    if (w.lastDart == 50)
    {
        say("accuracy_good", w.letter);
    }
    else if (setWon)
    {
        ++setsCounted;
        if (!matchWon)
            say(l.remaining < 40 ? "generic_very_positive" : "easy", w.letter);
    }
    else
    {
        const int32_t lead = w.legs - l.legs;
        // Legs within one of each other are a close contest, praised only if the winner is now
        // ahead: 2 to 1 gets a line, 2 to 2 does not.
        if (lead >= -1 && lead <= 1)
        {
            if (w.legs > l.legs)
                say("generic_very_positive", w.letter);
        }
        else
        {
            say(w.wins > 2 * l.wins ? "consistantly_good" : "confident", w.letter);
        }
    }
    event = kBackgroundEvent;
    mood = kIdle;
}

// ---- Event 3: between darts

void Commentator::onAverages()
{
    const int32_t p = indexOf(lastPlayer);
    PlayerRecord& r = records[p];
    if (checkTimer < 0.0f)
    {
        const ZezovTopState* top = ZezovTopState::game();
        const int32_t setsToWin = top ? top->currentMatch.current().setsToWinMatch : 1;
        // The first part of the match is about averages, the rest about the crowd. With five sets
        // to win, 5 / 2 = 2, so the crowd takes over at the third counted set; with one set to
        // win, at the first.
        if (setsCounted <= setsToWin / 2)
            averagesCheck(p, r);
        else if (crowdTimer < 0.0f)
            crowdCheck(r);
        // The checks are ten seconds apart, while the timers below run down every frame and may go
        // below zero.
        checkTimer = 10.0f;
    }
    const float dt = frameSeconds();
    checkTimer -= dt;
    crowdTimer -= dt;
    averageTimer -= dt;
    banterTimer -= dt;
    if (mood == kExcited || mood == kCheering)
        m_crowd->applauseOn();
    else
        m_crowd->applauseOff();
    event = kBackgroundEvent;
}

void Commentator::averagesCheck(int32_t p, PlayerRecord& r)
{
    if (averageTimer < 0.0f && dartsThrownBy(p) < 2 && r.visitSoFar > 40)
    {
        const float a = averageOf(p);
        // Against a saved average of 55, 65 brings "average_up", 58 nothing, 50 "average_down" and
        // 35 "average_bad". The timer then keeps the subject quiet for two or three minutes.
        if (a > r.savedAverage)
        {
            if (a > 60.0f)
            {
                say(a > 120.0f ? "average_good" : "average_up", r.letter);
                averageTimer = 180.0f;
            }
        }
        else if (a < 60.0f)
        {
            say(a < 40.0f ? "average_bad" : "average_down", r.letter);
            averageTimer = 120.0f;
        }
    }
    else if (banterTimer < 0.0f && dartsThrownBy(p) == 0)
    {
        say("random_banter", r.letter);
        // Set after say, which puts 30 seconds on the same timer.
        banterTimer = 40.0f;
    }
}

// The mood fades as it is spoken about: excited turns to cheering and then idle, disappointed to
// tense and then idle. Idle stays until a dart changes it.
void Commentator::crowdCheck(const PlayerRecord& r)
{
    switch (mood)
    {
    case kExcited:
        m_crowd->applauseOn();
        say("crowd_excited", r.letter);
        mood = kCheering;
        crowdTimer = 30.0f;
        break;
    case kCheering:
        m_crowd->applauseOn();
        say("crowd_cheer", r.letter);
        mood = kIdle;
        crowdTimer = 30.0f;
        break;
    case kIdle:
        m_crowd->applauseOff();
        say("crowd_idle", r.letter);
        crowdTimer = 15.0f;
        break;
    case kTense:
        m_crowd->applauseOff();
        say("crowd_tense", r.letter);
        mood = kIdle;
        crowdTimer = 15.0f;
        break;
    case kDisappointed:
        m_crowd->applauseOff();
        say("crowd_disappointed", r.letter);
        mood = kTense;
        crowdTimer = 30.0f;
        break;
    default:
        break;
    }
}

// ---- Events 4 and 5: before and after the match

void Commentator::onIntro()
{
    m_crowd->applauseOn();
    // The letters are read here from the roster, and later lines use them to choose the sounds for
    // each player.
    for (int32_t i = 0; i < 2; ++i)
        if (m_match && m_match->players[i])
            records[i].letter = m_match->players[i]->rosterIndex;
    if (introTimer > 4.0f)
    {
        // Two rounds of just over four seconds try a line and two more pass in silence, so the
        // introduction lasts some sixteen seconds unless beginPlay ends it sooner.
        if (introLines < 2)
            say("intro_comment", records[1].letter);
        introTimer = 0.0f;
        ++introLines;
    }
    introTimer += frameSeconds();
    event = introLines == 4 ? kBackgroundEvent : kIntroEvent;
}

// Covers the reasons for which say would drop or hold a line, so a line begun when this is true
// goes to the queue at once.
bool Commentator::voiceFree() const
{
    return !m_queue.isActive() && !m_queue.isArmed() && heldSequence.isEmpty() &&
           !callerSpeaking();
}

void Commentator::onOutro()
{
    // A closing line is said, and counted, only when the voice is free: the game-shot call,
    // the line held for it and a line still playing would each make say drop it.
    if (outroTimer > 6.0f && voiceFree())
    {
        // The player who did not throw the last dart lost.
        const int32_t letter = records[m_match && lastPlayer == m_match->players[0] ? 1 : 0].letter;
        if (lostSaid)
        {
            say("outro", letter);
        }
        else
        {
            say("lost", letter);
            m_crowd->reactPoorShot();
            lostSaid = 1;
        }
        // The pause restarts only when a line was given. The timer runs on while the voice is
        // busy, so a late line comes as soon as it is free.
        outroTimer = 0.0f;
        ++outroLines;
    }
    outroTimer += frameSeconds();
    // The loser's line and the closing line are the two counted; after them no event is left to
    // handle.
    event = outroLines == 2 ? kNoEvent : kOutroEvent;
}
