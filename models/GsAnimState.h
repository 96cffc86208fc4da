#pragma once

#include <cstdint>

class GsAnim;

// One state of an animation graph: the anim it plays and what follows when it ends: another
// state of the same list (itself included), hold() (stay on the last pose) or loop() (start
// again).
class GsAnimState
{
public:
    GsAnimState(GsAnim* anim, GsAnimState* next, int32_t index)
        : m_anim(anim), m_next(next), m_index(index)
    {
    }

    // The markers: fixed addresses that are never those of a state in a list.
    static GsAnimState* hold();
    static GsAnimState* loop();

    GsAnim* anim() const { return m_anim; }
    GsAnimState* nextState() const { return m_next; }
    void setNextState(GsAnimState* next) { m_next = next; }
    // The state's position in its list.
    int32_t index() const { return m_index; }

private:
    GsAnim* m_anim;
    GsAnimState* m_next;
    int32_t m_index;
};
