#pragma once

class BcInputEvent;

// The receiver of input events: the developer console and the action map. The input manager
// calls beginInput before a frame's events, handleEvent once per event in posting order and
// endInput after them; onDeactivate on the listener it replaces and onActivate on the new one.
class BcInputListener
{
public:
    BcInputListener() = default;
    BcInputListener(const BcInputListener&) = delete;
    BcInputListener& operator=(const BcInputListener&) = delete;
    virtual ~BcInputListener() = default;

    virtual void beginInput() {}
    virtual void endInput() {}
    virtual void handleEvent(const BcInputEvent& event) = 0;
    virtual void onDeactivate() {}
    virtual void onActivate() {}
};
