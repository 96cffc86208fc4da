#pragma once

#include "base/BcInputListener.h"
#include "scene/GsSprite.h"

#include <cstdint>

class BcString;
class GsBitmap;

// The developer console: a drop-down panel over the game that takes the input while it is
// open. It opens full screen at start-up and slides away once the first level has loaded.
//
// Built so far: the display modes with the panel's slide and the backdrop's fade, the hand-over
// of the input between the console and the action map, and closing with "`" or escape. The
// typed command line, its history, user commands and registered commands come later.
// Main thread only.
class BcConsole : public BcInputListener
{
public:
    enum DisplayMode : int32_t
    {
        kClosed = 0,
        kFullScreen = 1,
        kDroppedDown = 2,
        kClosing = 4,
    };
    static constexpr float kHiddenPosition = 2.0f;
    static constexpr float kSlideSpeed = 0.2f;
    static constexpr float kFadeStep = 0.1f;

    BcConsole();

    // The console between startConsole and shutdownConsole, else null.
    static BcConsole* instance();

    // Text output, printf style. This console shows no text: both print nothing, and both
    // may be called whether a console exists or not.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void printAt(int32_t x, int32_t y, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Removes the oldest output line: 1, or 0 when there is none (always: nothing is kept).
    static int popOutputLine();

    // Once per frame after the state tree is drawn: slides, hands the input over, fades and
    // draws the backdrop.
    void updateAndDraw();
    // While full screen: one frame of the console alone (used during start-up).
    void drawIfFullScreen();
    // Keyboard presses: "`" and escape close the console.
    void handleEvent(const BcInputEvent& event) override;

    void setDropTarget(float target) { m_dropTarget = target; }
    float dropTarget() const { return m_dropTarget; }
    int32_t displayMode() const { return m_displayMode; }
    void setDisplayMode(int32_t mode) { m_displayMode = mode; }
    // Vertical position of the panel: 0 full screen, 2 fully hidden.
    float position() const { return m_position; }
    float backdropAlpha() const { return m_backdrop.alpha(); }
    const GsSprite& backdrop() const { return m_backdrop; }
    bool isReady() const { return m_ready; }

private:
    friend void startConsole(const BcString& backdropPath, const BcString& fontPath);
    friend void shutdownConsole();

    void loadBitmaps(const BcString& backdropPath, const BcString& fontPath);
    // False when the frame stops early (closed, or just finished closing).
    bool slide();
    void fade();
    void takeInput();

    int32_t m_displayMode = kFullScreen;
    GsBitmap* m_backdropBitmap = nullptr;
    GsBitmap* m_fontBitmap = nullptr;
    GsSprite m_backdrop;
    float m_position = 1.5f;
    float m_dropTarget = 0.0f;
    int32_t m_backdropShown = 1;
    bool m_ready = false;
};

// Creates the console (once), loads its backdrop and font into a resource level of its own
// and makes it ready. A missing texture is logged; the console works without it.
void startConsole(const BcString& backdropPath, const BcString& fontPath);
// Releases the console's resource level and deletes it.
void shutdownConsole();
