/*
 * Plays the computer's darts: works out what is left to score, picks a bed, aims the camera at it
 * and, once a pause has run out, throws with random error. Each update repeats the whole choice
 * before looking at the pause, so target, scatter and camera follow the score while the player
 * waits. The throw leaves the scattered aim in targetPoint and sets the pause before the next
 * dart. The match, its cameras and its board come through owner, and each is checked for null
 * before use.
 */
#include "game/match/ComputerThrower.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/Dartboard.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/TournamentRound.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"

#include <algorithm>
#include <initializer_list>

namespace
{

bool oneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The bed for a remaining score of 61..98, 100, 101, 104, 107 or 110: a treble (or the
// outer bull) that leaves a finishing double.
void setupForSixtyOneUp(int32_t r, int32_t& number, int32_t& multiplier)
{
    multiplier = 3;
    if (oneOf(r, {61, 65}))
    {
        number = 25;
        multiplier = 1;
    }
    else if (oneOf(r, {62, 66, 70}))
        number = 10;
    else if (oneOf(r, {63, 67, 79, 83, 87, 91, 101}))
        number = 17;
    else if (oneOf(r, {64, 72, 80, 88}))
        number = 16;
    else if (oneOf(r, {69, 73, 77, 89, 93, 95, 97, 107}))
        number = 19;
    else if (r == 71)
        number = 13;
    else if (oneOf(r, {74, 82}))
        number = 14;
    else if (oneOf(r, {75, 81, 85}))
        number = 15;
    else if (oneOf(r, {78, 86, 90, 94, 104}))
        number = 18;
    else
        number = 20;
}

// The single that leaves a double for an odd score up to 39.
int32_t singleLeavingDouble(int32_t r)
{
    // The single brings the score down to 32, 16, 8, 4 or 2, each an even finish. For example 37
    // aims at 5 and leaves 32, while 15 aims at 7 and leaves 8.
    if (r >= 33)
        return r - 32;
    if (r >= 17)
        return r - 16;
    if (r >= 9)
        return r - 8;
    if (r >= 5)
        return r - 4;
    return 1;
}

} // namespace

ComputerThrower::ComputerThrower() = default;

int32_t ComputerThrower::update()
{
    return updateFor(BcFrameClock::instance()->deltaMs());
}

// Returns 1 on the update that throws and 0 while waiting. The update that uses up thinkTime still
// returns 0; the dart goes on the following one.
int32_t ComputerThrower::updateFor(float frameMs)
{
    scatter = 0.0f;
    const ZezovPlayer* player = owner ? owner->current() : nullptr;
    // Darts of the current visit are taken off here: with 100 remaining and 60 already scored in
    // the visit, the choice is made for 40.
    remaining = player ? player->remaining - player->visitTotal : 0;
    chooseTarget();
    showTarget();
    if (thinkTime > 0.0f)
    {
        thinkTime -= frameMs;
        return 0;
    }
    throwDart();
    return 1;
}

const TournamentRound* ComputerThrower::currentRound()
{
    const ZezovTopState* game = ZezovTopState::game();
    return game ? &game->currentMatch.current() : nullptr;
}

void ComputerThrower::setTarget(int32_t number, int32_t multiplier)
{
    targetNumber = number;
    targetMultiplier = multiplier;
}

// The order matters: opening double, then a finish, then a setup, then a treble. Treble 20 is set
// first and stands when no rule matches, as for 180.
void ComputerThrower::chooseTarget()
{
    const TournamentRound* round = currentRound();
    const float accuracy = round ? round->opponentAccuracy : 0.0f;
    setTarget(20, 3);
    // The round's accuracy adds to the error, so a larger value throws wider.
    scatter = accuracy + scatterBase;
    // Until its first double scores the player still has the start score to get.
    if (round && round->doubleIn && remaining == round->startScore)
        setTarget(20, 2);
    else if (finishTarget())
        scatter = accuracy + finishingScatterBase;
    else if (!setupTarget())
        trebleTarget();
}

int32_t ComputerThrower::finishTarget()
{
    const int32_t r = remaining;
    if (r >= 2 && r <= 40 && r % 2 == 0)
    {
        setTarget(r / 2, 2);
        return 1;
    }
    if (r == 50)
    {
        // The bull is passed as number 50 with multiplier 1, which is why showTarget tests for 50
        // apart from doubles.
        setTarget(50, 1);
        return 1;
    }
    return 0;
}

int32_t ComputerThrower::setupTarget()
{
    // Up to 60 a single leaves 40 or 32: 57 aims at 17, 45 at 13. Even scores up to 40 and 50
    // belong to finishTarget, which runs first.
    const int32_t r = remaining;
    if (r >= 53 && r <= 60)
        setTarget(r - 40, 1);
    else if (r >= 41 && r <= 52)
        setTarget(r - 32, 1);
    else if (r >= 3 && r <= 40 && r % 2 == 1)
        setTarget(singleLeavingDouble(r), 1);
    else if ((r >= 61 && r <= 98) || oneOf(r, {100, 101, 104, 107, 110}))
        setupForSixtyOneUp(r, targetNumber, targetMultiplier);
    else
        return 0;
    return 1;
}

int32_t ComputerThrower::trebleTarget()
{
    const int32_t r = remaining;
    if (!((r >= 111 && r <= 158) ||
          oneOf(r, {99, 102, 103, 105, 106, 108, 109, 160, 161, 164, 167, 170})))
        return 0;
    if (oneOf(r, {99, 105, 109, 113, 115, 117, 119, 123, 126, 129, 137, 139}))
        setTarget(19, 3);
    else if (oneOf(r, {103, 111}))
        setTarget(17, 3);
    else if (oneOf(r, {118, 121}))
        setTarget(18, 3);
    else
        setTarget(20, 3);
    return 1;
}

void ComputerThrower::showTarget()
{
    MatchCameraSet* cameras = owner ? owner->cameras : nullptr;
    if (!cameras)
        return;
    const int32_t view = cameras->currentView;
    if (targetMultiplier == 2 || targetNumber == 50)
    {
        cameras->selectCamera(view, 0, "BoardCamDouble@z1");
        if (owner->board)
            targetPoint = owner->board->aimPoint(targetNumber, targetMultiplier, 0);
        // The double's camera looks at the bed from just beside it, keeping the named
        // point's orientation.
        if (MatchCamera* camera = cameras->view(view); camera && !camera->cameras.empty())
        {
            BcMatrix4& m = camera->cameras[0].transform();
            m[3].x = targetPoint.x + 4.0f;
            m[3].y = targetPoint.y;
            m[3].z = 20.0f;
        }
    }
    else if (oneOf(targetNumber, {1, 5, 20}))
        cameras->selectCamera(view, 0, "BoardCamCPUHigh@z1");
    else
        cameras->selectCamera(view, 0, "BoardCamCPU@z1");
}

void ComputerThrower::throwDart()
{
    if (owner && owner->board)
        targetPoint = owner->board->aimPoint(targetNumber, targetMultiplier, 1);
    if (scatter > 0.0f)
    {
        // Each axis is drawn separately, so the error fills a square: with a scatter of 10 a dart
        // can land about 14 away, at a corner.
        targetPoint.x += randomRange(-scatter, scatter);
        targetPoint.y += randomRange(-scatter, scatter);
    }
    // Milliseconds, judged by the score before this dart.
    thinkTime = remaining >= 180 ? randomRange(1000.0f, 3000.0f) : randomRange(1000.0f, 4000.0f);
}
