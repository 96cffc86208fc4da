#pragma once

#include "base/BcPooledString.h"
#include "scene/GsFlashMovie.h"

#include <cstdint>
#include <vector>

// A panel movie whose options are sections of its time line: the highlighted option's section
// loops. The menu reads six navigation actions of the action map, moves the highlight with
// wrap-around and reports left, right, select and cancel to the screen that owns it. Opening
// and closing are animations of the same movie: input is taken once the opening reached the
// first option's loop, and the menu is closed once the closing animation played to its End.
// Main thread only.
class GsFlashMenu : public GsFlashMovie
{
public:
    enum InputState : int32_t
    {
        kOpening = 0,
        kAcceptingInput = 1,
        kClosing = 2,
        kClosed = 3,
    };
    // Flags of update(); kUpdated is always set.
    static constexpr uint32_t kUpdated = 0x1;
    static constexpr uint32_t kSelect = 0x2;
    static constexpr uint32_t kLeft = 0x4;
    static constexpr uint32_t kRight = 0x8;
    static constexpr uint32_t kCancel = 0x10;
    static constexpr uint32_t kMoved = 0x20;

    // An option: the times of its play-from and loop labels.
    struct Option
    {
        uint32_t playFromTime = 0;
        uint32_t loopTime = 0;
    };

    // Loads the movie of that name; closed, on option 0.
    explicit GsFlashMenu(const BcString& name);

    // Appends the option between two labels ("option1", "option1_loop"). An option whose
    // label is missing is not added (logged).
    void addOption(const BcString& playFromLabel, const BcString& loopLabel);
    // Plays the opening from time 0 and loops option 0 once it arrives there. Without options
    // the movie plays from time 0 and the menu takes input at the next update.
    void restart();
    // One step of the input state machine, once a frame; the flags above.
    uint32_t update();
    // Reads the actions (while accepting input): the flags above.
    uint32_t handleInput();
    // Highlight the next option (the first after the last) or the previous (the last before
    // the first). Nothing without options.
    void nextOption();
    void previousOption();
    // Plays on from the last option's loop through the closing animation to its End.
    void close();
    // The movie as loaded, and the menu closed on option 0 (its options stay).
    void restoreLoadedState() override;

    int32_t inputState() const { return m_inputState; }
    uint32_t currentOption() const { return m_currentOption; }
    const std::vector<Option>& options() const { return m_options; }

private:
    void highlight(uint32_t option);
    // Changes the input state and logs the change.
    void setInputState(int32_t state);
    static bool pressed(const BcPooledString& action);

    int32_t m_inputState = kClosed;
    uint32_t m_currentOption = 0;
    BcPooledString m_down;
    BcPooledString m_up;
    BcPooledString m_left;
    BcPooledString m_right;
    BcPooledString m_select;
    BcPooledString m_cancel;
    std::vector<Option> m_options;
};
