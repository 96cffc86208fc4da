/*
 * Reads an emitter block from a particle script and derives from it the limits that bound its
 * particles. parse walks the block line by line, parseLine sends each keyword to a field or a
 * helper, and computeLimits runs at the closing brace, once the choices and initial particles are
 * complete. The remaining methods answer questions about the finished definition and log each kind
 * of excess once. Helpers report bad input through particleScriptFail, and parse stops at the
 * first failure.
 */
#include "models/GsParticleEmitterDef.h"

#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleGroup.h"
#include "models/GsParticleScriptReader.h"

#include <algorithm>
#include <cmath>

// Defined here, where the types held by the smart pointers are complete.
GsParticleEmitterDef::~GsParticleEmitterDef() = default;

BcBox GsParticleEmitterDef::axisBounds() const
{
    BcBox box;
    box.setEmpty();
    if (m_hasAxisBox)
    {
        // The script gives full edge lengths and the box is centred on the origin: 4, 2, 6 becomes
        // (-2, -1, -3) to (2, 1, 3). Without an axisbox line the result stays empty.
        const BcVector3 half(m_axisBox[0] * 0.5f, m_axisBox[1] * 0.5f, m_axisBox[2] * 0.5f);
        box = BcBox(half.negated(), half);
    }
    return box;
}

GsParticleCensus* GsParticleEmitterDef::census() const
{
    // The group is set by parse, so a definition that hasn't been parsed has no census.
    return m_group ? m_group->census() : nullptr;
}

void GsParticleEmitterDef::noteLiveLimitReached(uint32_t limit) const
{
    // The flag belongs to the definition, so all emitters sharing it produce one message between
    // them, not one each per frame.
    if (!m_limitLogged)
        logError("Particle emitter \"%s\": %u live particles are the most it holds; further "
                 "ones are left out\n",
                 m_name.c_str(), limit);
    m_limitLogged = true;
}

int32_t GsParticleEmitterDef::emissionSteps(float dt) const
{
    // Written as a negated test so that a NaN slice is turned away along with zero and negative
    // ones.
    if (!(m_timeSlice > 0.0f))
        return 0;
    const float slices = dt / m_timeSlice;
    // The comparison is made in float, before the conversion, so a tiny slice can't overflow the
    // integer. The extra half admits whatever still rounds to the maximum. A frame of 0.033 s with
    // a slice of 0.01 s gives 3.3, so 3 steps; a frame of 0.004 s gives 0.
    if (slices < static_cast<float>(kMaxEmissionSteps) + 0.5f)
        return static_cast<int32_t>(std::lround(slices));
    if (!m_stepsLogged)
        logError("Particle emitter \"%s\": a time slice of %g s cuts a frame into more than %d "
                 "emission steps; it is cut into %d\n",
                 m_name.c_str(), static_cast<double>(m_timeSlice), kMaxEmissionSteps,
                 kMaxEmissionSteps);
    m_stepsLogged = true;
    return kMaxEmissionSteps;
}

// Reads the limits of the particles this emitter names, so those must be known by the time its
// block closes.
void GsParticleEmitterDef::computeLimits()
{
    // Every particle definition the emitter spawns, with the emitters they carry.
    std::vector<const GsParticleDef*> spawned;
    for (const GsParticleChoice& choice : m_choices)
        spawned.insert(spawned.end(), choice.particles.begin(), choice.particles.end());
    for (const GsInitialParticle& initial : m_initialParticles)
        spawned.push_back(initial.particle);
    uint32_t carriedDepth = 0;
    uint64_t carried = 0;
    for (const GsParticleDef* particle : spawned)
    {
        carriedDepth = std::max(carriedDepth, particle->carriedNestingDepth());
        // A live particle has a single definition, so the largest carried limit covers it and the
        // limits aren't summed.
        carried = std::max(carried, particle->carriedLiveLimit());
    }
    // The 1 counts this emitter itself, so one whose particles carry no emitters has depth 1.
    m_nestingDepth = 1 + carriedDepth;

    // Units spawn only from choices, and only with a rate or an initial credit.
    uint64_t units = 0;
    if (!m_choices.empty() && (m_emitRate || m_initialEmission > 0))
    {
        units = kMaxLiveParticles;
        // A maximum of 0 or less sets no limit of its own and leaves the general one in force.
        if (m_maxParticles > 0)
        {
            // The count is tested per unit, before a choice's particles spawn.
            std::size_t widest = 1;
            for (const GsParticleChoice& choice : m_choices)
                widest = std::max(widest, choice.particles.size());
            // With a maximum of 10 and a widest choice of 3, the test still passes at 9 alive and
            // 3 more spawn, giving 12, which is 10 + 3 - 1.
            units = static_cast<uint64_t>(m_maxParticles) + widest - 1;
        }
    }
    // The initial particles come again each time emission restarts, over those still alive
    // from the last time: an emitter with any may fill its instance.
    if (m_initialTotal > 0)
        units = kMaxLiveParticles;
    m_liveLimit = static_cast<uint32_t>(std::min<uint64_t>(units, kMaxLiveParticles));
    // Each live particle may carry its emitters' particles too; nesting is shallow, so the
    // product stays far from overflowing.
    m_treeLiveLimit = static_cast<uint64_t>(m_liveLimit) * (1 + carried);
}

// Expects the tokeniser on the header line and, on success, leaves it on the line after the
// closing brace. Returns 1 on success and 0 on failure. Lines add to the lists already held and
// nothing is cleared first, so each definition is meant for one parse.
int32_t GsParticleEmitterDef::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    if (tokeniser.tokenCount() != 2)
        return particleScriptFail(tokeniser, "an emitter header needs exactly a name");
    m_name = tokeniser.token(1);
    m_group = &group;
    tokeniser.nextLine(); // the "{" line
    if (!tokeniser.atEnd())
        tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        if (tokeniser.token(0).equalsNoCase("}"))
        {
            if (tokeniser.tokenCount() != 1)
                return particleScriptFail(tokeniser, "text after the \"}\" of an emitter");
            // Has to wait for the brace: choices, rate and maximum may come in any order within
            // the block.
            computeLimits();
            tokeniser.nextLine();
            return 1;
        }
        // The failing line has already been reported by the helper, so the failure is only passed
        // on.
        if (!parseLine(tokeniser, group))
            return 0;
        tokeniser.nextLine();
    }
    return particleScriptFail(tokeniser, "the file ends inside an emitter block");
}

bool GsParticleEmitterDef::parseLine(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    const BcString keyword = tokeniser.token(0);
    const uint32_t count = tokeniser.tokenCount();
    static const char* const kExtents[3] = {"xextent", "yextent", "zextent"};
    for (uint32_t axis = 0; axis < 3; ++axis)
        if (keyword.equalsNoCase(kExtents[axis]))
            return readParticleEvaluator(tokeniser, m_extents[axis]);
    struct EvaluatorField
    {
        const char* keyword;
        std::unique_ptr<BcEvaluator> GsParticleEmitterDef::*field;
    };
    // Pairs each keyword with a pointer to its member, so one loop serves them all. A new
    // evaluator keyword needs only a row here.
    static const EvaluatorField kEvaluators[] = {
        {"emitrate", &GsParticleEmitterDef::m_emitRate},
        {"emitvelocity", &GsParticleEmitterDef::m_emitVelocity},
        {"emitdistance", &GsParticleEmitterDef::m_emitDistance},
        {"coneangle", &GsParticleEmitterDef::m_coneAngle},
        {"angle", &GsParticleEmitterDef::m_angle},
        {"meshposdelay", &GsParticleEmitterDef::m_meshPosDelay},
        {"particlechooser", &GsParticleEmitterDef::m_particleChooser},
    };
    for (const EvaluatorField& entry : kEvaluators)
        if (keyword.equalsNoCase(entry.keyword))
            return readParticleEvaluator(tokeniser, this->*entry.field);
    if (keyword.equalsNoCase("axisbox"))
    {
        // The token count includes the keyword, hence 4 for three numbers.
        if (count != 4)
            return particleScriptFail(tokeniser, "\"axisbox\" needs three numbers");
        for (uint32_t axis = 0; axis < 3; ++axis)
            m_axisBox[axis] = static_cast<float>(tokeniser.token(axis + 1).toFloat());
        m_hasAxisBox = true;
        return true;
    }
    if (keyword.equalsNoCase("particle"))
        return parseParticleChoice(tokeniser, group);
    if (keyword.equalsNoCase("initialparticle"))
        return parseInitialParticle(tokeniser, group);
    if (keyword.equalsNoCase("semaphore"))
        return parseSemaphore(tokeniser);
    // Everything below takes exactly one value. Keywords with other counts must be handled above
    // this test, or they would be rejected here.
    if (count != 2)
        return particleScriptFail(tokeniser, "an unknown emitter word or a wrong token count");
    const BcString word = tokeniser.token(1);
    if (keyword.equalsNoCase("domain"))
    {
        static const char* const kDomains[] = {"point", "rectangle", "ellipse", "box", "ellipsoid"};
        for (int32_t domain = 0; domain < 5; ++domain)
            if (word.equalsNoCase(kDomains[domain]))
            {
                // The position in the list is the stored domain number, so \"box\" gives 3 and
                // reordering the names would change what is stored.
                m_domain = domain;
                return true;
            }
        return particleScriptFail(tokeniser, "an unknown emitter domain");
    }
    if (keyword.equalsNoCase("renderdirection"))
    {
        // Both words are checked first, so a misspelt direction is an error and doesn't quietly
        // count as forward.
        if (!word.equalsNoCase("forward") && !word.equalsNoCase("backward"))
            return particleScriptFail(tokeniser, "\"renderdirection\" is forward or backward");
        m_renderBackward = word.equalsNoCase("backward");
        return true;
    }
    if (keyword.equalsNoCase("restrictedemitangle"))
        m_restrictedEmitAngle = static_cast<float>(word.toFloat());
    else if (keyword.equalsNoCase("maxparticles"))
        m_maxParticles = word.toInt();
    else if (keyword.equalsNoCase("initialemission"))
        m_initialEmission = word.toInt();
    else if (keyword.equalsNoCase("maxframeemission"))
        m_maxFrameEmission = word.toInt();
    else if (keyword.equalsNoCase("timeslice"))
        m_timeSlice = static_cast<float>(word.toFloat());
    else
        return particleScriptFail(tokeniser, "an unknown emitter word");
    return true;
}

bool GsParticleEmitterDef::parseParticleChoice(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count < 3)
        return particleScriptFail(tokeniser, "\"particle\" needs a weight and a name");
    GsParticleChoice choice;
    choice.weight = static_cast<float>(tokeniser.token(1).toFloat());
    // Everything after the weight is a particle name: \"particle 2 a b\" makes one choice of
    // weight 2 that spawns both a and b.
    for (uint32_t i = 2; i < count; ++i)
    {
        GsParticleDef* particle = group.findParticleDef(tokeniser.token(i));
        if (!particle)
            return particleScriptFail(tokeniser, "\"particle\" names no particle block");
        choice.particles.push_back(particle);
    }
    // Added only after all its names are found, so a failed line leaves no partial choice behind.
    m_choices.push_back(std::move(choice));
    return true;
}

bool GsParticleEmitterDef::parseInitialParticle(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count < 2)
        return particleScriptFail(tokeniser, "\"initialparticle\" needs a particle name");
    GsInitialParticle initial;
    initial.particle = group.findParticleDef(tokeniser.token(1));
    if (!initial.particle)
        return particleScriptFail(tokeniser, "\"initialparticle\" names no particle block");
    // The count is optional; without it the entry keeps its default.
    if (count > 2)
        initial.count = tokeniser.token(2).toInt();
    // The lines together spawn no more than an instance may hold.
    const uint32_t left = kMaxLiveParticles - m_initialTotal;
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // one. With 10 left, a line asking for 25 is cut to 10 and later positive counts are cut to 0.
    if (initial.count > 0 && static_cast<uint32_t>(initial.count) > left)
    {
        logError("%s line %u: emitter \"%s\": %d initial particles pass the %u an emitter may "
                 "hold; cut to %u\n",
                 tokeniser.path().c_str(), tokeniser.lineNumber(), m_name.c_str(), initial.count,
                 kMaxLiveParticles, left);
        initial.count = static_cast<int32_t>(left);
    }
    // Negative counts add nothing to the total, so they can't make room for later lines.
    m_initialTotal += static_cast<uint32_t>(std::max(initial.count, 0));
    m_initialParticles.push_back(initial);
    return true;
}

bool GsParticleEmitterDef::parseSemaphore(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    // Counts include the keyword: the short form is number, kind and one value; the long form adds
    // an end value and a time in seconds.
    if (count != 4 && count != 6)
        return particleScriptFail(tokeniser, "\"semaphore\" needs 3 or 5 values");
    const BcString kind = tokeniser.token(2);
    if (!kind.equalsNoCase("rate") && !kind.equalsNoCase("alpha"))
        return particleScriptFail(tokeniser, "a semaphore ramp is \"rate\" or \"alpha\"");
    GsParticleSemaphoreEntry entry;
    const int32_t number = tokeniser.token(1).toInt();
    // Only 16 semaphores exist: other numbers are kept but can never fire.
    entry.mask = (number >= 1 && number <= 16) ? (1u << (number - 1)) : 0u;
    entry.alpha = kind.equalsNoCase("alpha");
    entry.from = static_cast<float>(tokeniser.token(3).toFloat());
    // The short form has no end value, so the ramp starts and ends at the same level.
    entry.to = entry.from;
    if (count == 6)
    {
        entry.to = static_cast<float>(tokeniser.token(4).toFloat());
        entry.seconds = static_cast<float>(tokeniser.token(5).toFloat());
    }
    m_semaphores.push_back(entry);
    return true;
}
