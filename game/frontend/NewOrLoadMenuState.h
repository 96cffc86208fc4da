#pragma once

#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

// Between the main menu and a tournament or a career: "new" starts afresh through the player
// editor, "load" opens the save/load box over the menu to read the saved record of the mode.
// A completed load sets `loaded`, and the menu's next tick makes the loaded record the
// current match and hands over to the mode, whose start id was named when the load began.
// A load that ends without a record puts the front end's current id back to this menu, so
// that "new" and the way back from the player editor behave as if no load had been tried.
class NewOrLoadMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(NewOrLoadMenuState, ZezovMenuState)

public:
    static constexpr uint32_t kNewOption = 0;
    static constexpr uint32_t kLoadOption = 1;
    static constexpr uint32_t kTitleItem = 29;
    // The default player name of the "Players" table.
    static constexpr uint32_t kDefaultNameItem = 12;

    NewOrLoadMenuState();
    ~NewOrLoadMenuState() override;

    // 1 once the save/load box has applied a saved record to the game.
    uint8_t loaded = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
    void setupTexts() override;
    // A load that ended without a record: the current id goes back to this menu.
    void onChildFinished(BcState* child, int32_t slotKind) override;

private:
    // Makes the loaded record of the mode the current match.
    void takeLoadedRecord();
    // "New": a fresh career for the career mode, the default name, then the player editor.
    void startNew();
    // "Load": the save/load box as this menu's child, the mode's start as the current id.
    void startLoad();
};
