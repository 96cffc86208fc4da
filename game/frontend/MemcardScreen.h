#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "scene/GsFontPrintState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class GsFont;
class MemcardFileLayer;
class StringTable;
struct OsMemorycardInfo;

// Where the dialogue prints: the text box and the left end of the choices row.
struct MemcardLayout
{
    GsFont* font = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float choicesX = 0.0f;
    float choicesY = 0.0f;
};

// The record a save writes or a load reads: its kind's buffer, size and file tag.
struct MemcardSaveDescriptor
{
    int32_t size = 0;
    uint8_t* buffer = nullptr;
    char tag[7] = {};
    int32_t kind = -1;
};

// What every screen of one dialogue shares.
struct MemcardSettings
{
    static constexpr int32_t kHidden = -1; // selection: no choices shown
    static constexpr int32_t kLeft = 0;
    static constexpr int32_t kRight = 1;

    MemcardLayout layout;
    int32_t selection = kHidden;
    MemcardSaveDescriptor save;
    MemcardFileLayer* files = nullptr;
    // Run by the load screen once the check word matched: null for a sound record, else why
    // it is refused. Empty: the check word is the only test.
    std::function<const char*(std::span<const uint8_t>)> recordCheck;
    // Set by the load screen when a record passed every check, cleared by each begin.
    bool recordAccepted = false;
    GsFontPrintState printState;
};

// One screen of the memory-card dialogue: up to three lines of "Memcard" texts and, on the
// two question screens, a pair of choices. Each frame the dialogue hands it the card status
// and it answers the id of the screen that comes next (its own id to stay, 0 to end the
// dialogue). Screens do their file work one step a frame.
class MemcardScreen
{
public:
    static constexpr int32_t kEnd = 0;
    // The screens' ids, as update answers them (the screens with a class of their own name
    // theirs kId too; the dialogue's other answers are in MemcardDialog).
    enum ScreenId : int32_t
    {
        kCardCheckScreen = 1,
        kSaveLookupScreen = 2,
        kNoCardScreen = 3,
        kNoRoomScreen = 4,
        kOverwriteScreen = 5,
        kLoadScreen = 6,
        kLoadDoneScreen = 7,
        kLoadFailedScreen = 8,
        kNoRecordScreen = 9,
        kSaveCheckScreen = 10,
        kPrepareScreen = 12,
        kWriteScreen = 13,
        kSaveDoneScreen = 14,
        kSaveFailedScreen = 15,
        kFormatScreen = 17,
    };
    // The "Memcard" items the screens show, by what they say.
    enum TextItem : int32_t
    {
        kContinueText = 7, // press select to continue
        kLoadedText = 8,
        kSavedText = 9,
        kCheckingText = 10,     // checking the save folder
        kCheckingWaitText = 11, // please wait
        kLoadingText = 12,
        kLoadingKeepOnText = 13, // do not switch off
        kLoadFailedText = 14,
        kSaveFailedText = 16,
        kCheckDiskText = 17,
        kNoRoomText = 18,
        kFreeSpaceText = 19,
        kOverwriteText = 20, // the question
        kNoRecordText = 28,
        kSaveFirstText = 29,
        kSavingText = 30,
        kSavingKeepOnText = 31, // do not switch off
        kUnusableText = 32,
        kNotReadyText = 36,
        kPrepareQuestionText = 37,
        kPreparingText = 38,
        kPreparingWaitText = 39, // please wait
        kPrepareFailedText = 40,
        kReadyText = 41,
        kRecordExistsText = 42,
        kReplacedText = 43,
    };
    static constexpr int32_t kNoText = -1;
    static constexpr uint32_t kLeftLabelItem = 181; // "Menu" texts of the two choices
    static constexpr uint32_t kRightLabelItem = 180;

    MemcardScreen(int32_t id, MemcardSettings& settings);
    virtual ~MemcardScreen();
    MemcardScreen(const MemcardScreen&) = delete;
    MemcardScreen& operator=(const MemcardScreen&) = delete;

    // The next screen's id for this frame. `busy` non-zero: the status is not current.
    virtual int32_t update(const OsMemorycardInfo& status, int32_t busy) = 0;
    // Prints the texts and, while the selection is shown, the two choices.
    void draw() const;
    // Called on every entry.
    virtual void reset() {}
    virtual void setupTexts() {}

    int32_t id() const { return m_id; }
    // The three "Memcard" item numbers shown (kNoText where a line is unused).
    const std::array<int32_t, 3>& textItems() const { return m_texts; }
    // Text line 0..2 in the current language ("" when unused).
    const char* text(int i) const;
    const BcString& leftLabel() const { return m_leftLabel; }
    const BcString& rightLabel() const { return m_rightLabel; }
    int32_t step() const { return m_step; }

    // Busy, or a status of all -1: the card's answer is not known yet.
    static bool isWaiting(const OsMemorycardInfo& status, int32_t busy);
    // A status of all 0.
    static bool hasNoCard(const OsMemorycardInfo& status);

protected:
    void setTexts(int32_t first, int32_t second = kNoText, int32_t third = kNoText);
    bool isActive(const BcPooledString& action) const;
    bool selectPressed() const { return isActive(m_select); }
    bool cancelPressed() const { return isActive(m_cancel); }
    // The two question screens: "right" moves to the right choice, "left" back.
    void choiceInput();
    // Selects the left choice and names both choices.
    void showChoices();
    // The save file's name for the descriptor's tag.
    BcString saveFileName() const;

    MemcardSettings& m_settings;
    int32_t m_step = 0;
    int32_t m_counter = 0; // a timer or a size, as the screen needs

private:
    int32_t m_id;
    std::array<int32_t, 3> m_texts{kNoText, kNoText, kNoText};
    BcPooledString m_select;
    BcPooledString m_cancel;
    BcPooledString m_left;
    BcPooledString m_right;
    BcString m_leftLabel;
    BcString m_rightLabel;
    StringTable* m_memcardTable = nullptr;
    StringTable* m_menuTable = nullptr;
};
