/*
 * Carries out scripted movement: words taken from the head of an object's message queue choose a
 * path, set script values for the path parameter and the rotation axes, or wait. The resulting
 * position and rotation are not stored but worked out from that state on request, with the
 * transform standing in where no path or axis value is set. A word that has done its work ends in
 * finishMessage(), while a wait that is not over returns early and leaves its message at the head
 * to be tried again. "moveto" and "rotateto" just record how a motion starts; the matching wait
 * words move it on.
 */
#include "world/GsWorldObject.h"

#include "base/BcLog.h"
#include "base/BcVariant.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "objects/Path.h"
#include "world/GsObjectRegistry.h"
#include "world/GsTransform.h"

GsWorldObject::GsWorldObject(const BcString& name, GsTransform* transform)
    : GsMessageTarget(name), pathParameter(BcString("1")), m_transform(transform)
{
}

GsWorldObject::~GsWorldObject()
{
    // Gives back the reference that setPath took on the current path.
    setPath(nullptr);
}

void GsWorldObject::setPath(Path* path)
{
    // Setting the same path again changes nothing, so the object keeps one reference however often
    // it is set.
    if (path == m_path)
        return;
    if (path)
        path->addRef();
    // The new path is in place, with its reference taken, before the old one is released, so code
    // run by that release already sees the new state.
    Path* old = m_path;
    m_path = path;
    if (old)
        old->release();
}

BcVector3 GsWorldObject::position() const
{
    if (m_path)
    {
        // The script value is evaluated on each call, so a changing parameter moves the object
        // without any further message. A value of 1.3 is taken as 1, and -0.2 as 0.
        float t = pathParameter.value();
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return m_path->pointAt(t);
    }
    return m_transform->position;
}

// A scripted axis replaces the transform's angle and is not added to it. With rotationY giving 90
// and no other value set, y is about 1.5708 and x and z come from the transform. The transform is
// read first, so it must not be null even when all three axes are scripted.
BcVector3 GsWorldObject::rotationRadians() const
{
    constexpr float kDegreesToRadians = 0.017453292f;
    const BcVector3& own = m_transform->rotation;
    return {rotationX ? rotationX->value() * kDegreesToRadians : own.x,
            rotationY ? rotationY->value() * kDegreesToRadians : own.y,
            rotationZ ? rotationZ->value() * kDegreesToRadians : own.z};
}

// Reads the stored transform, not position() or rotationRadians(), so a path or a scripted axis
// does not show in these answers unless something writes it to the transform.
BcVariant GsWorldObject::getProperty(const BcPooledString& property, const BcString& text)
{
    const GsPropertyNames& names = GsObjectRegistry::instance()->properties();
    constexpr float kDegreesPerRadian = 57.29578f;
    BcVariant answer;
    if (property == names.active)
    {
        // The test is strict: with an activation distance of 10, an activator offset by (6, 0, 8)
        // is exactly 10 away and the answer is still 0. It is also 0 when there is no activator or
        // when either transform is missing.
        float active = 0.0f;
        if (activator && activator->transform() && m_transform)
        {
            const BcVector3 offset = activator->transform()->position - m_transform->position;
            if (offset.length() < activationDistance)
                active = 1.0f;
        }
        answer.setFloat(active);
        return answer;
    }
    // Pairs each property name with a function that reads its value. The lambdas capture nothing,
    // which is what lets them become plain function pointers.
    const std::pair<const BcPooledString*, float (*)(const GsTransform&)> axes[] = {
        {&names.x, [](const GsTransform& t) { return t.position.x; }},
        {&names.y, [](const GsTransform& t) { return t.position.y; }},
        {&names.z, [](const GsTransform& t) { return t.position.z; }},
        {&names.xr, [](const GsTransform& t) { return t.rotation.x * kDegreesPerRadian; }},
        {&names.yr, [](const GsTransform& t) { return t.rotation.y * kDegreesPerRadian; }},
        {&names.zr, [](const GsTransform& t) { return t.rotation.z * kDegreesPerRadian; }},
    };
    for (const auto& [name, read] : axes)
        if (property == *name)
        {
            // A known axis name is answered with 0 when there is no transform; it is not passed on
            // to the base class.
            answer.setFloat(m_transform ? read(*m_transform) : 0.0f);
            return answer;
        }
    return GsMessageTarget::getProperty(property, text);
}

namespace
{

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

enum class Move
{
    kActivatedBy,
    kClamp,
    kMove,
    kSimpleMove,
    kSnapTo,
    kSnapToRepeat,
    kMoveControl,
    kStopMove,
    kRotate,
    kStopRotate,
    kMoveTo,
    kRotateTo,
    kWaitOnMove,
    kWaitOnMoveTo,
    kWaitOnRotateTo,
    // Stands for any text that is not a movement word, and for command messages whatever their
    // text.
    kNone
};

// In the order they are tried.
const struct
{
    const char* text;
    Move word;
} kMoveWords[] = {
    {"activatedby", Move::kActivatedBy},   {"clamp", Move::kClamp},
    {"move", Move::kMove},                 {"simplemove", Move::kSimpleMove},
    {"snapto", Move::kSnapTo},             {"snaptorepeat", Move::kSnapToRepeat},
    {"movecontrol", Move::kMoveControl},   {"stopmove", Move::kStopMove},
    {"rotate", Move::kRotate},             {"stoprotate", Move::kStopRotate},
    {"moveto", Move::kMoveTo},             {"rotateto", Move::kRotateTo},
    {"waitonmove", Move::kWaitOnMove},     {"waitonmoveto", Move::kWaitOnMoveTo},
    {"waitonrotateto", Move::kWaitOnRotateTo},
};

Move moveOf(const BcPooledString& name)
{
    // The whole word is compared, ignoring case, so "move" does not catch "moveto" and the order
    // of the table does not affect the result.
    for (const auto& entry : kMoveWords)
        if (name.string().compareNoCase(entry.text) == 0)
            return entry.word;
    return Move::kNone;
}

// The texts of the arguments from `first` on, joined by blanks. No blank is left at the
// end: a script value of "0.5 " would be read as an object name, not as the number.
BcString joinArguments(const GsMessage& message, int32_t first)
{
    // Arguments "a", "b" and "c" give "a b c ", which the trim turns into "a b c". When `first` is
    // past the last argument the text is empty.
    BcString text;
    for (int32_t i = first; i < message.argumentCount(); ++i)
    {
        text.append(message.argumentText(i).text());
        text.appendChar(' ');
    }
    text.trimEnd();
    return text;
}

// Returns a reference into the vector, so callers can write through it. Any index other than 0 or
// 1 means z.
float& axisOf(BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

} // namespace

GsWorldObject* GsWorldObject::findWorldObject(const BcString& name, const char* word)
{
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    // The registry finds objects of any kind, so the kind is checked before the cast; an object of
    // the wrong kind is reported like a missing one.
    GsNamedObject* found = registry->findObject(registry->objectName(name));
    if (found && found->isKindOf(GsWorldObject::staticClassId()))
        return static_cast<GsWorldObject*>(found);
    logMessage("%s: \"%s\" names no world object \"%s\"; ignored", nameId().c_str(), word,
               name.c_str());
    return nullptr;
}

// The path ends up with the creator's reference and the one setPath takes for this object. Moving
// to another path later drops just the second.
Path* GsWorldObject::startTemporaryPath(const char* name)
{
    Path* path = new Path(name);
    // The creator's reference: the object registry drops it when the level unloads.
    path->addRef();
    setPath(path);
    return path;
}

// Hands out the owning pointer itself, not the value, so that a caller can create, overwrite or
// reset the axis.
std::unique_ptr<GsScriptValue>* GsWorldObject::rotationOf(const BcString& axis)
{
    if (axis.compareNoCase("x") == 0)
        return &rotationX;
    if (axis.compareNoCase("y") == 0)
        return &rotationY;
    if (axis.compareNoCase("z") == 0)
        return &rotationZ;
    return nullptr;
}

// The order of the tests keeps the division sound: it is reached only with 0 < elapsed <=
// motionDuration, so a duration of 0 cannot divide. A motion started at 12 with a duration of 4
// gives 0.25 when the timer reads 13.
float GsWorldObject::motionProgress()
{
    const float timerValue =
        getProperty(GsObjectRegistry::instance()->properties().timer, BcString()).number();
    const float elapsed = timerValue - motionStartTime;
    if (elapsed > motionDuration)
        return 1.0f;
    if (elapsed <= 0.0f)
        return 0.0f;
    return elapsed / motionDuration;
}

float GsWorldObject::turnAngle(float start, float target, float p)
{
    // When the two angles are more than 180 degrees apart, the larger is moved down a full turn.
    // From 350 to 10, the start becomes -10, so p = 0.5 gives 0 and not 180; from 10 to 350, the
    // target becomes -10. The result can therefore be negative. A start of exactly 180 fits
    // neither case and is blended directly.
    const float startDegrees = start * kDegreesPerRadian;
    const float targetDegrees = target * kDegreesPerRadian;
    if (startDegrees > 180.0f && startDegrees - 180.0f > targetDegrees)
        start = -(360.0f - startDegrees) * kRadiansPerDegree;
    else if (startDegrees < 180.0f && startDegrees + 180.0f < targetDegrees)
        target = -(360.0f - targetDegrees) * kRadiansPerDegree;
    return (start + (target - start) * p) * kDegreesPerRadian;
}

void GsWorldObject::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    // A command message is left to the base class even if its text equals a movement word.
    const Move word = message->isCommand() ? Move::kNone : moveOf(message->name());
    if (word == Move::kNone)
    {
        GsMessageTarget::handleMessage();
        return;
    }
    auto argument = [message](int32_t index) { return message->argumentText(index); };
    const char* wordText = message->name().c_str();

    switch (word)
    {
    case Move::kActivatedBy:
    {
        const BcString name = argument(0).text();
        // The word "nothing" clears the activator, which makes "active" 0. A name that finds no
        // object leaves the previous activator and distance as they were.
        if (name.compareNoCase("nothing") == 0)
            activator = nullptr;
        else if (GsWorldObject* found = findWorldObject(name, wordText))
        {
            activator = found;
            activationDistance = argument(1).number();
        }
        break;
    }
    case Move::kClamp:
    {
        if (!m_transform)
            break;
        const BcString axis = argument(0).text();
        // Any axis word other than "x" or "y" clamps z.
        const int index = axis.compareNoCase("x") == 0 ? 0 : (axis.compareNoCase("y") == 0 ? 1 : 2);
        float& value = axisOf(m_transform->position, index);
        const float minimum = argument(1).number();
        const float maximum = argument(2).number();
        // The maximum is applied last and so wins when the limits are crossed: a value of 4 with
        // minimum 5 and maximum 3 becomes 5 and then 3.
        if (value < minimum)
            value = minimum;
        if (value > maximum)
            value = maximum;
        break;
    }
    case Move::kMove:
    {
        const BcString name = argument(0).text();
        GsObjectRegistry* registry = GsObjectRegistry::instance();
        GsNamedObject* found = registry->findObject(registry->objectName(name));
        if (!found || !found->isKindOf(Path::staticClassId()))
        {
            logMessage("%s: \"move\" names no path \"%s\"; ignored", nameId().c_str(),
                       name.c_str());
            break;
        }
        // pathParameter is left as it is, so the place on the new path follows from the value set
        // last, or from the "1" given by the constructor.
        setPath(static_cast<Path*>(found));
        onMoveStart();
        break;
    }
    case Move::kSimpleMove:
    case Move::kSnapTo:
    case Move::kSnapToRepeat:
    {
        GsWorldObject* target = findWorldObject(argument(0).text(), wordText);
        if (!target)
            break;
        // Offsets missing from the message stay 0; "snapto" with a target and one number shifts x
        // alone.
        BcVector3 offset{0.0f, 0.0f, 0.0f};
        const int32_t count = message->argumentCount();
        if (count > 1)
            offset.x = argument(1).number();
        if (count > 2)
            offset.y = argument(2).number();
        if (count >= 4)
            offset.z = argument(3).number();
        // "simplemove" builds a path of two points, from this object to the target, while the snap
        // words build one of a single point at the target. None of the three changes
        // pathParameter.
        if (word == Move::kSimpleMove)
        {
            Path* path = startTemporaryPath("SimpleMove");
            path->addObjectPoint(this, BcVector3(0.0f, 0.0f, 0.0f));
            path->addObjectPoint(target, offset);
        }
        else if (word == Move::kSnapTo)
            startTemporaryPath("SnapTo")->addObjectPoint(target, offset);
        else
            startTemporaryPath("SnapToRepeat")->addPoint(target, offset);
        onMoveStart();
        break;
    }
    case Move::kMoveControl:
        // Arguments are joined again because a script value may have been split at its blanks.
        // onMoveStart is not called: this alters the progress along a path, not the path.
        pathParameter = GsScriptValue(joinArguments(*message, 0));
        break;
    case Move::kStopMove:
        // Without a path, position() goes back to the transform's position.
        setPath(nullptr);
        break;
    case Move::kRotate:
        if (std::unique_ptr<GsScriptValue>* axis = rotationOf(argument(0).text()))
        {
            // Argument 0 is the axis, so the value's text starts at argument 1. An axis that
            // already has a value is overwritten in place; otherwise one is created.
            const GsScriptValue value(joinArguments(*message, 1));
            if (*axis)
                **axis = value;
            else
                *axis = std::make_unique<GsScriptValue>(value);
        }
        onMoveStart();
        break;
    case Move::kStopRotate:
        // Once the value is gone, rotationRadians() takes this axis from the transform again.
        if (std::unique_ptr<GsScriptValue>* axis = rotationOf(argument(0).text()))
            axis->reset();
        break;
    case Move::kMoveTo:
    {
        GsWorldObject* target = findWorldObject(argument(0).text(), wordText);
        if (!target)
            break;
        // Argument 1 is the duration in the units of the "timer" property, so the offsets start at
        // argument 2 here, one later than for "simplemove".
        motionDuration = argument(1).number();
        BcVector3 offset{0.0f, 0.0f, 0.0f};
        const int32_t count = message->argumentCount();
        if (count > 2)
            offset.x = argument(2).number();
        if (count > 3)
            offset.y = argument(3).number();
        if (count > 4)
            offset.z = argument(4).number();
        Path* path = startTemporaryPath("MoveTo");
        path->addObjectPoint(this, BcVector3(0.0f, 0.0f, 0.0f));
        path->addObjectPoint(target, offset);
        motionStartTime =
            getProperty(GsObjectRegistry::instance()->properties().timer, BcString()).number();
        // A constant 0 holds the object at the start of the path. The parameter does not follow
        // the timer by itself: "waitonmoveto" rewrites it every time it is handled.
        pathParameter = GsScriptValue(0.0f);
        onMoveStart();
        break;
    }
    case Move::kRotateTo:
    {
        GsWorldObject* target = findWorldObject(argument(0).text(), wordText);
        if (!target)
            break;
        rotateTarget = target;
        // The duration and start time are shared with "moveto", so starting one motion while the
        // other is still running resets the clock for both.
        motionDuration = argument(1).number();
        const BcVector3 current =
            m_transform ? m_transform->rotation : BcVector3(0.0f, 0.0f, 0.0f);
        // The turn starts from the transform's rotation in radians, not from a scripted angle the
        // axis may already have.
        rotateStart = current;
        for (int32_t i = 2; i < message->argumentCount(); ++i)
        {
            const BcString axisWord = argument(i).text();
            std::unique_ptr<GsScriptValue>* axis = rotationOf(axisWord);
            if (!axis)
                continue;
            // Works on a copy because axisOf needs a vector it may write to.
            BcVector3 angles = current;
            const int index = axis == &rotationX ? 0 : (axis == &rotationY ? 1 : 2);
            // Seeds the axis with the starting angle, turned to degrees as rotation values are. It
            // also gives the axis a value at all, without which "waitonrotateto" would pass it
            // over.
            const GsScriptValue value(axisOf(angles, index) * kDegreesPerRadian);
            if (*axis)
                **axis = value;
            else
                *axis = std::make_unique<GsScriptValue>(value);
        }
        motionStartTime =
            getProperty(GsObjectRegistry::instance()->properties().timer, BcString()).number();
        onMoveStart();
        break;
    }
    case Move::kWaitOnMove:
        // Returning without finishMessage keeps the message at the head, so the words behind it
        // wait too.
        if (pathParameter.value() < 1.0f)
            return;
        break;
    case Move::kWaitOnMoveTo:
    {
        const float p = motionProgress();
        // Stored before the test, so that when the wait ends the parameter is exactly 1 and the
        // object stays at the end of the path.
        pathParameter = GsScriptValue(p);
        if (p < 1.0f)
            return;
        break;
    }
    case Move::kWaitOnRotateTo:
    {
        // Without a target there is nothing to turn to: the wait is over at once.
        if (!rotateTarget || !rotateTarget->transform())
        {
            rotateTarget = nullptr;
            break;
        }
        const float p = motionProgress();
        if (p >= 1.0f)
        {
            rotateTarget = nullptr;
            break;
        }
        BcVector3 start = rotateStart;
        // The target's rotation is read anew each time, so a target that turns meanwhile is
        // followed.
        BcVector3 end = rotateTarget->transform()->rotation;
        std::unique_ptr<GsScriptValue>* axes[3] = {&rotationX, &rotationY, &rotationZ};
        for (int i = 0; i < 3; ++i)
            if (*axes[i])
                **axes[i] = GsScriptValue(turnAngle(axisOf(start, i), axisOf(end, i), p));
        return;
    }
    case Move::kNone:
        break;
    }
    // Words that were ignored, such as one with an unknown target, also come here, so a bad name
    // does not hold up the queue.
    finishMessage();
}
