/*
 * Loads a panel movie from its cache and plays it as timed key frames drawn as quads in clip
 * space. Loading reads labels and frames, finds the shaders, drops commands that cannot be played
 * and sizes the element array. Each draw() first runs update(), which moves elapsedMs on and
 * applies the next frame when its time has come, then draws the elements and deals with a reached
 * End. Element state lasts until a later frame overwrites it. Labels steer playback through
 * playFromTime, loopTime and stopTime, and setFrame() makes the jumps.
 */
#include "scene/GsFlashMovie.h"

#include "base/BcArchive.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTimer.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcView.h"
#include "scene/GsCamera.h"
#include "scene/GsScreenRecorder.h"

#include <algorithm>
#include <cmath>

namespace
{

// Whole milliseconds of a step; a step that goes backwards counts as none.
uint32_t wholeMs(double ms)
{
    // The cap of 4.0e9 lies below 2^32, so the cast cannot overflow. A step of 16.6 ms counts as
    // 17, and a NaN fails the comparison and counts as 0.
    return ms > 0.0 ? static_cast<uint32_t>(std::llround(std::min(ms, 4.0e9))) : 0u;
}

bool readU16(BcArchive& archive, uint16_t* value)
{
    archive.serialise(value, 2);
    return !archive.failed();
}

} // namespace

GsFlashMovie::GsFlashMovie(const BcString& name) : m_name(name)
{
    // The movie is registered whether or not loading succeeds; without frames update() sets no
    // currentFrame and draw() shows nothing.
    setMode(kAlwaysVisible);
    load();
}

GsFlashMovie::~GsFlashMovie() = default;

// ---- Loading

void GsFlashMovie::load()
{
    BcString path;
    path.format("Cache/flash_%s.flc", m_name.c_str());
    if (!readCache(path))
        return;
    // A shader file named in the cache takes precedence; the path built from the movie's name is
    // the fallback.
    BcString shaderPath = m_shaderName;
    if (shaderPath.isEmpty())
        shaderPath.format("Shaders/Flash\\%s.shader", m_name.c_str());
    RcShaderManager::instance()->find(shaderPath, m_shaderGroup);
    // The order matters: this needs the shader group to judge texture numbers, and it recounts
    // maxElements, from which makeElements() sizes the array.
    dropUnplayableCommands();
    makeElements();
}

bool GsFlashMovie::readCache(const BcString& path)
{
    BcArchive archive;
    bool complete = false;
    m_cacheFound = archive.open(path, false);
    if (!m_cacheFound)
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsFlashMovie");
    else
    {
        readStringFromStream(archive, &m_shaderName);
        // Labels come before frames in the cache, and the first failure skips the rest.
        complete = !archive.failed() && readLabels(archive) && readFrames(archive);
        archive.close();
        if (!complete)
            logError("GsFlashMovie: the cache \"%s\" ends early or counts past its end; the "
                     "movie stays empty\n",
                     path.c_str());
    }
    // All or nothing: a partly read cache is emptied, so playback does not meet half a time line.
    if (!complete)
    {
        m_shaderName.clear();
        m_labels.clear();
        m_frames.clear();
        maxElements = 0;
    }
    return complete;
}

bool GsFlashMovie::readLabels(BcArchive& archive)
{
    uint16_t count = 0;
    // A label takes at least its time and its name's length.
    if (!readU16(archive, &count) || !archive.checkCount(count, 6))
        return false;
    m_labels.resize(count);
    for (GsFlashLabel& label : m_labels)
    {
        if (!readU16(archive, &label.time))
            return false;
        readStringFromStream(archive, &label.name);
        if (archive.failed())
            return false;
    }
    return true;
}

bool GsFlashMovie::readFrames(BcArchive& archive)
{
    uint16_t count = 0;
    // A frame takes at least 6 bytes, 4 for its time and 2 for its command count. The count is
    // checked before the resize so that a damaged cache cannot demand a huge array.
    if (!readU16(archive, &count) || !archive.checkCount(count, 6))
        return false;
    m_frames.resize(count);
    for (GsFlashFrame& frame : m_frames)
    {
        uint16_t commandCount = 0;
        readFromStream(archive, &frame.time);
        // A command takes at least 3 bytes: 1 for its type and 2 for its value count.
        if (!readU16(archive, &commandCount) || !archive.checkCount(commandCount, 3))
            return false;
        frame.commands.resize(commandCount);
        for (GsFlashCommand& command : frame.commands)
        {
            uint16_t valueCount = 0;
            archive.serialise(&command.type, 1);
            if (!readU16(archive, &valueCount) || !archive.checkCount(valueCount, 4))
                return false;
            command.values.resize(valueCount);
            if (valueCount)
                archive.serialise(command.values.data(), valueCount * 4u);
            if (archive.failed())
                return false;
            if (command.type == GsFlashCommand::kSetTexture)
                ++frame.elementCount;
        }
        maxElements = std::max(maxElements, frame.elementCount);
    }
    return true;
}

// Filters each frame down to commands applyFrame() can carry out, and recounts the elements, since
// the counts made while reading include commands dropped here.
void GsFlashMovie::dropUnplayableCommands()
{
    // Without a shader group the count is 0, so every SetTexture is dropped, and the Coords and
    // ColourMult commands with it.
    const float textureCount =
        m_shaderGroup ? static_cast<float>(m_shaderGroup->shaderCount()) : 0.0f;
    uint32_t dropped = 0;
    maxElements = 0;
    for (GsFlashFrame& frame : m_frames)
    {
        // A dropped SetTexture takes the Coords and ColourMult of its element with it.
        bool elementSelected = false;
        frame.elementCount = 0;
        auto unplayable = [&](const GsFlashCommand& command)
        {
            if (command.values.size() < GsFlashCommand::valuesUsed(command.type))
            {
                // A SetTexture that is too short also deselects the element; a short Coords or
                // ColourMult leaves the selection as it was.
                elementSelected = elementSelected && command.type != GsFlashCommand::kSetTexture;
                return true;
            }
            if (command.type == GsFlashCommand::kSetTexture)
            {
                // With three shaders the rounded numbers 1 to 3 are kept: 2.4 counts as 2, while
                // 0.4 becomes 0 and is dropped. A NaN fails both comparisons.
                const float number = std::round(command.values[0]);
                elementSelected = number >= 1.0f && number <= textureCount;
                frame.elementCount += elementSelected ? 1 : 0;
                return !elementSelected;
            }
            if (command.type == GsFlashCommand::kCoords ||
                command.type == GsFlashCommand::kColourMult)
                return !elementSelected;
            // End and unknown types stay, whether or not an element is selected.
            return false;
        };
        // The predicate carries state from one command to the next, so it relies on being run once
        // per command from front to back. It captures by reference so that copies made by
        // remove_if share that state.
        const auto kept = std::remove_if(frame.commands.begin(), frame.commands.end(), unplayable);
        dropped += static_cast<uint32_t>(frame.commands.end() - kept);
        frame.commands.erase(kept, frame.commands.end());
        maxElements = std::max(maxElements, frame.elementCount);
    }
    if (dropped)
        logError("GsFlashMovie \"%s\": %u commands that cannot be played were dropped "
                 "(texture numbers outside the shader file, too few values, or no element "
                 "selected)\n",
                 m_name.c_str(), dropped);
}

void GsFlashMovie::makeElements()
{
    // Sized for the busiest frame: frames showing 3 and 5 elements give an array of 5.
    m_elements.assign(maxElements, GsFlashElement());
}

// ---- Labels and the time line

const GsFlashLabel* GsFlashMovie::findLabel(const BcString& name) const
{
    // Case is ignored, and the first of several labels with the same name wins. The result points
    // into m_labels.
    for (const GsFlashLabel& label : m_labels)
        if (label.name.length() == name.length() && label.name.equalsNoCase(name))
            return &label;
    return nullptr;
}

void GsFlashMovie::playLabels(const BcString& playFromLabel, const BcString& loopLabel)
{
    // Sets up a loop without jumping: with labels at 500 and 900 the movie plays on,
    // playFromReached is set at 500 or later, and at 900 or later update() returns it to 500.
    const GsFlashLabel* from = findLabel(playFromLabel);
    const GsFlashLabel* loop = findLabel(loopLabel);
    if (!from)
        reportMissingLabel(playFromLabel);
    if (!loop)
        reportMissingLabel(loopLabel);
    // Time 0 is reached on the next update, and a loop time of 0 never jumps.
    playFromTime = from ? from->time : 0u;
    loopTime = loop ? loop->time : 0u;
    labelMode = 1;
}

void GsFlashMovie::gotoLabel(const BcString& label)
{
    const GsFlashLabel* found = findLabel(label);
    // A stop time of 0 means no stop, so a missing label instead asks update() to hold the movie
    // where it is.
    m_holdPending = !found;
    if (!found)
        reportMissingLabel(label);
    stopTime = found ? found->time : 0u;
}

void GsFlashMovie::reportMissingLabel(const BcString& label) const
{
    // A movie without its cache has no labels at all: its missing file says it already.
    if (!m_cacheFound)
        return;
    BcString name;
    name.format("%s:%s", m_name.c_str(), label.c_str());
    reportMissingAsset(BcMissingAssetReport::kMovieLabel, name.c_str(), "GsFlashMovie");
}

void GsFlashMovie::startPlaying()
{
    playing = 1;
    elapsedMs = 0;
    nextFrameIndex = 0;
    // Sets the mark from which the timer clock measures its first step, so time before the start
    // is not counted.
    timerStartMs = static_cast<float>(BcTimer::instance()->seconds() * 1000.0);
}

int32_t GsFlashMovie::resetPlayback()
{
    playing = 0;
    held = 0;
    playFromReached = 0;
    elapsedMs = 0;
    nextFrameIndex = 0;
    return 0;
}

void GsFlashMovie::restoreLoadedState()
{
    resetPlayback();
    clockMode = 0;
    stopTime = 0;
    labelMode = 0;
    playFromTime = 0;
    loopTime = 0;
    position = {0.0f, 0.0f, 0.0f};
    endReached = 0;
    // The elements keep their last look, but without a current frame draw() shows none of them
    // until a frame is applied again.
    currentFrame = nullptr;
    timerStartMs = 0.0f;
    m_holdPending = false;
    enabled = 1;
}

void GsFlashMovie::setFrame(uint32_t time)
{
    // Finds the last frame at or before `time`, which requires frames in ascending order of time.
    // With frames at 0, 100 and 200, time 150 selects index 1 and sets elapsedMs to 150. The
    // selected frame is left for update() to apply.
    for (uint32_t i = 0; i < m_frames.size(); ++i)
    {
        if (m_frames[i].time <= time)
        {
            nextFrameIndex = i;
            elapsedMs = time;
            continue;
        }
        // Until the play-from time has been reached, the frame after the selected one is applied
        // to the elements at once; currentFrame does not change.
        if (elapsedMs == time && !playFromReached)
            applyFrame(m_frames[i]);
        break;
    }
}

void GsFlashMovie::setPosition(float x, float y, float z)
{
    position = {x, y, z};
    // The offset takes effect only in applyFrame(), so a frame is applied again to move the
    // corners now. It is added to the command's own values, so repeated calls do not accumulate.
    if (nextFrameIndex < m_frames.size())
        applyFrame(m_frames[nextFrameIndex]);
    else if (currentFrame)
        applyFrame(*currentFrame);
}

void GsFlashMovie::applyFrame(const GsFlashFrame& frame)
{
    RcShaderGroup* group = m_shaderGroup.get();
    // An index outside the group gives a null shader, and an element without a shader draws
    // nothing.
    auto shaderAt = [group](int64_t index)
    {
        return group && index >= 0 && index < group->shaderCount()
                   ? group->shaderAt(static_cast<uint32_t>(index))
                   : nullptr;
    };
    // The commands act as a small script: the n-th SetTexture selects the n-th element, and the
    // Coords and ColourMult after it apply to that element.
    GsFlashElement* element = nullptr;
    size_t cursor = 0;
    int64_t textureIndex = 0;
    for (const GsFlashCommand& command : frame.commands)
    {
        if (command.values.size() < GsFlashCommand::valuesUsed(command.type))
            continue;
        switch (command.type)
        {
        case GsFlashCommand::kSetTexture:
            element = cursor < m_elements.size() ? &m_elements[cursor] : nullptr;
            ++cursor;
            // Texture numbers start at 1, so 3.0 becomes index 2. The value is checked and clamped
            // first because llround has no defined result for infinities, NaN or numbers out of
            // range.
            textureIndex = std::isfinite(command.values[0])
                               ? std::llround(std::clamp(command.values[0], -1.0f, 65536.0f)) - 1
                               : -1;
            if (element)
            {
                element->shader = shaderAt(textureIndex);
                // Selecting a texture resets the tint to white, so a frame must give its
                // ColourMult after its SetTexture.
                element->colour = {1.0f, 1.0f, 1.0f, 1.0f};
            }
            break;
        case GsFlashCommand::kCoords:
            // Corner i takes values 2i and 2i + 1: corner 2 reads values 4 and 5.
            if (element)
                for (int i = 0; i < 4; ++i)
                    element->corners[i] = {command.values[2 * i] + position.x,
                                           command.values[2 * i + 1] + position.y,
                                           0.1f + position.z};
            break;
        case GsFlashCommand::kColourMult:
            if (element)
            {
                element->shader = shaderAt(textureIndex);
                element->colour = {command.values[0], command.values[1], command.values[2],
                                   command.values[3]};
            }
            break;
        case GsFlashCommand::kEnd:
            // Only noted here; finishAtEnd() acts on it after the frame has been drawn.
            endReached = 1;
            break;
        default:
            break;
        }
    }
}

// ---- Playback

void GsFlashMovie::update()
{
    if (!playing)
        return;
    if (labelMode)
    {
        // Both label tests use the time reached by the previous step. A loop discards the
        // overshoot: arriving at 930 for a loop time of 900 goes back to exactly playFromTime.
        if (elapsedMs >= playFromTime)
            playFromReached = 1;
        if (loopTime != 0 && elapsedMs >= loopTime)
            setFrame(playFromTime);
    }
    if (m_holdPending)
    {
        // The request is used up as it becomes a hold, so it takes effect once.
        m_holdPending = false;
        held = 1;
    }
    if (held)
        return;
    if (m_frames.empty())
    {
        // Nothing will ever play: the movie is at its end, so screens waiting on it go on.
        if (labelMode)
            playFromReached = 1;
        else
            playing = 0;
        return;
    }
    // Once the last frame has been applied time stands still, and that frame stays on show unless
    // a jump or restart sets the index back.
    if (nextFrameIndex >= m_frames.size())
        return;
    // Read before the step because a stop below can move nextFrameIndex. The test then uses the
    // frame that was pending, while the frame applied is the one setFrame() chose.
    const uint32_t frameTime = m_frames[nextFrameIndex].time;
    advanceTime();
    if (stopTime != 0 && elapsedMs >= stopTime)
    {
        // Snaps back to the exact stop: with a stop at 700, a step from 690 to 707 ends at 700.
        // Clearing stopTime makes the stop fire once.
        setFrame(stopTime);
        held = 1;
        stopTime = 0;
    }
    // One frame is applied here per call. After a long step the overdue frames follow on later
    // updates, so their commands, End among them, are not skipped.
    if (elapsedMs >= frameTime)
    {
        currentFrame = &m_frames[nextFrameIndex];
        applyFrame(*currentFrame);
        ++nextFrameIndex;
    }
}

void GsFlashMovie::advanceTime()
{
    if (clockMode == static_cast<int32_t>(kClockTimer))
    {
        const double now = BcTimer::instance()->seconds() * 1000.0;
        // The step is the time since the last mark, which then moves up to now so that no interval
        // is counted twice.
        elapsedMs += wholeMs(now - static_cast<double>(timerStartMs));
        timerStartMs = static_cast<float>(BcTimer::instance()->seconds() * 1000.0);
    }
    else
        elapsedMs += wholeMs(BcFrameClock::instance()->deltaMs());
}

void GsFlashMovie::draw()
{
    // Updating first lets a frame that has just come due appear in this draw.
    update();
    if (!playing || !currentFrame)
        return;
    drawElements();
    // Runs after drawing, so the frame carrying End is shown once before the movie stops or starts
    // over.
    finishAtEnd();
}

void GsFlashMovie::drawElements()
{
    RcShaderManager* shaders = RcShaderManager::instance();
    // Copied before the screen view is made, for the case below where no camera can set the view
    // up again.
    RcView before;
    if (const RcView* current = shaders->currentView())
        before = *current;

    RcView* screen = shaders->newView();
    screen->viewport = RcViewport();
    screen->projection.setIdentity();
    screen->view.setIdentity();
    // Clearing depth keeps the scene from hiding the panel; leaving the colour alone keeps the
    // scene visible behind it.
    screen->clearDepth = 1;
    screen->clearColourEnabled = 0;
    // The corners are in clip space: whatever transform the latest entry carries must go.
    if (!shaders->latestEntryIsIdentity())
        shaders->newDrawEntry()->transform.setIdentity();

    // Elements beyond this frame's count still hold the look of an earlier frame and must not be
    // drawn.
    const size_t count = std::min<size_t>(currentFrame->elementCount, m_elements.size());
    for (size_t i = 0; i < count; ++i)
        m_elements[i].draw();
    if (GsScreenRecorder* recorder = GsScreenRecorder::active()) [[unlikely]]
        for (size_t i = 0; i < count; ++i)
            if (m_elements[i].shader)
                recorder->addPanelElement(*this, static_cast<uint32_t>(i), m_elements[i]);

    // Later 3-D drawing goes on in the camera's view, or else in the view that was current.
    if (GsCamera* camera = BcDisplaySystem::instance()->camera())
    {
        camera->apply();
        return;
    }
    RcView* restored = shaders->newView();
    restored->projection = before.projection;
    restored->view = before.view;
    restored->viewport = before.viewport;
    // The restored view must not clear again, or it would wipe what has just been drawn.
    restored->clearDepth = 0;
    restored->clearColourEnabled = 0;
}

void GsFlashMovie::finishAtEnd()
{
    // While the movie is held the End stays pending and is handled after the hold is released.
    if (!endReached || held)
        return;
    endReached = 0;
    // Outside label mode End stops the movie; in label mode it keeps playing and starts over from
    // time 0.
    if (!labelMode)
    {
        playing = 0;
        playFromTime = 0;
        loopTime = 0;
    }
    elapsedMs = 0;
    nextFrameIndex = 0;
}
