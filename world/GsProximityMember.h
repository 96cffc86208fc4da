#pragma once

#include "base/BcSphere.h"
#include "world/GsSweepAndPruneMember.h"

#include <cstdint>

// A member of the proximity set. Lit things (flag word 1) pair only with lights (flag word 0)
// and lights only with lit things, so every pair joins a light with what it may light.
class GsProximityMember : public GsSweepAndPruneMember
{
public:
    enum : int32_t
    {
        kLight = 0,
        kLit = 1
    };

    explicit GsProximityMember(void* owner = nullptr, int32_t flags = kLit, uint32_t typeBits = 0)
        : flags(flags), typeBits(typeBits), m_owner(owner)
    {
    }

    bool acceptsPair(const GsSweepAndPruneMember& other) const override;
    // The sphere that nearness is measured between: by default the one round the box.
    virtual BcSphere boundingSphere() const;
    void* owner() const { return m_owner; }
    void setOwner(void* owner) { m_owner = owner; }

    int32_t flags;
    // The owner's type bits (a light's type), tested against the mask of findNearest.
    uint32_t typeBits;

private:
    void* m_owner;
};
