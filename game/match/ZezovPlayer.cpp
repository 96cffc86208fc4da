/*
 * Runs one player of a darts match: loads its model, animations and darts, keeps its x01 score,
 * and steps its visits, walk-on and win or lose scenes. loadModel issues the requests, and
 * setUpAnimation can build the instance and the state lists only once they have been filled. A
 * dart goes through takeDart, pollThrow, commitThrow and releaseStep; after the last one
 * collectZezov starts the collection, which collectHalfway and collectFinished report. The steps
 * that wait for an animation answer at once when it is missing, so a player without a model can
 * still play. The thrower belongs to the top state and the heartbeat countdown is shared between
 * players.
 */
#include "game/match/ZezovPlayer.h"

#include "base/BcFile.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcTimer.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/AnimationPlayer.h"
#include "game/match/CareerData.h"
#include "game/match/ComputerThrower.h"
#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/TournamentRound.h"
#include "game/match/ZezovGameState.h"
#include "models/GsAnim.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsBonedMeshRequest.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "sound/SndSFXManager.h"
#include "world/GsLevel.h"
#include "world/GsZone.h"

#include <algorithm>
#include <vector>

namespace
{

struct RosterRow
{
    // Compared without regard to case by rosterRow; it need not equal the surname.
    const char* key;
    const char* firstName;
    const char* surname;
    int32_t dartDesign;
};

// A row's position is what the constructor stores in rosterIndex, so inserting or moving a row
// changes the index of those after it.
constexpr RosterRow kRoster[ZezovPlayer::kRosterSize] = {
    {"hadley", "Rupert", "Hadley", 8},
    {"stroud", "Kieran", "Stroud", 3},
    {"hollins", "Trevor", "Hollins", 10},
    {"fairclough", "Lyle", "Fairclough", 5},
    {"tennant", "Gavin", "Tennant", 9},
    {"kroeskamp", "Jeroen", "Kroeskamp", 6},
    {"ashworth", "Norman", "Ashworth", 4},
    {"holloway-fenwick", "Glen", "Fenwick", 1},
    {"pellow", "Dorian", "Pellow", 7},
    {"brindle", "Shane", "Brindle", 2},
};

// File stem and tag of each list's set, in list order; the throw list has a human set too.
struct SetNames
{
    // animationPath adds the number and the extension: "throw" with 2 becomes "throw_2.anim".
    const char* stem;
    // A format with exactly one %s, which animationTag fills with the player's key, not the
    // model's name.
    const char* tag;
};
constexpr SetNames kSetNames[ZezovPlayer::kListCount] = {
    {"enter", "ENTRANCE_%s"}, {"ockey", "OCKEY_%s"},   {"throw", "THROWS_%s"},
    {"collect", "COLLECTS_%s"}, {"return", "RETURNS_%s"}, {"win", "WINS_%s"},
    {"lose", "LOSES_%s"}};
constexpr SetNames kHumanThrowNames = {"human_throw", "HUMANTHROWS_%s"};

// Where the players stand while they are not on stage.
const BcVector3 kOffStage{0.0f, -10000.0f, 0.0f};

// The tension of an ordinary throw, and of a throw at a treble 20 for a maximum.
constexpr float kCalmTension = 0.05f;
constexpr float kMaximumTension = 0.5f;
// Above this tension a human hears the heartbeat.
constexpr float kHeartbeatTension = 0.1f;
// Seconds between two beats before the tension shortens them.
constexpr float kHeartbeatPeriod = 2.0f;

// Missing pieces, each logged once per player.
enum Missing : uint32_t
{
    // Each value is a bit of its own, because reportMissing collects them in one mask.
    kNoThrow = 1,
    kNoCollect = 2,
    kNoHand = 4,
    kNoModel = 8,
    kNoEntrance = 16,
};

// One heartbeat countdown for all players, on the wall clock.
struct Heartbeat
{
    // Seconds to the next beat. It runs on below zero while no beat is played, so after a calm
    // spell the first tense frame is heard at once.
    float countdown = 0.0f;
    // Negative until the first update, which then has no earlier time to subtract.
    double lastSeconds = -1.0;
};

// updateHeartbeat subtracts the time since the last call by whichever player, so two players
// updated in one frame do not count it twice.
Heartbeat& heartbeat()
{
    static Heartbeat beat;
    return beat;
}

} // namespace

// Only creates the animation and path players and puts the player off stage; roster data, darts
// and thrower come from the other constructor.
ZezovPlayer::ZezovPlayer()
    : GsModelObject(BcString()), m_animPlayer(std::make_unique<GsAnimPlayer>()),
      m_entrancePath(std::make_unique<AnimationPlayer>()),
      m_victoryPath(std::make_unique<AnimationPlayer>())
{
    ownTransform().position = kOffStage;
    m_victoryPath->looping = 1;
}

// The order counts: the roster row gives names and dart design, a human then replaces index and
// names, and the darts are made last because they take the final design.
ZezovPlayer::ZezovPlayer(const BcString& playerKey, const BcString& model, ZezovGameState* match,
                         int32_t playerIndex, int32_t look, int32_t human, int32_t option)
    : GsModelObject(playerKey), owner(match), key(playerKey), isHuman(human), modelName(model),
      appearance(look), controlOption(option), m_animPlayer(std::make_unique<GsAnimPlayer>()),
      m_entrancePath(std::make_unique<AnimationPlayer>()),
      m_victoryPath(std::make_unique<AnimationPlayer>())
{
    ownTransform().position = kOffStage;
    m_victoryPath->looping = 1;
    const int32_t row = rosterRow(key);
    if (row >= 0)
    {
        rosterIndex = row;
        firstName = kRoster[row].firstName;
        surname = kRoster[row].surname;
        dartDesign = kRoster[row].dartDesign;
    }
    // This key makes the player human whatever the argument says.
    if (key.equalsNoCase(BcString("human")))
        isHuman = 1;
    if (isHuman)
    {
        // A human keeps the dart design a professional's key gave, not the name.
        const int32_t second = playerIndex == 1 ? 1 : 0;
        rosterIndex = kFirstHumanIndex + second;
        firstName = second ? "player2" : "player1";
        surname = firstName;
    }
    // The name carries number and key, such as "Dart_0_hadley", which keeps the darts of players
    // with different keys apart.
    for (int32_t i = 0; i < kDartsInVisit; ++i)
        darts[i] = new Dart(BcString().format("Dart_%i_%s", i, key.c_str()), owner, dartDesign);
    // The top state has one thrower of each kind, so two humans in a match share the same object
    // with its aim, power and tension.
    if (ZezovTopState* top = ZezovTopState::game())
    {
        thrower = isHuman ? top->humanThrower.get()
                          : static_cast<HumanThrower*>(top->computerThrower.get());
        if (thrower)
            thrower->owner = owner;
    }
    remaining = round().startScore;
    // A new match's first player starts the heartbeat afresh.
    if (playerIndex == 0)
        heartbeat() = Heartbeat();
}

// Passes an empty model name, look 0 and control option 0; modelName has to be filled before
// loadModel, which builds its paths from it.
ZezovPlayer::ZezovPlayer(const BcString& playerKey, ZezovGameState* match, int32_t playerIndex,
                         int32_t human)
    : ZezovPlayer(playerKey, BcString(), match, playerIndex, 0, human, 0)
{
}

// The darts are world objects: the object registry releases them with the level. The items
// point at the instance, which goes with the player.
ZezovPlayer::~ZezovPlayer()
{
    freeItemList();
}

// Returns -1 for a key that is not on the roster, and the constructor then sets no roster data
// from it.
int32_t ZezovPlayer::rosterRow(const BcString& text)
{
    for (int32_t i = 0; i < kRosterSize; ++i)
        if (text.compareNoCase(kRoster[i].key) == 0)
            return i;
    return -1;
}

// Only the throw list differs for a human: kThrow with number 2 gives "throw_2.anim" for a
// professional and "human_throw_2.anim" for a human, both in the model's folder. A list out of
// range gives an empty path.
BcString ZezovPlayer::animationPath(int32_t list, int32_t human, const BcString& model,
                                    int32_t number)
{
    if (list < 0 || list >= kListCount)
        return BcString();
    const SetNames& names = list == kThrow && human ? kHumanThrowNames : kSetNames[list];
    return BcString().format("Resources/Animations/Players/%s/%s_%i.anim", model.c_str(),
                             names.stem, number);
}

BcString ZezovPlayer::animationTag(int32_t list, int32_t human, const BcString& playerKey)
{
    if (list < 0 || list >= kListCount)
        return BcString();
    const SetNames& names = list == kThrow && human ? kHumanThrowNames : kSetNames[list];
    return BcString().format(names.tag, playerKey.c_str());
}

// Without a top state the rules are those of a default round; it is static so that the returned
// reference stays valid.
const TournamentRound& ZezovPlayer::round()
{
    static const TournamentRound standard;
    if (ZezovTopState* top = ZezovTopState::game())
        return top->currentMatch.current();
    return standard;
}

// Marks the kind in m_reported before logging, so steps that run every frame or for every dart may
// call it freely.
void ZezovPlayer::reportMissing(int32_t kind, const char* what)
{
    const auto bit = static_cast<uint32_t>(kind);
    if (m_reported & bit)
        return;
    m_reported |= bit;
    logError("Player %s %s\n", key.c_str(), what);
}

// ---- Loading and set-up

void ZezovPlayer::loadModel()
{
    // The request is handed the address of m_mesh to fill, so the mesh is not used here;
    // setUpAnimation tests it.
    GsBonedMeshRequest::create()->set(
        &m_mesh, BcString().format("Scripts/BonedModels/%s.bonedmodel", modelName.c_str()));
    if (!shaderName.isEmpty())
        RcShaderManager::instance()->find(
            BcString().format("Shaders/Players/%s.shader", shaderName.c_str()), m_shader);
    loadAnimationSets();
    for (Dart* d : darts)
        if (d)
            d->loadModel();
}

// Looks for numbered files from 1 and stops at the first gap: with files 1, 2 and 4 the set gets
// two animations. The camera paths come from the same folder but have no human variant.
void ZezovPlayer::loadAnimationSets()
{
    for (int32_t list = 0; list < kListCount; ++list)
    {
        // Cleared first, so that loading again does not keep an earlier set for a list that has no
        // files now.
        m_sets[list] = nullptr;
        std::vector<BcString> files;
        for (int32_t i = 1; i <= GsAnimRequest::maxFiles; ++i)
        {
            BcString path = animationPath(list, isHuman, modelName, i);
            if (!fileExists(path))
                break;
            files.push_back(path);
        }
        // A set without files stays missing; the visit goes on without it.
        if (!files.empty())
            GsAnimRequest::create()->setFiles(&m_sets[list], animationTag(list, isHuman, key),
                                              files);
    }
    const BcString folder = BcString().format("Resources/Animations/Players/%s/", modelName.c_str());
    m_entrancePath->load(BcString().format("%senter_1.campath", folder.c_str()));
    m_victoryPath->load(BcString().format("%swin_1.campath", folder.c_str()));
}

// Turns a loaded set into a chain of states, one for each animation in file order. A missing or
// empty set leaves the list null, which playList answers with false.
void ZezovPlayer::buildStateList(int32_t list)
{
    m_lists[list].reset();
    GsAnimSet* set = m_sets[list];
    const uint32_t count = set ? set->animCount() : 0;
    if (count == 0)
        return;
    auto states = std::make_unique<GsAnimStateList>(kStateCapacity);
    for (uint32_t i = 0; i < count; ++i)
        states->addState(set->anim(i), GsAnimState::hold());
    // Each state leads on to the next.
    for (int32_t i = 0; i + 1 < states->count(); ++i)
        states->state(i)->setNextState(states->state(i + 1));
    GsAnimState* last = states->state(states->count() - 1);
    // Winning and losing loop their last animation at any count. A return loops it only when there
    // are at least two: the first leads back and the last repeats, while a single one is played
    // and held.
    const bool loops = list == kReturn ? count > 1 : (list == kVictory || list == kDefeat);
    last->setNextState(loops ? GsAnimState::loop() : GsAnimState::hold());
    if (list == kThrow)
        // The aim pose runs on into the throw only when the throw is committed.
        states->state(kAimPose)->setNextState(GsAnimState::loop());
    m_lists[list] = std::move(states);
}

// Needs the requests of loadModel to have been filled. It builds everything once: while an
// instance exists, a further call changes nothing.
void ZezovPlayer::setUpAnimation()
{
    if (m_instance)
        return;
    // A model whose files did not load has no skinned model and no skeleton to pose.
    if (!m_mesh || m_mesh->skinnedModelCount() == 0)
    {
        reportMissing(kNoModel, "has no model: it is not seen, its darts wait at its position and "
                                "its visits go on without animations");
        return;
    }
    m_instance.reset(m_mesh->createInstance(RcResourcePointer()));
    BcMatrix4 placement;
    m_transform->toMatrix(placement);
    m_instance->setTransform(placement);
    addItem(m_instance.get());
    m_animPlayer->setSkeleton(&m_instance->skeleton());
    m_animPlayer->setRootBone(m_instance->findBone(BcString("spine_base")));
    m_animPlayer->setWeight(1.0f);
    for (int32_t list = 0; list < kListCount; ++list)
        buildStateList(list);
    // The mesh translates the tag "dart" into a bone name. An index of -1 makes attachNextDart
    // leave the darts at the player's position.
    const BcString hand = m_mesh->tagBone(BcString("dart"));
    m_handBone = hand.isEmpty() ? -1 : m_instance->findBone(hand);
}

// Null both for a number out of range and for a list that was not built, so callers need only one
// test.
GsAnimStateList* ZezovPlayer::stateList(int32_t list) const
{
    return list >= 0 && list < kListCount ? m_lists[list].get() : nullptr;
}

GsAnimSet* ZezovPlayer::animationSet(int32_t list) const
{
    return list >= 0 && list < kListCount ? m_sets[list] : nullptr;
}

GsAnimState* ZezovPlayer::currentState() const
{
    return m_animPlayer->currentState();
}

// The test for a current state matters: without it a missing state and an idle animation player
// would both be null and count as equal.
bool ZezovPlayer::isCurrentState(int32_t list, int32_t state) const
{
    GsAnimStateList* states = stateList(list);
    return states && m_animPlayer->stateList() == states && currentState() &&
           currentState() == states->state(state);
}

// False when nothing plays, so code that waits for an end must test currentState() first or it
// would wait for ever.
bool ZezovPlayer::currentStateEnded() const
{
    return currentState() && m_animPlayer->time() >= m_animPlayer->duration();
}

// On false the animation that is playing goes on untouched; startReturnAnimation relies on the
// answer to try another state.
bool ZezovPlayer::playList(int32_t list, int32_t state)
{
    GsAnimStateList* states = stateList(list);
    GsAnimState* first = states ? states->state(state) : nullptr;
    if (!first)
        return false;
    m_animPlayer->setStateList(states);
    m_animPlayer->play(first);
    return true;
}

// ---- The x01 leg

int32_t ZezovPlayer::visitScore()
{
    // Scores the visit afresh from where the darts stick, so it can be called after each dart. It
    // returns what would be left, 0 for a won leg or -1 for a bust, and does not change remaining.
    const TournamentRound& rules = round();
    visitTotal = 0;
    int32_t lastPoints = 0;
    for (int32_t& points : dartPoints)
        points = 0;
    // Clamped because it indexes both darts and dartPoints.
    const uint32_t thrown = dartsInVisit < kDartsInVisit ? dartsInVisit : kDartsInVisit;
    for (uint32_t i = 0; i < thrown; ++i)
    {
        int32_t number = -1;
        int32_t multiplier = -1;
        const Dart* d = darts[i];
        if (d && owner && owner->board && d->flightState == Dart::kLanded)
        {
            const BcVector3& tip = d->position();
            owner->board->scoreAt(tip.x, tip.y, tip.z, number, multiplier);
        }
        // Off the board the number counts as 0 and the board's -1 multiplier is kept: it
        // scores nothing and finishes nothing.
        if (number < 0)
            number = 0;
        lastMultiplier = multiplier;
        int32_t points = number * multiplier;
        // Until a double or the bull opens the leg, every other dart is void.
        if (rules.doubleIn && remaining == rules.startScore && visitTotal == 0 &&
            multiplier != 2 && number != 50)
            points = 0;
        lastPoints = points;
        dartPoints[i] = points;
        // Once the total is above 0 the double-in test lets every later dart count: single 20,
        // double 10 and single 5 score 0 + 20 + 5 = 25.
        visitTotal += points;
    }
    const int32_t left = remaining - visitTotal;
    // With 40 left, a double 20 leaves 0 on a double and wins. Two single 20s also leave 0 but
    // bust, and so does scoring 39, because 1 cannot be finished on a double.
    if (left < 2 && !(left == 0 && (lastMultiplier == 2 || lastPoints == 50)))
    {
        // Only the total is dropped; dartPoints keeps what each dart scored.
        visitTotal = 0;
        return -1;
    }
    // A bust has returned already, and a leg won with the first or second dart leaves the previous
    // value in place.
    if (thrown == kDartsInVisit)
        lastVisit = visitTotal;
    return left;
}

// Returns 1 when this leg also wins the set. With legsToWinSet 3 the third win sets legsInSet back
// to 0 and returns 1; the opponent's count is cleared separately by clearLegsInSet.
int32_t ZezovPlayer::winLeg()
{
    ZezovTopState* top = ZezovTopState::game();
    // Tested before legDartCount is reset below; a count of 0 means no dart was thrown and earns
    // no flag.
    if (top && top->gameType == ZezovTopState::kCareerGame && isHuman && legDartCount <= kNineDarts &&
        legDartCount > 0)
        top->career.setFlag(CareerData::kNineDartFlag, 1);
    // The next leg counts its darts afresh for both players (the loser through startLeg).
    legDartCount = 0;
    const TournamentRound& rules = round();
    remaining = rules.startScore;
    ++legsInSet;
    if (legsInSet >= rules.legsToWinSet)
    {
        legsInSet = 0;
        return 1;
    }
    return 0;
}

// Returns 1 only for the set that brings the count exactly to setsToWinMatch.
int32_t ZezovPlayer::winSet()
{
    ++setsWon;
    return setsWon == round().setsToWinMatch ? 1 : 0;
}

// Leaves legsInSet alone, since the legs won so far in the set still count.
void ZezovPlayer::startLeg()
{
    legDartCount = 0;
    remaining = round().startScore;
}

void ZezovPlayer::clearLegsInSet()
{
    legsInSet = 0;
}

// ---- The visit

void ZezovPlayer::setAiming(int32_t on)
{
    if (!isHuman)
        return;
    // Two flags for one state: humanAiming makes onVisible draw the crosshair, and the thrower's
    // own flag tells it that aiming is on.
    humanAiming = on;
    if (thrower)
        thrower->aiming = on;
}

void ZezovPlayer::attachNextDart()
{
    // -1 asks for the next dart to throw, which is null once the visit is full.
    Dart* d = dart(-1);
    if (!d)
        return;
    if (m_instance && m_handBone >= 0)
    {
        d->attachToBone(&m_instance->bone(static_cast<uint32_t>(m_handBone)));
        return;
    }
    reportMissing(kNoHand, "has no \"dart\" bone: its darts wait at its position");
    d->setPosition(position());
}

void ZezovPlayer::placeInHand(Dart& d)
{
    if (d.handBone)
        // The hand's pose of this frame (the bone is posed in model space, the player
        // stands at the stage origin).
        d.flightStep(0.0f);
    else
        d.setPosition(position());
}

// The flags are set and the dart attached before the throw list is looked for, so a player without
// one can still aim and release.
void ZezovPlayer::takeDart()
{
    aiming = 1;
    setAiming(1);
    attachNextDart();
    GsAnimStateList* states = stateList(kThrow);
    if (!states)
        return;
    if (GsAnimState* pose = states->state(kAimPose))
        // A human's arm follows the stroke and stops at its end; the computer sways.
        pose->setNextState(isHuman ? GsAnimState::hold() : GsAnimState::loop());
    // buildStateList chained these states. The throw has to stop at its end now, because
    // releaseStep launches the dart when it finds that state ended and starts the follow-through
    // itself.
    for (int32_t i : {kThrowState, kFollowThrough})
        if (GsAnimState* state = states->state(i))
            state->setNextState(GsAnimState::hold());
    playList(kThrow, kAimPose);
}

// Answers 1 once for each takeDart, since it clears aiming. Without a thrower the throw comes at
// the first call.
int32_t ZezovPlayer::pollThrow()
{
    const int32_t thrown = thrower ? thrower->update() : 1;
    if (thrown && aiming)
    {
        aiming = 0;
        return 1;
    }
    return 0;
}

// Relinks the aim pose so that it leads into the throw; calling it again has no further effect.
void ZezovPlayer::commitThrow()
{
    throwCommitted = 1;
    GsAnimStateList* states = stateList(kThrow);
    GsAnimState* pose = states ? states->state(kAimPose) : nullptr;
    GsAnimState* throwing = states ? states->state(kThrowState) : nullptr;
    if (pose && throwing)
        pose->setNextState(throwing);
}

// Polled after the commit. It returns 0 while the aim pose or the throw runs, launches the dart
// when the throw has ended, and returns 1 when the follow-through is over.
int32_t ZezovPlayer::releaseStep()
{
    if (!throwCommitted)
        return 0;
    GsAnimStateList* states = stateList(kThrow);
    const bool animated = states && states->state(kThrowState) && currentState();
    if (!animated)
    {
        // Without a throw animation there is nothing to wait for: the dart leaves at once and
        // the follow-through ends with it.
        reportMissing(kNoThrow, "has no throw animation: its darts leave at once");
    }
    else
    {
        if (isCurrentState(kThrow, kAimPose))
            // Committed by the flag alone: the aim pose still runs on into the throw.
            commitThrow();
        // The dart has left already when this state plays, so only its end is awaited.
        if (isCurrentState(kThrow, kFollowThrough))
        {
            if (!currentStateEnded())
                return 0;
            throwCommitted = 0;
            return 1;
        }
        if (!isCurrentState(kThrow, kThrowState) || !currentStateEnded())
            return 0;
    }
    if (dartsInVisit < kDartsInVisit)
    {
        if (Dart* d = darts[dartsInVisit])
        {
            // Puts the dart at the hand's pose of this frame first, because the flight starts from
            // where the dart is.
            placeInHand(*d);
            d->launch(thrower ? thrower->launchTarget() : BcVector3(0.0f, 0.0f, 0.0f), 0);
        }
        // Cleared after launchTarget has been read. updateAnimation turns power into the time of a
        // human's aim pose, so the next dart starts from the beginning of the pose.
        if (thrower)
            thrower->power = 0.0f;
        // Raised before attachNextDart, which finds the next dart through this count.
        ++dartsInVisit;
        ++legDartCount;
        if (dartsInVisit < kDartsInVisit)
            attachNextDart();
    }
    if (animated && dartsInVisit < kDartsInVisit && playList(kThrow, kFollowThrough))
        return 0;
    // The last dart has no follow-through: the collect animation starts and the step ends in the
    // same call.
    if (animated && dartsInVisit >= kDartsInVisit)
        playList(kCollect, 0);
    throwCommitted = 0;
    return 1;
}

// Sets two flags that are polled separately: collectStarted is cleared by collectHalfway and
// collected by collectFinished.
void ZezovPlayer::collectZezov()
{
    collected = 1;
    setAiming(0);
    GsAnimStateList* states = stateList(kCollect);
    if (!m_instance || !states || !playList(kCollect, 0))
        reportMissing(kNoCollect, "has no collect animation: its collections end at once");
    collectStarted = 1;
    if (thrower)
    {
        const TournamentRound& rules = round();
        // Passes 1 while the leg still needs its opening double.
        thrower->resetAim(rules.doubleIn && remaining == rules.startScore ? 1 : 0);
    }
    Dart::resetFlyingZezov();
}

// visitTotal is lost here, so the visit's score must have been taken over before. remaining,
// dartPoints and lastVisit stay.
void ZezovPlayer::clearVisit()
{
    dartsInVisit = 0;
    visitTotal = 0;
    for (Dart* d : darts)
        if (d)
            d->leaveHand();
}

void ZezovPlayer::endHumanAim()
{
    setAiming(0);
}

// Returns 0 while the current state runs, and 1 once the follow-through has been started or when
// there is none to play. It does not wait for the follow-through to end.
int32_t ZezovPlayer::playFollowThrough()
{
    GsAnimStateList* states = stateList(kThrow);
    if (!states || !states->state(kFollowThrough) || !currentState())
        return 1;
    if (!currentStateEnded())
        return 0;
    playList(kThrow, kFollowThrough);
    return 1;
}

// Starts with the throw, which holds at its end until playFollowThrough moves on; the
// follow-through then leads into the looping aim pose.
void ZezovPlayer::restartAnimation()
{
    GsAnimStateList* states = stateList(kThrow);
    if (!states)
        return;
    GsAnimState* pose = states->state(kAimPose);
    GsAnimState* throwing = states->state(kThrowState);
    GsAnimState* follow = states->state(kFollowThrough);
    if (pose)
        pose->setNextState(GsAnimState::loop());
    if (throwing)
        throwing->setNextState(GsAnimState::hold());
    if (follow && pose)
        follow->setNextState(pose);
    playList(kThrow, kThrowState);
}

// ---- The other animations

void ZezovPlayer::startOckeyAnimation()
{
    playList(kOckey, 0);
}

void ZezovPlayer::startReturnAnimation()
{
    // A return of one animation has no second state: it plays its only one.
    if (!playList(kReturn, 1))
        playList(kReturn, 0);
}

void ZezovPlayer::startReturnFromBoard()
{
    // Starts one state earlier than startReturnAnimation; with two or more animations the chain
    // leads on to that state.
    playList(kReturn, 0);
}

// Answers 1 once for each collection, past the middle of the animation: with a duration of 2000,
// from just above 1000. Without an animation the first call answers 1.
int32_t ZezovPlayer::collectHalfway()
{
    if (!collectStarted)
        return 0;
    const bool animated = m_instance && stateList(kCollect) && currentState();
    if (animated && !currentStateEnded() &&
        !(m_animPlayer->time() > m_animPlayer->duration() * 0.5f))
        return 0;
    collectStarted = 0;
    return 1;
}

// Also answers only once for each collection, but waits for the end of the animation.
int32_t ZezovPlayer::collectFinished()
{
    if (!collected)
        return 0;
    const bool animated = m_instance && stateList(kCollect) && currentState();
    if (animated && !currentStateEnded())
        return 0;
    collected = 0;
    return 1;
}

void ZezovPlayer::startEntrance()
{
    // The walk-on starts from the stage origin, which is also where the hand's bone is
    // posed from.
    entranceRunning = 1;
    ownTransform().position = BcVector3(0.0f, 0.0f, 0.0f);
    if (!playList(kEntrance, 0))
        reportMissing(kNoEntrance, "has no entrance animation: its walk-on ends with its path");
    if (owner && owner->cameras && m_entrancePath->animation().duration() > 0.0f)
        if (MatchCamera* view = owner->cameras->view(owner->cameras->currentView))
        {
            // Rewound so that the path plays from its start. The view gets a plain pointer, and
            // the path player stays owned by this player.
            m_entrancePath->started = 0;
            m_entrancePath->time = 0.0f;
            view->setPathPlayer(m_entrancePath.get());
        }
    if (thrower)
        thrower->resetAim(round().doubleIn);
}

// Waits for the camera path, not for the walk-on animation, and answers 1 once.
int32_t ZezovPlayer::entranceFinished()
{
    if (!entranceRunning)
        return 0;
    // A path that did not load has nothing to wait for.
    if (m_entrancePath->animation().duration() > 0.0f && !m_entrancePath->isFinished())
        return 0;
    entranceRunning = 0;
    return 1;
}

// The flag is set even when there is no win animation, but the camera path starts only together
// with one.
void ZezovPlayer::startVictory()
{
    victory = 1;
    if (!playList(kVictory, 0))
        return;
    if (owner && owner->cameras && m_victoryPath->animation().duration() > 0.0f)
        if (MatchCamera* view = owner->cameras->view(owner->cameras->currentView))
        {
            m_victoryPath->started = 0;
            view->setPathPlayer(m_victoryPath.get());
        }
}

void ZezovPlayer::startDefeat()
{
    defeat = 1;
    playList(kDefeat, 0);
}

// ---- Per frame

float ZezovPlayer::heartbeatCountdown()
{
    return heartbeat().countdown;
}

// Does the player's whole frame, not just the heartbeat: tension, sound, animation, the thrower's
// drawing and the camera zoom.
void ZezovPlayer::updateHeartbeat()
{
    float t = 0.0f;
    if (aiming && thrower)
    {
        int32_t number = -1;
        int32_t multiplier = -1;
        const BcVector3& aim = thrower->aimPoint;
        if (owner && owner->board)
            owner->board->scoreAt(aim.x, aim.y, aim.z, number, multiplier);
        if (number < 0)
        {
            number = 0;
            multiplier = 0;
        }
        // After 120 points an aim at treble 20 gives the highest tension. Otherwise, with 180 or
        // less to go, the number aimed at lowers it: 20 gives (180 - 20) / 180 * 0.5, about 0.44,
        // and off the board 0.5. With 181 to go it is calm.
        if (visitTotal == 120 && number == 20 && multiplier == 3)
            t = kMaximumTension;
        else if (remaining - visitTotal <= 180)
            t = static_cast<float>(180 - number) * (1.0f / 180.0f) * 0.5f;
        else
            t = kCalmTension;
    }
    m_tension = t;

    Heartbeat& beat = heartbeat();
    const double now = BcTimer::instance()->seconds();
    if (beat.lastSeconds >= 0.0)
        beat.countdown -= static_cast<float>(now - beat.lastSeconds);
    beat.lastSeconds = now;
    if (isHuman && t > kHeartbeatTension && beat.countdown < 0.0f)
    {
        if (SndSFXManager::hasInstance())
            SndSFXManager::instance()->playSound("Other.audio", "heartbeat", nullptr);
        // More tension means a quicker beat: at 0.5 the next one comes after 2.0 - 0.125 = 1.875
        // seconds.
        beat.countdown = kHeartbeatPeriod - t * 0.25f;
    }

    // Only an aiming player writes these, so one who waits does not overwrite the values in a
    // thrower both share.
    if (aiming && thrower)
    {
        thrower->controlOption = controlOption;
        thrower->tension = t;
    }
    if (m_animPlayer->stateList())
        updateAnimation();
    if (thrower)
        thrower->draw();
    if (cameraZoomOn)
    {
        // The zoom takes one second: halfway through, the view is narrower by half of
        // kZoomNarrowing. The time then stays at 1 and the narrow view holds until
        // refreshCameraProjection.
        cameraZoomTime = std::min(cameraZoomTime + BcFrameClock::instance()->deltaSeconds(), 1.0f);
        setZoomProjection(kCameraFieldOfView - kZoomNarrowing * cameraZoomTime);
    }
}

// While a human aims, the stroke and not the clock sets the time: a power of 0.25 shows the pose
// at a quarter of its length. Once pollThrow clears aiming, the clock takes over and can run into
// the throw.
void ZezovPlayer::updateAnimation()
{
    GsAnimPlayer& player = *m_animPlayer;
    if (isHuman && aiming && thrower)
    {
        // The arm follows the stroke: the wind-up picks the time within the aim pose.
        const float power = std::clamp(thrower->power, 0.0f, 1.0f);
        player.setTime(power >= 1.0f ? -1.0f : player.duration() * power);
    }
    else
        player.update(BcFrameClock::instance()->deltaMs());
    player.poseSkeleton();
    player.updateSkeleton();
}

void ZezovPlayer::onVisible()
{
    if (humanAiming && thrower && thrower->crosshair)
        thrower->crosshair->draw();
    // Mesh and shader may not be there on the first frames; the flag stays set until both are, and
    // the shader is then applied once.
    if (applyShader && m_mesh && m_shader)
    {
        m_mesh->setShaders(m_shader, 0);
        applyShader = 0;
    }
    GsModelObject::onVisible();
}

void ZezovPlayer::updateRenderItems()
{
    GsModelObject::updateRenderItems();
    // The list is empty before setUpAnimation adds the instance and after removeFromWorld.
    if (items.empty() || !items[0])
        return;
    BcMatrix4 placement;
    m_transform->toMatrix(placement);
    GsZone* zone = currentZone();
    place(zone ? static_cast<GsVisZone*>(zone) : nullptr, placement, visibilityBounds);
}

// ---- The zoom

void ZezovPlayer::setZoomProjection(float fieldOfView)
{
    if (!owner || !owner->cameras)
        return;
    MatchCamera* view = owner->cameras->view(owner->cameras->currentView);
    if (!view || view->cameras.empty())
        return;
    // A zone with a far distance above 0 replaces the default. The near plane is a fixed share of
    // the far one, so their ratio does not change.
    float farPlane = kDefaultFar;
    if (GsLevel* level = GsLevel::current())
        if (GsZone* zone = level->currentZone(0))
            if (zone->farDistance() > 0.0f)
                farPlane = zone->farDistance();
    view->cameras[0].setPerspective(fieldOfView, kZoomAspect, farPlane * kNearShare, farPlane);
}

// Only computer players zoom. Arming again restarts the zoom from the full field of view.
void ZezovPlayer::armCameraZoom()
{
    if (isHuman)
        return;
    cameraZoomOn = 1;
    cameraZoomTime = 0.0f;
}

// Restores the field of view only if this player had zoomed, so that it does not touch a
// projection it never changed.
void ZezovPlayer::refreshCameraProjection()
{
    if (!cameraZoomOn)
        return;
    cameraZoomOn = 0;
    setZoomProjection(kCameraFieldOfView);
}

// Empties the item list but keeps the instance, so setUpAnimation would not build or add it again.
void ZezovPlayer::removeFromWorld()
{
    if (items.empty())
        return;
    freeItemList();
    for (Dart* d : darts)
        if (d)
            d->leaveHand();
}

// The index -1 stands for the next dart to throw, null when all have been thrown; any other index
// out of range is null too.
Dart* ZezovPlayer::dart(int32_t index) const
{
    if (index == -1)
        return dartsInVisit < kDartsInVisit ? darts[dartsInVisit] : nullptr;
    if (index < 0 || index >= kDartsInVisit)
        return nullptr;
    return darts[index];
}

// Null before the first throw of a visit. While a dart is in the hand, this is the one thrown
// before it.
Dart* ZezovPlayer::lastThrownDart() const
{
    if (dartsInVisit == 0 || dartsInVisit > kDartsInVisit)
        return nullptr;
    return darts[dartsInVisit - 1];
}
