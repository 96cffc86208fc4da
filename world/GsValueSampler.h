#pragma once

#include "base/BcVector3.h"

// Keeps the last two readings of a watched value, each with the game time it was taken.
class GsValueSampler
{
public:
    // What is watched: its value is the y of the vector it returns.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual BcVector3 currentValue() const = 0;
    };

    // Joins the manager; both readings take the current value, B one second older than A.
    explicit GsValueSampler(const Source& source);
    ~GsValueSampler();
    GsValueSampler(const GsValueSampler&) = delete;
    GsValueSampler& operator=(const GsValueSampler&) = delete;

    // Replaces the older reading with the current value.
    void sample();

    const Source& source;
    float readingA;
    float readingB;
    float timeA;
    float timeB;
};
