#include "world/GsMessageTarget.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcVariant.h"
#include "world/GsObjectRegistry.h"
#include "world/GsGameInterface.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsScriptTimer.h"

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
        if (message->step())
            finishMessage();
        return;
    }
    // The command words of every target are tried here once they exist.
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    if (GsGameInterface* game = registry->gameInterface())
    {
        // Declined: the message stays and is offered again at the next processing.
        if (game->handleScriptMessage(*message))
            finishMessage();
        return;
    }
    if (registry->firstUnhandled(message->name()))
        logMessage("No handler for the message \"%s\"; it is dropped", message->name().c_str());
    finishMessage();
}

void GsMessageTarget::finishMessage()
{
    if (!m_queue)
        return;
    m_queue->popFront();
    if (!immediateDelivery)
        processMessages();
}

void GsMessageTarget::processMessages()
{
    if (!m_queue || m_queue->count() == 0)
        return;
    while (m_queue->head()->isCancelRepeat())
    {
        m_queue->cancelRepeat();
        m_queue->popFront();
        if (immediateDelivery || m_queue->count() == 0)
            return;
    }
    handleMessage();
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
    if (m_queue)
        m_queue->requeueRepeats();
    if (m_queue && m_queue->count() > 0 && isFinished() && autoTerminate)
        m_queue->clear();
    if (m_queue && m_queue->count() > 0)
        busyPath();
    else
        idlePath();
    if (!(suppressedHooks & kPostUpdate))
        postUpdate();
}

void GsMessageTarget::busyPath()
{
    if (!busy && !(suppressedHooks & kOnMessagesStart))
        onMessagesStart();
    GsMessage* head = m_queue->head();
    bool bracket = true;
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

void GsMessageTarget::idlePath()
{
    if (busy)
    {
        if (!(suppressedHooks & kOnMessagesDone))
            onMessagesDone();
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
