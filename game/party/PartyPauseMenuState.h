#pragma once

#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

class PartyPauseState;
class StringTable;

// The pause menu of a party game: resume, the rules of the mode, or quit (after a yes to
// "Menu" text 179). Cancel resumes. It tells its pause state what was chosen and leaves once
// its panel has closed; a no to the question leaves it open with nothing chosen.
class PartyPauseMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PartyPauseMenuState, ZezovMenuState)

public:
    static constexpr uint32_t kTitleItem = 162;
    static constexpr uint32_t kQuitQuestionItem = 179;

    PartyPauseMenuState();

    // The question's answer: 1 once the player confirmed the quit.
    int32_t quitAnswer = 0;
    const StringTable* menuTable = nullptr;

protected:
    void onFirstUpdate() override;
    int32_t run() override;
    int32_t leaveStep() override;
    void setupTexts() override;

private:
    PartyPauseState* pauseState() const;
};
