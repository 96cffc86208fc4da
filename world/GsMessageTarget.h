#pragma once

#include "world/GsNamedObject.h"

#include <cstdint>
#include <memory>

class GsMessage;
class GsMessageQueue;
class GsScriptTimer;

// A named object that receives messages and works them once a frame between hooks.
// Hooks that a class does not override run once and then switch themselves off.
class GsMessageTarget : public GsNamedObject
{
    BC_DECLARE_CLASS(GsMessageTarget, GsNamedObject)

public:
    enum HookBits : uint32_t
    {
        kPostUpdate = 0x01,
        kStandardProcessing = 0x02,
        kBeforeMessages = 0x04,
        kAfterMessages = 0x08,
        kOnMessagesStart = 0x10,
        kOnMessagesDone = 0x20
    };

    explicit GsMessageTarget(const BcString& name);
    ~GsMessageTarget() override;

    // Debug line of the target; nothing calls it.
    virtual void writeDumpLine(uint32_t flags);
    // Works on the head message: a command is stepped; a name no handler knows is offered
    // to the game-side interface. Object types try their own words first.
    virtual void handleMessage();
    // Runs the command word every target knows; false when the name is none of them.
    bool handleCommandWord(GsMessage& message);
    // "timer" (value times multiplier) and "hasmessage".
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    virtual int isFinished() { return 0; }
    virtual void postUpdate() { suppressedHooks |= kPostUpdate; }
    virtual void standardProcessing() { suppressedHooks |= kStandardProcessing; }
    virtual void beforeMessages() { suppressedHooks |= kBeforeMessages; }
    virtual void afterMessages() { suppressedHooks |= kAfterMessages; }
    virtual void onMessagesStart() { suppressedHooks |= kOnMessagesStart; }
    virtual void onMessagesDone() { suppressedHooks |= kOnMessagesDone; }
    virtual uint32_t hookFlags() const { return suppressedHooks; }

    // The per-frame step, run by the registry's walk.
    void update();
    // Handles messages from the head until one stays or the queue is empty, in a loop: one
    // frame may work through any number of messages.
    void processMessages();
    // Pops the head message and, unless delivering a single message, goes on with the next
    // (inside processMessages, once the handler has returned).
    void finishMessage();
    // The head message when it is the message `name` (any case) rather than a command; null
    // otherwise. An object answers its own messages through it before the base's handling.
    class GsMessage* headMessageNamed(const char* name) const;
    void stepTimer();
    // Appends the message to the queue; a target off the update list is put back on it
    // and marked woken.
    void postMessage(class GsMessage* message);

    GsMessageQueue* queue() const { return m_queue.get(); }
    GsMessageQueue& createQueue();
    GsScriptTimer* existingTimer() const { return m_timer.get(); }
    // The timer, created when missing.
    GsScriptTimer& timer();
    bool isBeingDestroyed() const { return m_beingDestroyed != 0; }

    int32_t busy = 0;
    int32_t autoTerminate = 1;
    int32_t woken = 0;
    int32_t immediateDelivery = 0;
    uint32_t suppressedHooks = 0;

private:
    void busyPath();
    void idlePath();

    std::unique_ptr<GsMessageQueue> m_queue;
    std::unique_ptr<GsScriptTimer> m_timer;
    int32_t m_beingDestroyed = 0;
    // Set while processMessages runs, and by finishMessage for the loop to go on.
    bool m_processing = false;
    bool m_finished = false;
    // Kept by GsMessageTargetRegistry::add and remove.
    int32_t m_onUpdateList = 0;
    friend class GsMessageTargetRegistry;
};
