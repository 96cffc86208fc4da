#pragma once

#include "base/BcBox.h"
#include "base/BcString.h"
#include "render/RcResourcePointer.h"
#include "world/GsModelObject.h"

#include <cstdint>
#include <memory>

class AnimationPlayer;
class Dart;
class GsAnimPlayer;
class GsAnimSet;
class GsAnimState;
class GsAnimStateList;
class GsBonedMesh;
class HumanThrower;
class TournamentRound;
class ZezovGameState;

// One of the two players of a match: the animated character at the oche, its three darts and
// the bookkeeping of an x01 leg (remaining score, the visit's total, legs and sets). The
// rules of the match come from the current round of the top state's match record.
//
// The character's throw animation paces the visit: the dart leaves the hand (the model's
// bone tagged "dart") when the throw state has run to its end, and the collect animation
// walks the player to the board. A player whose model or animations did not load still
// plays its visits: the release and the collection then come at once, and the darts wait
// at the player's position.
class ZezovPlayer : public GsModelObject
{
    BC_DECLARE_CLASS(ZezovPlayer, GsModelObject)

public:
    static constexpr int32_t kRosterSize = 10;
    static constexpr int32_t kFirstHumanIndex = 10;
    static constexpr int32_t kDartsInVisit = 3;
    // A leg won in this many darts or fewer by a human in a career sets the career's flag.
    static constexpr uint32_t kNineDarts = 9;

    // The animation lists, in the order of the sets they play.
    enum List : int32_t
    {
        kEntrance = 0,
        kOckey,
        kThrow,
        kCollect,
        kReturn,
        kVictory,
        kDefeat,
        kListCount
    };
    // States of the throw list that the visit links by hand.
    static constexpr int32_t kAimPose = 0;
    static constexpr int32_t kThrowState = 1;
    static constexpr int32_t kFollowThrough = 2;
    static constexpr uint32_t kStateCapacity = 32;
    // The field of view of the player's camera without the zoom, degrees.
    static constexpr float kCameraFieldOfView = 40.0f;
    // How far the zoom narrows the field of view, degrees.
    static constexpr float kZoomNarrowing = 15.0f;
    static constexpr float kZoomAspect = 2.0f / 3.0f;
    // The near plane is this share of the far plane.
    static constexpr float kNearShare = 0.0000125f * 6.0f;
    // The far plane without a current zone.
    static constexpr float kDefaultFar = 80000.0f;

    // A bare player with no darts and no owner (the throwers' tests read its score only).
    ZezovPlayer();
    // `key` is a roster key (any case) or "human"; `modelName` the folder and name of the
    // character's model; `playerIndex` 0 or 1 says which side of the match it plays.
    // Creates the three darts and takes its thrower from the top state.
    ZezovPlayer(const BcString& key, const BcString& modelName, ZezovGameState* owner,
                int32_t playerIndex, int32_t appearance, int32_t isHuman, int32_t controlOption);
    // The same without a model name, appearance or control option.
    ZezovPlayer(const BcString& key, ZezovGameState* owner, int32_t playerIndex, int32_t isHuman);
    ~ZezovPlayer() override;

    // Row of the roster for a key compared without case, or -1.
    static int32_t rosterRow(const BcString& key);
    // The animation file of a list (the throw list by `human`) for a model name and a
    // number from 1; the tag its set is requested under for a key.
    static BcString animationPath(int32_t list, int32_t human, const BcString& modelName,
                                  int32_t number);
    static BcString animationTag(int32_t list, int32_t human, const BcString& key);

    // ---- Loading and set-up
    // Requests the model, the skin shader, the animation sets and the darts' models for the
    // next loading pass; the camera paths are read at once.
    void loadModel();
    // Requests every set whose first file exists (files numbered from 1 are taken while the
    // next one exists) and reads the entrance and victory camera paths.
    void loadAnimationSets();
    // Once the model has loaded: the instance, the animation player on its skeleton and the
    // state lists. Does nothing when the player has its instance already; a player without
    // a model gets state lists only.
    void setUpAnimation();

    // ---- The x01 leg
    // The remaining score after the darts thrown so far in this visit, or -1 for a bust.
    // Does not change `remaining`.
    int32_t visitScore();
    // 1 when the leg won also wins a set.
    int32_t winLeg();
    // 1 when the set won also wins the match.
    int32_t winSet();
    void startLeg();
    void clearLegsInSet();

    // ---- The visit
    // Puts the next dart in the hand and starts aiming.
    void takeDart();
    // Each frame while aiming: 1 once the thrower has thrown.
    int32_t pollThrow();
    // The throw is released into the animation: the aim pose runs on into the throw.
    void commitThrow();
    // Each frame after the throw is committed: 1 when the throw has finished.
    int32_t releaseStep();
    // After the visit: the darts are collected and the thrower aims afresh.
    void collectZezov();
    // Clears the visit: no darts thrown, nothing scored, the darts back in the hand.
    void clearVisit();
    void endHumanAim();
    // The replay's follow-through: 1 when the current state had ended and it started.
    int32_t playFollowThrough();
    // The replay's throw again: the aim pose loops, the throw holds, the follow-through
    // leads back to the aim pose; the throw plays.
    void restartAnimation();

    // ---- The other animations
    void startOckeyAnimation();
    void startReturnAnimation();
    void startReturnFromBoard();
    // 1 once per collection, when the collect animation has passed half its duration.
    int32_t collectHalfway();
    // 1 once per collection, when the collect animation has ended.
    int32_t collectFinished();
    // The walk-on from the stage origin, with the entrance camera path.
    void startEntrance();
    // 1 once, when the entrance camera path has ended.
    int32_t entranceFinished();
    void startVictory();
    void startDefeat();

    // ---- Per frame
    // The tension, the heartbeat, the thrower's frame, the animation and the zoom.
    void updateHeartbeat();
    // A human's arm follows the stroke while aiming; otherwise the animation runs on.
    void updateAnimation();
    // The crosshair while a human aims, the skin shader the first time, then the items.
    void onVisible() override;
    // Places the items and the cull record with the player's wide bounds.
    void updateRenderItems() override;

    // ---- The zoom on a computer's attempt at a maximum
    void armCameraZoom();
    void refreshCameraProjection();

    // Hides the player and its darts and puts the darts back in the hand.
    void removeFromWorld();

    // Dart 0..2, or -1 for the next dart to throw (while fewer than three are thrown).
    Dart* dart(int32_t index) const;
    // The dart thrown last in this visit, or null.
    Dart* lastThrownDart() const;

    // The list, or null when its set did not load (or before setUpAnimation).
    GsAnimStateList* stateList(int32_t list) const;
    GsAnimPlayer& animationPlayer() const { return *m_animPlayer; }
    GsBonedMesh* mesh() const { return m_mesh; }
    GsBonedMeshInstance* meshInstance() const { return m_instance.get(); }
    GsAnimSet* animationSet(int32_t list) const;
    AnimationPlayer& entrancePath() const { return *m_entrancePath; }
    AnimationPlayer& victoryPath() const { return *m_victoryPath; }
    // Seconds left before the next heartbeat may play (one countdown for all players).
    static float heartbeatCountdown();
    // The tension of the last frame, 0 while not aiming.
    float tension() const { return m_tension; }

    ZezovGameState* owner = nullptr;
    BcString key;
    BcString firstName;
    BcString surname;
    // 0..9 for the professionals, 10 or 11 for a human first or second player; -1 otherwise.
    int32_t rosterIndex = -1;
    // The dart model chosen by the key (a human keeps a professional key's design).
    int32_t dartDesign = 0;
    // World objects, released by the object registry with the level.
    Dart* darts[kDartsInVisit] = {nullptr, nullptr, nullptr};
    uint32_t dartsInVisit = 0;
    // Darts this player threw in the current leg.
    uint32_t legDartCount = 0;
    HumanThrower* thrower = nullptr;
    int32_t isHuman = 0;
    int32_t humanAiming = 0;

    // Score still needed in this leg.
    int32_t remaining = 501;
    // Points scored by the darts thrown so far in this visit.
    int32_t visitTotal = 0;
    // Total of the last complete three-dart visit.
    int32_t lastVisit = 0;
    // Multiplier of the last dart scored by visitScore (-1 for a dart off the board).
    int32_t lastMultiplier = 0;
    // What each dart of the visit counted when visitScore last ran (a dart voided by the
    // double-in rule counts 0); the statistics take these, not the face values.
    int32_t dartPoints[kDartsInVisit] = {0, 0, 0};
    int32_t legsInSet = 0;
    int32_t setsWon = 0;
    int32_t entranceRunning = 0;
    int32_t aiming = 0;
    // Set by the play state when the aim runs on into the throw.
    int32_t throwCommitted = 0;
    int32_t collected = 0;
    int32_t collectStarted = 0;
    int32_t victory = 0;
    int32_t defeat = 0;
    int32_t cameraZoomOn = 0;
    // 0..1 seconds.
    float cameraZoomTime = 0.0f;
    // Folder and name of the character's model.
    BcString modelName;
    // The character's skin shader file (below "Shaders/Players/").
    BcString shaderName;
    int32_t applyShader = 1;
    int32_t appearance = 0;
    // Passed to the thrower every frame while aiming.
    int32_t controlOption = 0;
    // The player is never culled: its cull record spans the whole stage.
    BcBox visibilityBounds{{-5000.0f, -5000.0f, -5000.0f}, {5000.0f, 5000.0f, 5000.0f}};

private:
    // The current round of the match record, or the standard rules without a top state.
    static const TournamentRound& round();
    void setAiming(int32_t on);
    // Holds the next dart in the hand bone, or at the player's position without one.
    void attachNextDart();
    // Brings the dart to the hand (or the player's position) before it leaves.
    void placeInHand(Dart& d);
    // Logs once per player and kind that an animation or the hand is missing.
    void reportMissing(int32_t kind, const char* what);
    // Makes the list current and plays its state; false when it has no such state.
    bool playList(int32_t list, int32_t state);
    bool currentStateEnded() const;
    GsAnimState* currentState() const;
    bool isCurrentState(int32_t list, int32_t state) const;
    void buildStateList(int32_t list);
    void setZoomProjection(float fieldOfView);

    GsBonedMesh* m_mesh = nullptr;
    std::unique_ptr<GsBonedMeshInstance> m_instance;
    std::unique_ptr<GsAnimPlayer> m_animPlayer;
    std::unique_ptr<GsAnimStateList> m_lists[kListCount];
    // Filled by the loading pass; the sets belong to the resource level.
    GsAnimSet* m_sets[kListCount] = {};
    std::unique_ptr<AnimationPlayer> m_entrancePath;
    std::unique_ptr<AnimationPlayer> m_victoryPath;
    RcResourcePointer m_shader;
    // The "dart" bone of the instance, -1 without one.
    int32_t m_handBone = -1;
    float m_tension = 0.0f;
    uint32_t m_reported = 0;
};
