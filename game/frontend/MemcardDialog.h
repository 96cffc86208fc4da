#pragma once

#include "game/frontend/MemcardFileLayer.h"
#include "game/frontend/MemcardScreen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class GsFont;
struct OsMemorycardInfo;

// The message dialogue of the save/load box: a small machine of fifteen screens (ids 1 to
// 10, 12 to 15 and 17). Each frame it asks the card for its status and lets the current
// screen pick the next one; the screens do the file work. A save runs 1, 10, 2, (5,) 12, 13,
// 14; a load 1, 6, 7; every failure ends on a screen that waits for select. Main thread only.
class MemcardDialog
{
public:
    static constexpr int32_t kNone = 0;
    // Answers a screen may give besides a screen id: a usable card was found, and stay.
    static constexpr int32_t kCardFound = 18;
    static constexpr int32_t kStay = 19;

    // Builds the screens and opens the card. `files` (not owned) answers for the card; null
    // uses the save-file layer.
    explicit MemcardDialog(MemcardFileLayer* files = nullptr);
    ~MemcardDialog();
    MemcardDialog(const MemcardDialog&) = delete;
    MemcardDialog& operator=(const MemcardDialog&) = delete;

    // Makes the screen of that id current and resets it; an unknown id changes nothing.
    void enterScreen(int32_t id);
    // Start a save or a load of record kind 0 (tournament) or 1 (career).
    void beginSave(int32_t kind);
    void beginLoad(int32_t kind);
    // Once a frame; 1 on the frame the dialogue ends, else 0.
    int32_t update();
    // Draws the current screen (main view only).
    void draw() const;
    void setLayout(GsFont* font, float x, float y, float width, float height, float choicesX,
                   float choicesY);
    // The load screen's test of a record whose check word matched (see MemcardSettings).
    void setRecordCheck(std::function<const char*(std::span<const uint8_t>)> check);

    int32_t currentId() const { return m_currentId; }
    MemcardScreen* currentScreen() const { return m_current; }
    // The screen of that id, or null.
    MemcardScreen* screen(int32_t id) const;
    // Puts a screen in place of the one with its id (or beside the others); the current
    // screen cannot be replaced. For tests that need a screen's answers scripted.
    void setScreen(std::unique_ptr<MemcardScreen> screen);
    // The settings every screen of this dialogue shares (a screen built for setScreen
    // takes them).
    MemcardSettings& sharedSettings() { return m_settings; }
    // -1 choices hidden, 0 left choice, 1 right choice.
    int32_t selection() const { return m_settings.selection; }
    const MemcardSettings& settings() const { return m_settings; }
    // True once the load begun last read a record that passed every check.
    bool recordAccepted() const { return m_settings.recordAccepted; }
    bool isLoading() const { return m_loadFlag != 0; }
    bool isSaving() const { return m_saveFlag != 0; }

private:
    void setDescriptor(int32_t kind);

    MemcardFileLayer m_defaultFiles;
    MemcardSettings m_settings;
    int32_t m_loadFlag = 0;
    int32_t m_saveFlag = 0;
    std::unique_ptr<OsMemorycardInfo> m_status;
    int32_t m_currentId = kNone;
    MemcardScreen* m_current = nullptr;
    std::vector<std::unique_ptr<MemcardScreen>> m_screens;
};
