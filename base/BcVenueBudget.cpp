#include "base/BcVenueBudget.h"

#include "base/BcDisplacementMap.h"
#include "base/BcLog.h"

#include <algorithm>

BcVenueBudget::Limits BcVenueBudget::defaultLimits()
{
    // Each total keeps a venue's frame within a millisecond or two of its own on one core
    // (bench_crafted_venues), and the generated venues within half of it.
    Limits limits{};
    // One cloth at the most one cloth may cost a step (Cloth::kMaxStepCost); the generated
    // venues' two banners and their bars take 1,488.
    limits[kClothWork] = 50000;
    // One record's bolts at their cap together (Lightning::kMaxSegments); a record is charged
    // the segments its bolts draw between where their ends are at the load. The generated
    // venues' lightning of two bolts takes 48.
    limits[kLightningSegments] = 4096;
    // Two pools at their cap (AtmosphereBlims::kMaxBlims): one fits beside a venue's own; the
    // generated venues' two pools hold 48.
    limits[kBlims] = 8192;
    // One map at its cap (BcDisplacementMap::maxCells); the generated venues' evaluator files
    // make none.
    limits[kMapCells] = static_cast<uint64_t>(BcDisplacementMap::maxCells);
    // The generated venues pose two (the trophy stand and the television camera).
    limits[kAnimatedModels] = 64;
    // The venue's live particles at most (GsParticleCensus::kVenueLimit), two emitters at
    // their cap; the generated venues' eight emitters may hold 228.
    limits[kParticles] = 512;
    // The generated venues have one flare each.
    limits[kLensflares] = 8;
    return limits;
}

BcVenueBudget::Limits BcVenueBudget::unbounded()
{
    Limits limits;
    limits.fill(UINT64_MAX);
    return limits;
}

BcVenueBudget::BcVenueBudget(const Limits& limits) : m_limits(limits) {}

const char* BcVenueBudget::unitName(Kind kind)
{
    switch (kind)
    {
    case kClothWork:
        return "cloth relaxations a step";
    case kLightningSegments:
        return "lightning segments a frame";
    case kBlims:
        return "atmosphere blims";
    case kMapCells:
        return "displacement map cells";
    case kAnimatedModels:
        return "animated models";
    case kParticles:
        return "live particles";
    case kLensflares:
        return "lens flares";
    default:
        return "?";
    }
}

bool BcVenueBudget::take(Kind kind, uint64_t amount, const char* what, const char* where)
{
    if (amount <= left(kind))
    {
        m_used[kind] += amount;
        return true;
    }
    refuse(kind, amount, what, where);
    return false;
}

uint64_t BcVenueBudget::takeSome(Kind kind, uint64_t wanted, uint64_t unit, const char* what,
                                 const char* where)
{
    if (unit == 0)
        unit = 1;
    if (wanted <= left(kind))
    {
        m_used[kind] += wanted;
        return wanted;
    }
    const uint64_t given = left(kind) - left(kind) % unit;
    if (given == 0)
    {
        refuse(kind, wanted, what, where);
        return 0;
    }
    m_used[kind] += given;
    logError("%s: %s asks for %llu %s, and %llu of the venue's %llu are left; cut to them\n", where,
             what, static_cast<unsigned long long>(wanted), unitName(kind),
             static_cast<unsigned long long>(given),
             static_cast<unsigned long long>(m_limits[kind]));
    return given;
}

void BcVenueBudget::refuse(Kind kind, uint64_t amount, const char* what, const char* where)
{
    const uint64_t refusal = ++m_refusals[kind];
    if (refusal <= kNamedRefusals)
        logError("%s: %s needs %llu %s, and %llu of the venue's %llu are left; left out\n", where,
                 what, static_cast<unsigned long long>(amount), unitName(kind),
                 static_cast<unsigned long long>(left(kind)),
                 static_cast<unsigned long long>(m_limits[kind]));
    if (refusal == kNamedRefusals)
        logError("%s: further records past the venue's %s are left out unnamed\n", where,
                 unitName(kind));
}

void BcVenueBudget::reportTotals(const char* where) const
{
    for (int kind = 0; kind < kKindCount; ++kind)
        if (m_refusals[kind] > kNamedRefusals)
            logError("%s: %llu records in all were left out past the venue's %llu %s\n", where,
                     static_cast<unsigned long long>(m_refusals[kind]),
                     static_cast<unsigned long long>(m_limits[kind]),
                     unitName(static_cast<Kind>(kind)));
}

void BcVenueBudget::giveBack(Kind kind, uint64_t amount)
{
    m_used[kind] -= std::min(amount, m_used[kind]);
}

void BcVenueBudget::reset()
{
    m_used.fill(0);
    m_refusals.fill(0);
}
