/*
 * Compares one table step with the state of a running game through gtest expectations. A first
 * switch settles the steps about the whole game and turns away the kinds not handled here; then
 * the players are looked up and a second switch compares what they hold. The result says only
 * whether the kind is handled: a mismatch still returns true and shows as a test failure.
 */
#include "tests/game/party/TableStateCheck.h"

#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"

#include <gtest/gtest.h>

namespace party_test
{

using party_table::StepKind;

bool expectTableState(const PartyGameState& game, const party_table::Step& step)
{
    switch (step.kind)
    {
    case StepKind::kFirstIn:
        EXPECT_EQ(game.firstPlayerIn(), step.value - 1);
        return true;
    case StepKind::kCount:
        EXPECT_EQ(game.playersIn(), step.value);
        return true;
    case StepKind::kCopyScore:
    case StepKind::kCopyProgress:
    case StepKind::kEndVisit:
    case StepKind::kTarget:
    case StepKind::kDisplay:
        break;
    default:
        return false;
    }
    // Players are numbered from 1 at the table; a copy names its partner in `value`.
    const PartyPlayer* player = game.player(step.player - 1);
    const bool copy = step.kind == StepKind::kCopyScore || step.kind == StepKind::kCopyProgress;
    // For a step without a partner this is the player itself, so the null test below serves both
    // cases.
    const PartyPlayer* partner = copy ? game.player(step.value - 1) : player;
    if (!player || !partner)
    {
        ADD_FAILURE() << "the step names a player the game does not have";
        return true;
    }
    switch (step.kind)
    {
    case StepKind::kCopyScore:
        EXPECT_EQ(partner->score(), player->score());
        EXPECT_EQ(partner->score(), step.score);
        break;
    case StepKind::kCopyProgress:
        EXPECT_EQ(partner->progress(), player->progress());
        EXPECT_EQ(partner->progress(), step.progress);
        break;
    case StepKind::kEndVisit:
        EXPECT_EQ(player->zezovThrown(), 0);
        break;
    case StepKind::kDisplay:
        EXPECT_EQ(player->displayValue(), step.value);
        break;
    // Only kTarget gets here, as the first switch has already returned for the kinds not listed.
    default:
    {
        uint32_t flags = 0;
        uint32_t rings = 0;
        player->currentTarget(flags, rings);
        EXPECT_EQ(flags, step.flags);
        EXPECT_EQ(rings, step.rings);
        break;
    }
    }
    return true;
}

} // namespace party_test
