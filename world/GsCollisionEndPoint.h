#pragma once

#include <cstdint>
#include <cstring>

class GsCollisionVolume;

// One end of a collision volume's box on one axis, with its volume's masks beside it, so
// that sweeps test the pair rule's mask part without visiting the volume. End points sort
// by their coordinate (as an integer of the same order, see orderOf), their kind (a minimum
// before a maximum) and then their sequence number: an end point that is placed or moved
// takes the next number above or below every other, which puts it after or before the end
// points of equal coordinate and kind, as a sweep that passes them would.
struct GsCollisionEndPoint
{
    uint32_t order = 0;
    int32_t kind = 0; // 0 minimum, 1 maximum
    int64_t sequence = 0;
    uint32_t categoryBits = 0;
    uint32_t collisionMask = 0;
    GsCollisionVolume* volume = nullptr;

    bool operator<(const GsCollisionEndPoint& other) const
    {
        if (order != other.order)
            return order < other.order;
        if (kind != other.kind)
            return kind < other.kind;
        return sequence < other.sequence;
    }
    bool sameKey(const GsCollisionEndPoint& other) const
    {
        return order == other.order && kind == other.kind && sequence == other.sequence;
    }

    // The coordinate as an unsigned integer of the same order, so that end points sort by
    // plain integers: -0 sorts with +0, and a coordinate that is no number after every other.
    static uint32_t orderOf(float coordinate)
    {
        if (coordinate != coordinate)
            return 0xFFFFFFFFu;
        if (coordinate == 0.0f)
            coordinate = 0.0f;
        uint32_t bits = 0;
        std::memcpy(&bits, &coordinate, sizeof bits);
        return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    }
};
