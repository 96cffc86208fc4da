/*
 * Keeps the level's scripted cameras in one shared list and lets the one at the current index
 * drive the display camera. Messages set targets, flags and rates; the frame step then turns them
 * into a transform and a projection while the queue holds messages, and puts defaults back once it
 * is empty. A driving camera writes its transform to the view and to the manager's last matrix,
 * otherwise the current one reads it back from there. List, index and active-camera pointer are
 * static, so creating, resetting or destroying one object can change which camera is current.
 */
#include "objects/GsCameraObject.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMaths.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "base/BcVariant.h"
#include "objects/GsActiveCamera.h"
#include "objects/GsCameraManager.h"
#include "scene/GsCamera.h"
#include "scene/GsScreenWobbleManager.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <algorithm>
#include <array>

// Holds plain pointers and owns none of them: the constructor appends, the destructor erases, so
// the order is that of creation.
std::vector<GsCameraObject*> GsCameraObject::s_cameras;
// Starts at 0, so the first camera object created is current without a call to setCurrentByName.
int32_t GsCameraObject::s_currentIndex = 0;
// May be null; the code here tests it before each follow().
GsActiveCamera* GsCameraObject::s_activeCamera = nullptr;

namespace
{
constexpr float kDefaultFieldOfView = 70.0f;
constexpr float kDefaultAspect = 1.333f;
constexpr float kDefaultViewport = 1.0f;
// Share of the remaining gap closed per 1 ms step: after 16 steps at 0.01, 0.99^16, or about 85
// percent, of the gap is left.
constexpr float kDefaultRate = 0.01f;
// Multiplies milliseconds: at 0.001 the noise argument advances by 1 per second.
constexpr float kDefaultSwayFrequency = 0.001f;
constexpr float kDefaultSwayAmplitude = 5.0f;
// How far ahead of the eye the look point lies without a look-at object.
constexpr float kLookAhead = 100.0f;

// The three phases of position sway: drawn once per run and shared by every camera object.
const std::array<float, 3>& swayPhases()
{
    // The axes sample the same noise function, so they need different phases: with equal ones x, y
    // and z would move alike and the sway would run along one diagonal.
    static const std::array<float, 3> phases = [] {
        std::array<float, 3> drawn{};
        for (float& phase : drawn)
            phase = randomRange(0.0f, 10000.0f);
        return drawn;
    }();
    return phases;
}

// Used both to start a view animation and to sample it, so the two must keep the same unit. Sway
// counts in milliseconds and reads the clock itself.
float gameTime()
{
    return static_cast<float>(BcFrameClock::instance()->gameTime());
}

bool isWord(const GsMessage& message, const char* word)
{
    return message.name().string().compareNoCase(word) == 0;
}

GsCamera* viewCamera()
{
    return BcDisplaySystem::instance()->camera();
}
} // namespace

GsCameraObject::GsCameraObject(const BcString& name)
    : GsZoneObject(name, &m_cameraTransform, 0, 1)
{
    // Must be set before resetView below, which compares this object's name with it.
    m_defaultNameId = GsObjectRegistry::instance()->objectName("camera");
    // The transform is a member: tracking starts once it exists.
    GsZoneTrackingManager::instance()->add(this);
    GsWorldObjectManager::instance()->add(this);
    // Listed before resetView, because isCurrent() there depends on the list. A first camera named
    // "intro" is current at index 0; with no "camera" in the list yet, the attempt to hand over
    // fails and it stays current.
    s_cameras.push_back(this);
    resetView();
}

GsCameraObject::~GsCameraObject()
{
    GsZoneTrackingManager::instance()->remove(this);
    GsWorldObjectManager::instance()->remove(this);
    // Read before the erase: afterwards the index may already stand for another camera.
    const bool wasCurrent = isCurrent();
    const auto found = std::find(s_cameras.begin(), s_cameras.end(), this);
    if (found != s_cameras.end())
    {
        // With current index 2, erasing entry 0 shifts the current camera to slot 1 and the index
        // follows. Erasing the current entry itself leaves the index, so the next camera slides
        // into the slot; if it was the last entry, the index falls back to 0.
        const auto index = static_cast<int32_t>(found - s_cameras.begin());
        s_cameras.erase(found);
        // An earlier entry going must not move the current slot onto another camera.
        if (index < s_currentIndex)
            --s_currentIndex;
    }
    if (s_currentIndex >= static_cast<int32_t>(s_cameras.size()))
        s_currentIndex = 0;
    // "activecamera" must not keep a transform that dies with this object.
    if (s_activeCamera && (wasCurrent || s_activeCamera->transform() == &m_cameraTransform))
    {
        // Null once the list is empty, and follow() is then given null instead of the dying
        // transform.
        GsCameraObject* next = currentCamera();
        s_activeCamera->follow(next ? next->transform() : nullptr);
    }
}

// ---------------------------------------------------------------- Current camera

bool GsCameraObject::setCurrentByName(const BcPooledString& nameId)
{
    for (size_t i = 0; i < s_cameras.size(); ++i)
        if (s_cameras[i]->nameId() == nameId)
        {
            s_currentIndex = static_cast<int32_t>(i);
            if (s_activeCamera)
                s_activeCamera->follow(s_cameras[i]->transform());
            return true;
        }
    return false;
}

GsCameraObject* GsCameraObject::currentCamera()
{
    // Also covers the empty list, where index 0 is not below size 0. The destructor relies on this
    // null when the last camera goes.
    if (s_currentIndex < 0 || s_currentIndex >= static_cast<int32_t>(s_cameras.size()))
        return nullptr;
    return s_cameras[static_cast<size_t>(s_currentIndex)];
}

GsCameraObject* currentCameraObject()
{
    return GsCameraObject::currentCamera();
}

BcVariant GsCameraObject::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().active)
    {
        BcVariant answer;
        answer.setFloat(isCurrent() ? 1.0f : 0.0f);
        return answer;
    }
    return GsZoneObject::getProperty(property, text);
}

void GsCameraObject::resetView()
{
    m_fieldOfView = GsViewAnimation(kDefaultFieldOfView);
    m_aspect = GsViewAnimation(kDefaultAspect);
    m_viewport = GsViewAnimation(kDefaultViewport);
    // Runs in each idle frame, so a camera with another name loses the slot as soon as its queue
    // is empty. If no "camera" exists, setCurrentByName changes nothing and this one stays
    // current.
    if (isCurrent() && nameId() != m_defaultNameId)
        setCurrentByName(m_defaultNameId);
    flags = 0;
    m_positionRate = kDefaultRate;
    m_lookAtRate = kDefaultRate;
    m_lookPoint = {0.0f, 0.0f, 0.0f};
    m_swayPositionFrequency = kDefaultSwayFrequency;
    m_swayPositionAmplitude = kDefaultSwayAmplitude;
    m_swayLookAtFrequency = kDefaultSwayFrequency;
    m_swayLookAtAmplitude = kDefaultSwayAmplitude;
    removeSway();
}

// ---------------------------------------------------------------- Messages

void GsCameraObject::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    // Commands go to the base class before the words are compared, so a command named "fov" does
    // not start an animation here.
    if (message->isCommand())
    {
        GsZoneObject::handleMessage();
        return;
    }
    const int32_t count = message->argumentCount();
    auto number = [message](int32_t index) { return message->argumentText(index).number(); };
    auto animate = [&](GsViewAnimation& animation) {
        const float to = number(0);
        // "fov 50" passes 50 as both the first and the second value and 0 as the third; "fov 50 90
        // 2" passes the three numbers as given.
        animation.start(to, count > 1 ? number(1) : to, count > 2 ? number(2) : 0.0f,
                        gameTime());
    };
    if (isWord(*message, "lookat"))
    {
        const BcString target = message->argumentText(0).text();
        // "end" in any case empties the name, and updateLookAt then aims straight ahead. Otherwise
        // just the name is kept: the object need not exist yet, as it is looked up each frame.
        m_lookAtName = target.compareNoCase("end") == 0
                           ? BcPooledString()
                           : GsObjectRegistry::instance()->objectName(target);
    }
    else if (isWord(*message, "fov"))
        animate(m_fieldOfView);
    else if (isWord(*message, "aspect"))
        animate(m_aspect);
    else if (isWord(*message, "viewport"))
        animate(m_viewport);
    else if (isWord(*message, "trackcamera"))
        flags = message->argumentText(0).flag() ? flags | kTrack : flags & ~kTrack;
    else if (isWord(*message, "smoothpos"))
        setSmoothing(*message, kSmoothPosition, m_positionRate);
    else if (isWord(*message, "smoothlookat"))
        setSmoothing(*message, kSmoothLookAt, m_lookAtRate);
    else if (isWord(*message, "swaypos"))
        setSway(*message, kSwayPosition, m_swayPositionFrequency, m_swayPositionAmplitude);
    else if (isWord(*message, "swaylookat"))
        setSway(*message, kSwayLookAt, m_swayLookAtFrequency, m_swayLookAtAmplitude);
    else
    {
        GsZoneObject::handleMessage();
        return;
    }
    finishMessage();
}

void GsCameraObject::setSmoothing(const GsMessage& message, uint32_t flag, float& rate)
{
    // The flag changes even if the step count is then refused. "smoothpos 1 50" switches smoothing
    // on with rate 0.02, while "smoothpos 1" keeps the rate in use.
    flags = message.argumentText(0).flag() ? flags | flag : flags & ~flag;
    if (message.argumentCount() != 2)
        return;
    const float steps = message.argumentText(1).number();
    // A rate of 1 / n needs n above 0: anything else would stop or overshoot the smoothing.
    if (steps > 0.0f)
        rate = 1.0f / steps;
    else
        logMessage("%s: \"%s\" needs a step count above 0; the rate stays %f",
                   nameId().c_str(), message.name().c_str(), static_cast<double>(rate));
}

void GsCameraObject::setSway(const GsMessage& message, uint32_t flag, float& frequency,
                             float& amplitude)
{
    // Each value is optional by position: "swaypos 1 0.002" changes the frequency and keeps the
    // amplitude. Switching sway off keeps both values until resetView.
    flags = message.argumentText(0).flag() ? flags | flag : flags & ~flag;
    if (message.argumentCount() >= 2)
        frequency = message.argumentText(1).number();
    if (message.argumentCount() >= 3)
        amplitude = message.argumentText(2).number();
}

// ---------------------------------------------------------------- Frame

void GsCameraObject::frameUpdate()
{
    const bool busy = queue() && queue()->count() > 0;
    if (busy)
    {
        // The order matters. Last frame's sway goes first so that smoothing starts from the
        // unswayed position, and new sway comes last so that the look point is worked out from the
        // unswayed eye.
        removeSway();
        updateProjection();
        followPath();
        updateLookAt();
        swayPosition();
    }
    else
        resetView();

    // Ownership is tested below, after resetView may have passed the slot to "camera"; an object
    // that has just given it up then leaves the view alone.
    GsCamera* view = viewCamera();
    const bool overridden = GsCameraManager::hasInstance() &&
                            GsCameraManager::instance()->override != 0;
    if (overridden)
    {
        // An override applies to camera objects that are not current too: their placement is
        // replaced by the view's, whatever the busy steps above worked out.
        if (view)
            takeMatrix(view->transform());
    }
    else if (isCurrent())
    {
        // A reference, not a copy: the driving branch writes the shared matrix through it and the
        // other branch reads it, so a camera that starts driving continues from the last
        // placement.
        BcMatrix4& last = GsCameraManager::lastCameraMatrix();
        if (busy && (flags & kTrack) == 0)
        {
            m_cameraTransform.toMatrix(last);
            if (view)
            {
                view->setTransform(last);
                // The animated field of view and aspect are this camera's as long as it
                // holds the view; the manager's controller sets its own once it has it back.
                view->setPerspective(m_projectionFieldOfView, m_projectionAspect,
                                     m_projectionNear, m_projectionFar);
            }
        }
        else
        {
            takeMatrix(last);
            if (view)
                view->setTransform(last);
        }
    }
    normalise();
}

void GsCameraObject::updateProjection()
{
    // One time for both animations, so field of view and aspect belong to the same moment. Idle
    // frames do not come here and keep the last projection.
    const float now = gameTime();
    m_projectionFieldOfView = m_fieldOfView.value(now);
    m_projectionAspect = m_aspect.value(now);
    GsCameraManager::zoneViewDistances(m_projectionNear, m_projectionFar);
}

void GsCameraObject::followPath()
{
    // Without a path the position stays where it is, and with kTrack set the placement is left to
    // the matrix taken later in the frame.
    if ((flags & kTrack) != 0 || !path())
        return;
    const BcVector3 target = position();
    if ((flags & kSmoothPosition) != 0)
        smoothTowards(m_cameraTransform.position, target, m_positionRate);
    else
        m_cameraTransform.position = target;
}

void GsCameraObject::updateLookAt()
{
    if ((flags & kTrack) != 0)
        return;
    BcVector3 target;
    if (!m_lookAtName.isEmpty())
    {
        // Looked up by name each frame instead of keeping a pointer, which could outlive the
        // object. The registry also holds objects of other kinds, hence the kind test before the
        // cast.
        GsNamedObject* found = GsObjectRegistry::instance()->findObject(m_lookAtName);
        GsWorldObject* object = found && found->isKindOf(GsWorldObject::staticClassId())
                                    ? static_cast<GsWorldObject*>(found)
                                    : nullptr;
        // The look point keeps its last value while the object is missing or has no transform.
        if (!object || !object->transform())
            return;
        target = object->transform()->position;
    }
    else
    {
        BcMatrix4 matrix;
        m_cameraTransform.toMatrix(matrix);
        // Row 2 is used as the forward axis: with (0, 0, 1) and the eye at (10, 0, 0), the look
        // point is (10, 0, 100).
        target = m_cameraTransform.position +
                 BcVector3(matrix[2].x, matrix[2].y, matrix[2].z) * kLookAhead;
    }
    if ((flags & kSmoothLookAt) != 0)
        smoothTowards(m_lookPoint, target, m_lookAtRate);
    else
        m_lookPoint = target;
    // The wobbles are stepped here (finished ones go); the look point itself does not turn
    // the camera, so their offset is not kept.
    GsScreenWobbleManager* wobbles = GsScreenWobbleManager::instance();
    wobbles->position = m_cameraTransform.position;
    BcVector3 shaken = m_lookPoint;
    wobbles->apply(shaken);
}

void GsCameraObject::swayPosition()
{
    if ((flags & kSwayPosition) == 0)
        return;
    const std::array<float, 3>& phases = swayPhases();
    const float nowMs = static_cast<float>(BcFrameClock::instance()->gameTimeMs());
    const float scale = m_swayPositionAmplitude * 0.5f;
    // At 2000 ms, with phase 4000 and frequency 0.001, the noise is sampled at 6; amplitude 5
    // scales the result by 2.5. The offset is stored because removeSway has to subtract it next
    // frame.
    m_swayOffset = {scale * smoothNoise1D((nowMs + phases[0]) * m_swayPositionFrequency),
                    scale * smoothNoise1D((nowMs + phases[1]) * m_swayPositionFrequency),
                    scale * smoothNoise1D((nowMs + phases[2]) * m_swayPositionFrequency)};
    m_cameraTransform.position = m_cameraTransform.position + m_swayOffset;
}

void GsCameraObject::removeSway()
{
    m_cameraTransform.position = m_cameraTransform.position - m_swayOffset;
    // Zeroed so that a second call before the next sway changes nothing.
    m_swayOffset = {0.0f, 0.0f, 0.0f};
}

void GsCameraObject::smoothTowards(BcVector3& current, const BcVector3& target, float rate)
{
    // A frame of 0.0025 s takes three steps: at rate 0.01 a gap of 100 shrinks to 99, 98.01 and
    // about 97.03. A frame of zero length moves nothing.
    float remaining = BcFrameClock::instance()->deltaSeconds();
    while (remaining > 0.0f)
    {
        remaining -= 0.001f;
        current = current + (target - current) * rate;
    }
}

// Leaves m_swayOffset alone, because normalise reads back this object's own position with the sway
// still in it. Matrices from elsewhere go through takeMatrix.
void GsCameraObject::readMatrix(const BcMatrix4& matrix)
{
    matrix.translation(m_cameraTransform.position);
    matrix.eulerAngles(m_cameraTransform.rotation);
}

void GsCameraObject::takeMatrix(const BcMatrix4& matrix)
{
    readMatrix(matrix);
    // The placement came from elsewhere: it holds no sway of this object.
    m_swayOffset = {0.0f, 0.0f, 0.0f};
}

void GsCameraObject::normalise()
{
    BcMatrix4 matrix;
    m_cameraTransform.toMatrix(matrix);
    readMatrix(matrix);
}
