#pragma once

#include "base/BcPooledString.h"
#include "game/frontend/ZezovMenuState.h"

#include <array>
#include <cstdint>
#include <functional>

class EditorModel;

// The player editor before a tournament or a career: the figure idles on the stage in front
// of the camera point "PlayerEditMain@z1" while the player picks the name (through the name
// entry), the face and the shirt (each stops at its ends), the walk-on music (which wraps,
// left counting up, and plays a preview while highlighted) and the throwing control. Done
// writes the appearance and the music into both profiles and goes on to the tournament
// choice or starts the career. Its flash menu is "Menu_6".
class PlayerMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PlayerMenuState, ZezovMenuState)

public:
    enum Option : uint32_t
    {
        kNameOption = 0,
        kFaceOption = 1,
        kShirtOption = 2,
        kMusicOption = 3,
        kControlOption = 4,
        kDoneOption = 5,
    };
    static constexpr int32_t kMusicChoices = 4;
    static constexpr int32_t kFrontEndMusic = 0;
    static constexpr int32_t kNoPreview = 999;
    // "Menu" items.
    static constexpr uint32_t kTitleItem = 31;
    static constexpr uint32_t kOptionItems[5] = {55, 56, 57, 191, 58};
    static constexpr uint32_t kDescriptionItems[6] = {96, 97, 98, 99, 192, 100};
    static constexpr uint32_t kExtraLineItem = 183;
    static constexpr uint32_t kProAimItem = 190;
    static constexpr uint32_t kPowerMeterItem = 191;
    static const char* const kCameraPoint;

    // Plays a music track (0 the front-end theme, 1-4 the walk-on tracks).
    using MusicOutput = std::function<void(int32_t track)>;

    // With the game's music player.
    PlayerMenuState();
    // With a music output of the caller's (tests record the tracks).
    explicit PlayerMenuState(MusicOutput music);
    ~PlayerMenuState() override;

    // The preview as it is at program start: none playing.
    static void resetMusicPreview();
    static int32_t previewPlaying() { return s_previewPlaying; }
    static int32_t previewTrack() { return s_previewTrack; }

    // The "Menu" item naming a throwing style: "Pro Aim" for 1, "Power Meter" otherwise.
    static uint32_t controlItem(int32_t control);

    // Sets both profiles' model key from the matching model's appearance ("Human_a_b_c") and
    // their music choice.
    void applyAppearance();

    // Which profile and model are edited; 0 (player 1).
    int32_t editedPlayer = 0;
    // The front end's two editor models (not owned).
    std::array<EditorModel*, 2> models{};
    // 0-3; 0 each time the editor opens.
    int32_t musicChoice = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    // Once the panel has closed: the figures are hidden, the camera let go and the front-end
    // theme plays.
    int32_t leaveStep() override;

private:
    EditorModel* editedModel() const;
    void play(int32_t track);

    MusicOutput m_music;
    // The camera point the view was at when the editor opened; empty when there was none.
    BcPooledString m_returnPoint;

    // Which preview plays, shared by every editor of the run.
    static int32_t s_previewPlaying;
    static int32_t s_previewTrack;
};
