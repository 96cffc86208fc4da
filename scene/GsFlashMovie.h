#pragma once

#include "base/BcString.h"
#include "base/BcVector3.h"
#include "render/RcResourcePointer.h"
#include "scene/GsCullable.h"
#include "scene/GsFlashElement.h"
#include "scene/GsFlashFrame.h"
#include "scene/GsFlashLabel.h"

#include <cstdint>
#include <vector>

class BcArchive;

// A named, pre-compiled 2-D animation shown over the 3-D scene (score panels, menu
// backgrounds, highlights, loading screens), read from "Cache/flash_<name>.flc" with its
// textures in a shader file. Key frames on a millisecond time line say, for each quad shown
// while they are current, its texture, its corners in clip space and its tint; labels mark
// times so that callers can loop a section or play up to a point and hold.
//
// The movie is an always-visible cullable: each draw first advances it (at most one key frame
// a draw, so a late movie catches up a frame per draw), then draws its quads in a screen view
// of their own that clears the depth buffer, then restores the view that was current before.
// Main thread only.
class GsFlashMovie : public GsCullable
{
public:
    static constexpr uint32_t kClockTimer = 1; // clockMode: the wall-clock timer drives the time

    // Reads the movie's cache and shader file. A missing, short or broken cache leaves an
    // empty movie (logged; a missing one through the missing-asset report); commands that
    // break the format's rules are dropped (logged).
    explicit GsFlashMovie(const BcString& name);
    ~GsFlashMovie() override;

    // Reads the cache and the shader group, and makes the elements.
    void load();
    // Reads the labels and frames of a cache; false (and nothing kept) when the file is
    // missing or ends early.
    bool readCache(const BcString& path);

    // The first label of that name (letter case ignored), or null.
    const GsFlashLabel* findLabel(const BcString& name) const;
    // Loops the section from the first label to the second once playback reaches it. Does not
    // start playback or move the time. A missing label (reported once per movie and label)
    // counts as reached: a missing first label sets playFromReached on the next update, a
    // missing second one leaves no loop jump, so that nobody waits on it for ever.
    void playLabels(const BcString& playFromLabel, const BcString& loopLabel);
    // Plays on until the label's time, then holds there. A missing label (reported once per
    // movie and label) counts as reached: the next update while playing holds where it is.
    void gotoLabel(const BcString& label);
    // Plays from time 0; the label fields are kept.
    void startPlaying();
    // Stops and rewinds; returns 0.
    int32_t resetPlayback();
    // Back to the state of a movie just loaded: stopped at time 0 with no frame applied, no
    // section, stop time or offset, on the frame clock and shown. A movie that several screens
    // share is put back so between them, so that each screen finds it as the first one did.
    virtual void restoreLoadedState();
    // Moves the time line to `time`: the next update applies the last frame not later than it.
    void setFrame(uint32_t time);
    // Stores the offset and applies the frame at nextFrameIndex at once (the last applied
    // frame once every frame has been applied), so that the corners take the new offset.
    void setPosition(float x, float y, float z);
    // Applies one frame's commands to the elements.
    void applyFrame(const GsFlashFrame& frame);
    // Advances the time line (the start of every draw).
    void update();
    // Advances, then draws the current frame's elements.
    void draw() override;

    const BcString& name() const { return m_name; }
    const BcString& shaderName() const { return m_shaderName; }
    const std::vector<GsFlashLabel>& labels() const { return m_labels; }
    const std::vector<GsFlashFrame>& frames() const { return m_frames; }
    const std::vector<GsFlashElement>& elements() const { return m_elements; }
    // The group holding the movie's textures, one shader each; null for an empty movie.
    RcShaderGroup* shaderGroup() const { return m_shaderGroup.get(); }

    // Playback state, read and set by the screens that own the movie.
    uint32_t elapsedMs = 0;
    int32_t clockMode = 0;
    int32_t playing = 0;
    int32_t held = 0;            // reached stopTime; cleared by callers to resume
    uint32_t stopTime = 0;       // 0: none
    int32_t labelMode = 0;       // loop from playFromTime to loopTime
    int32_t playFromReached = 0; // set once the time reached playFromTime in label mode
    uint32_t playFromTime = 0;
    uint32_t loopTime = 0; // 0: no loop jump
    BcVector3 position{0.0f, 0.0f, 0.0f};
    int32_t endReached = 0;
    uint32_t nextFrameIndex = 0;
    uint32_t maxElements = 0;
    const GsFlashFrame* currentFrame = nullptr; // the frame the last update applied
    float timerStartMs = 0.0f;

protected:
    // Reports a label the movie does not have (once per movie and label; nothing for a
    // movie whose cache is missing, which was reported already).
    void reportMissingLabel(const BcString& label) const;

private:
    bool readLabels(BcArchive& archive);
    bool readFrames(BcArchive& archive);
    // Drops the commands that cannot be played (logged) and counts the elements again.
    void dropUnplayableCommands();
    void makeElements();
    // Moves elapsedMs on by the frame clock or the timer.
    void advanceTime();
    // Draws the current frame's elements in a clip-space view cleared of depth.
    void drawElements();
    // What a draw does once the End command was applied.
    void finishAtEnd();

    BcString m_name;
    BcString m_shaderName;
    std::vector<GsFlashFrame> m_frames;
    std::vector<GsFlashElement> m_elements;
    std::vector<GsFlashLabel> m_labels;
    RcResourcePointer m_shaderGroup;
    bool m_cacheFound = false;
    bool m_holdPending = false; // gotoLabel asked for a missing label
};
