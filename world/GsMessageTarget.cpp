/*
 * Gives a named object a message queue that it works through once a frame, plus an optional timer
 * that scripts can drive. Posting appends to the queue and puts an unlisted target back on the
 * registry's update list. Each update steps the timer, requeues repeats, then takes the busy path
 * when messages are waiting or the idle path when none are. Commands are stepped, other messages
 * go to the built-in words and then to the game interface, and a message stays at the head until
 * it is popped, normally by finishMessage.
 */
#include "world/GsMessageTarget.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcVariant.h"
#include "objects/GsCameraObject.h"
#include "scene/GsScreenWobbleManager.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsGameInterface.h"
#include "world/GsGameSettings.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsScriptTimer.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

GsMessageTarget::GsMessageTarget(const BcString& name) : GsNamedObject(name)
{
    GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
    registry->add(this);
    registry->enterName(nameId(), this);
}

GsMessageTarget::~GsMessageTarget()
{
    m_beingDestroyed = 1;
    GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
    registry->remove(this);
    m_timer.reset();
    if (m_queue)
    {
        m_queue->destroy();
        m_queue.reset();
    }
    registry->leaveName(nameId(), this);
}

void GsMessageTarget::writeDumpLine(uint32_t) {}

GsMessageQueue& GsMessageTarget::createQueue()
{
    if (!m_queue)
        m_queue = std::make_unique<GsMessageQueue>();
    return *m_queue;
}

// Once made, the timer lasts until the destructor, and while it exists idlePath does not take a
// woken target off the update list.
GsScriptTimer& GsMessageTarget::timer()
{
    if (!m_timer)
        m_timer = std::make_unique<GsScriptTimer>();
    return *m_timer;
}

void GsMessageTarget::postMessage(GsMessage* message)
{
    createQueue().append(message);
    GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
    if (!registry->contains(this))
    {
        registry->add(this);
        // Marks the listing as temporary: idlePath takes a woken target without a timer off the
        // list again once its messages are done.
        woken = 1;
    }
}

void GsMessageTarget::handleMessage()
{
    GsMessage* message = m_queue ? m_queue->head() : nullptr;
    if (!message)
        return;
    if (message->isCommand())
    {
        // A zero from step means the command is still waiting; it stays at the head and is stepped
        // again at the next processing.
        if (message->step())
            finishMessage();
        return;
    }
    if (handleCommandWord(*message))
    {
        finishMessage();
        return;
    }
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    if (GsGameInterface* game = registry->gameInterface())
    {
        // Declined: the message stays and is offered again at the next processing.
        if (game->handleScriptMessage(*message))
            finishMessage();
        return;
    }
    // Without a game interface nothing else could take the message, so it is popped to keep the
    // queue moving; only the first of each name is logged.
    if (registry->firstUnhandled(message->name()))
        logMessage("No handler for the message \"%s\"; it is dropped", message->name().c_str());
    finishMessage();
}

void GsMessageTarget::finishMessage()
{
    if (!m_queue)
        return;
    m_queue->popFront();
    // A single delivery ends here with m_finished still false, so a surrounding processMessages
    // stops after this one message.
    if (immediateDelivery)
        return;
    // Inside processMessages the loop goes on with the next message once the handler has
    // returned; a queue of any length then costs no stack.
    if (m_processing)
        m_finished = true;
    else
        processMessages();
}

GsMessage* GsMessageTarget::headMessageNamed(const char* name) const
{
    GsMessage* message = m_queue ? m_queue->head() : nullptr;
    return message && !message->isCommand() && message->name().string().compareNoCase(name) == 0
               ? message
               : nullptr;
}

void GsMessageTarget::processMessages()
{
    // A handler may call processMessages again on the same target; both marks are put back at the
    // end, so the inner run's result is not mistaken for the outer one's.
    const bool outerProcessing = m_processing;
    const bool outerFinished = m_finished;
    m_processing = true;
    for (;;)
    {
        if (!m_queue || m_queue->count() == 0)
            break;
        if (m_queue->head()->isCancelRepeat())
        {
            m_queue->cancelRepeat();
            m_queue->popFront();
            if (immediateDelivery)
                break;
            continue;
        }
        // Cleared before each handler, so that only a finishMessage made during this call lets the
        // loop go on. With a finished word, a waiting command and a third message queued, the
        // first is popped, the second ends the loop and the third is left untouched.
        m_finished = false;
        handleMessage();
        // A message that stays (a waiting command, a declined word) ends the processing.
        if (!m_finished)
            break;
    }
    m_processing = outerProcessing;
    m_finished = outerFinished;
}

void GsMessageTarget::stepTimer()
{
    if (!m_timer)
        return;
    const BcFrameClock* clock = BcFrameClock::instance();
    m_timer->step(static_cast<float>(clock->gameTime()), clock->deltaSeconds());
}

void GsMessageTarget::update()
{
    if (m_timer)
        stepTimer();
    // Done before the queue is counted, so that whatever the repeats add already decides between
    // the busy and the idle path below.
    if (m_queue)
        m_queue->requeueRepeats();
    // A finished target drops its remaining messages unless "autoterminate" switched that off; the
    // count is taken again below, so the same update can already go idle. The base isFinished
    // returns 0, so this needs an override.
    if (m_queue && m_queue->count() > 0 && isFinished() && autoTerminate)
        m_queue->clear();
    if (m_queue && m_queue->count() > 0)
        busyPath();
    else
        idlePath();
    // The base hook sets its own bit when it runs, so this test spares the call from then on; an
    // override that leaves the bit clear runs at every update.
    if (!(suppressedHooks & kPostUpdate))
        postUpdate();
}

void GsMessageTarget::busyPath()
{
    // The busy mark still holds the outcome of the previous update here, so the start hook runs on
    // the change from idle to busy, not on each frame with messages.
    if (!busy && !(suppressedHooks & kOnMessagesStart))
        onMessagesStart();
    GsMessage* head = m_queue->head();
    bool bracket = true;
    // Stepped through handleMessage alone, this command would merely hold the queue; recognised
    // here, its waiting frames go to standardProcessing. With a duration of 2, the first step
    // records the start time and returns 0, and later steps return 0 until more than 2 seconds
    // have passed.
    if (head && head->name() == GsMessageRegistry::instance()->doStandardProcessingId())
    {
        if (head->step())
        {
            m_queue->popFront();
            if (!immediateDelivery)
                processMessages();
        }
        else
        {
            if (!(suppressedHooks & kStandardProcessing))
                standardProcessing();
            bracket = false;
        }
    }
    if (bracket)
    {
        if (!(suppressedHooks & kBeforeMessages))
            beforeMessages();
        processMessages();
        if (!(suppressedHooks & kAfterMessages))
            afterMessages();
    }
    busy = 1;
}

// The first idle update after a busy one runs onMessagesDone and still goes on to
// standardProcessing; later ones run standardProcessing alone.
void GsMessageTarget::idlePath()
{
    if (busy)
    {
        if (!(suppressedHooks & kOnMessagesDone))
            onMessagesDone();
        // A target listed by a post leaves the list again, which the registry's walk allows. One
        // with a timer stays, because update is what steps the timer each frame.
        if (woken && !m_timer)
        {
            woken = 0;
            GsMessageTargetRegistry::instance()->remove(this);
        }
    }
    if (!(suppressedHooks & kStandardProcessing))
        standardProcessing();
    busy = 0;
}

BcVariant GsMessageTarget::getProperty(const BcPooledString& property, const BcString& text)
{
    const GsPropertyNames& names = GsObjectRegistry::instance()->properties();
    BcVariant answer;
    if (property == names.timer)
    {
        // The multiplier applies only on reading: a value of 4 with a multiplier of 0.5 answers 2
        // while the stored value stays 4. Without a timer the answer is 0 and none is created.
        answer.setFloat(m_timer ? m_timer->value * m_timer->multiplier : 0.0f);
        return answer;
    }
    if (property == names.hasMessage)
    {
        answer.setBool(m_queue && m_queue->count() > 0);
        return answer;
    }
    return GsNamedObject::getProperty(property, text);
}

namespace
{

enum class Word
{
    kInitGlobal,
    kSetGlobal,
    kInitLocal,
    kSetLocal,
    kWobbleScreen,
    kAutoTerminate,
    kMessageBox,
    kDamage,
    kActivateCamera,
    kTimer,
    kTimerReset,
    kTimerSet,
    kTimerRange,
    kTimerRamp,
    kTimerMult,
    kRemoveCurrent,
    kNone
};

// In the order they are tried.
const struct
{
    const char* text;
    Word word;
} kWords[] = {
    {"initglobalvariable", Word::kInitGlobal}, {"setglobalvariable", Word::kSetGlobal},
    {"initvariable", Word::kInitLocal},        {"setvariable", Word::kSetLocal},
    {"wobblescreen", Word::kWobbleScreen},     {"autoterminate", Word::kAutoTerminate},
    {"messagebox", Word::kMessageBox},         {"damage", Word::kDamage},
    {"activatecamera", Word::kActivateCamera}, {"timer", Word::kTimer},
    {"timerreset", Word::kTimerReset},         {"timerset", Word::kTimerSet},
    {"timerrange", Word::kTimerRange},         {"timerramp", Word::kTimerRamp},
    {"timermult", Word::kTimerMult},           {"removecurrent", Word::kRemoveCurrent},
};

Word wordOf(const BcPooledString& name)
{
    for (const auto& entry : kWords)
        if (name.string().compareNoCase(entry.text) == 0)
            return entry.word;
    return Word::kNone;
}

} // namespace

bool GsMessageTarget::handleCommandWord(GsMessage& message)
{
    const Word word = wordOf(message.name());
    if (word == Word::kNone)
        return false;
    // A missing argument reads as the empty value.
    auto argument = [&message](int32_t index) { return message.argumentText(index); };
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    GsMessageRegistry* messages = GsMessageRegistry::instance();
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());

    switch (word)
    {
    case Word::kInitGlobal:
    case Word::kSetGlobal:
    {
        const BcPooledString nameId = objects->objectName(argument(0).text());
        // The init form only fills a gap while the set form overwrites: after "initglobalvariable
        // lives 3", the same word with 5 leaves 3, but "setglobalvariable lives 5" makes it 5.
        if (word == Word::kSetGlobal || !messages->hasGlobal(nameId))
            messages->setGlobal(nameId, argument(1));
        break;
    }
    case Word::kInitLocal:
    case Word::kSetLocal:
    {
        GsDispatchScriptInstance* instance = message.scriptInstance();
        if (!instance)
        {
            // A direct send has no script whose variables it could set.
            logMessage("%s: \"%s\" sent by no script; ignored", nameId().c_str(),
                       message.name().c_str());
            break;
        }
        const BcPooledString nameId = objects->objectName(argument(0).text());
        if (word == Word::kSetLocal || !instance->hasLocal(nameId))
            instance->setLocal(nameId, argument(1));
        break;
    }
    case Word::kWobbleScreen:
    {
        const BcString objectText = argument(0).text();
        auto* source = dynamic_cast<GsWorldObject*>(
            objects->findObject(objects->objectName(objectText)));
        if (!source || !source->transform())
        {
            logMessage("%s: \"wobblescreen\" names no world object \"%s\"; no wobble",
                       nameId().c_str(), objectText.c_str());
            break;
        }
        // The two optional distances come far first and near second in the message, the reverse of
        // the order addWobble takes; left out, they are 1000 and 0.
        const float farDistance = message.argumentCount() > 3 ? argument(3).number() : 1000.0f;
        const float nearDistance = message.argumentCount() > 4 ? argument(4).number() : 0.0f;
        GsScreenWobbleManager::instance()->addWobble(source->transform()->position,
                                                     argument(1).text(), argument(2).number(),
                                                     nearDistance, farDistance);
        break;
    }
    case Word::kAutoTerminate:
        autoTerminate = argument(0).flag() ? 1 : 0;
        break;
    case Word::kMessageBox:
        if (GsGameSettings::instance()->scriptMessageBox != 0)
        {
            BcString text;
            for (int32_t i = 0; i < message.argumentCount(); ++i)
            {
                text.append(argument(i).text());
                text.appendChar(' ');
            }
            showMessageBox(text.c_str(), "Dispatch Message");
        }
        break;
    // Taken without any effect here; returning true still finishes them, so they are not offered
    // to the game interface.
    case Word::kDamage:
    case Word::kRemoveCurrent:
        break;
    case Word::kActivateCamera:
    {
        const BcString cameraText = argument(0).text();
        if (!GsCameraObject::setCurrentByName(objects->objectName(cameraText)))
            reportMissingAsset(BcMissingAssetReport::kCameraPoint, cameraText.c_str(),
                               nameId().c_str());
        break;
    }
    case Word::kTimer:
    {
        // On and off are rates of 1 and 0; both ends of the ramp get the same rate, so no rates of
        // an earlier "timerramp" remain.
        const float rate = argument(0).flag() ? 1.0f : 0.0f;
        timer().rampStartRate = rate;
        timer().rampEndRate = rate;
        break;
    }
    case Word::kTimerReset:
        timer().value = 0.0f;
        break;
    case Word::kTimerSet:
        timer().value = argument(0).number();
        break;
    case Word::kTimerRange:
    {
        GsScriptTimer& t = timer();
        t.minimum = argument(0).number();
        t.maximum = argument(1).number();
        // The current value is pulled into the new range at once: 12 under a range of 0 to 10
        // becomes 10.
        if (t.value < t.minimum)
            t.value = t.minimum;
        else if (t.value > t.maximum)
            t.value = t.maximum;
        break;
    }
    case Word::kTimerRamp:
    {
        GsScriptTimer& t = timer();
        t.rampStartTime = now;
        t.rampStartRate = argument(0).number();
        t.rampEndRate = argument(1).number();
        t.rampDuration = argument(2).number();
        break;
    }
    case Word::kTimerMult:
        timer().multiplier = argument(0).number();
        break;
    case Word::kNone:
        return false;
    }
    return true;
}
