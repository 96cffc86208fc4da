#pragma once

#include <cstdint>

// The live particles of one venue and the most it may hold: every emitter instance of the
// venue's particle groups counts its particles here and spawns only while there is room, so
// that no script and no number of emitters can give a frame more particles to move and draw
// than a venue may have. It also holds the spawns of one frame to the same number: particles
// that die as they are born (a lifetime below 0, a long frame cut into many emission steps)
// would otherwise be spawned over and over within one frame. Shared by the groups of one
// venue (GsParticleGroupManager hands each the venue's); main thread only.
class GsParticleCensus
{
public:
    // The most live particles of a venue, and of spawns in one frame: two emitters at their
    // cap. Large blended puffs cost the drawing most, so it is kept low; the generated venues'
    // emitters together may hold less than half of it (ContentVenues' particle check).
    static constexpr uint32_t kVenueLimit = 512;

    explicit GsParticleCensus(uint32_t limit = kVenueLimit) : m_limit(limit) {}

    // Whether `count` particles more may be born in frame `frame` (the frame clock's stamp):
    // false when the venue would hold more than its limit or spawn more than it in that
    // frame. Each false is counted, the first logged, naming `emitter`.
    bool hasRoom(uint32_t count, uint64_t frame, const char* emitter);
    // Counts a spawn left out for want of room; the first is logged, naming `emitter`.
    void refuse(const char* emitter);
    // How many particles more may be born in frame `frame` (0 when none).
    uint32_t room(uint64_t frame) const;
    // A particle born in frame `frame` lives; one has gone.
    void add(uint64_t frame);
    void remove();

    uint32_t live() const { return m_live; }
    // Particles born in frame `frame` (0 for a frame other than the latest).
    uint32_t spawned(uint64_t frame) const { return frame == m_frame ? m_spawned : 0; }
    uint32_t limit() const { return m_limit; }
    // Spawns refused for want of room.
    uint64_t refusals() const { return m_refusals; }

private:
    uint32_t m_limit;
    uint32_t m_live = 0;
    uint32_t m_spawned = 0; // in frame m_frame
    uint64_t m_frame = 0;
    uint64_t m_refusals = 0;
};
