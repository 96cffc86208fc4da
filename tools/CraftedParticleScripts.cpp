/*
 * Composes particle scripts for the stage haze and venues full of particle, flare and lightning
 * records. The scripts are lists of text blocks: a sprite, a puff that shows it, the stage emitter
 * and the lamps' emitter, joined by writeParticleScript. Most variants change only the stage
 * emitter's own lines through hazeScriptWith; the nested and the many-attachment scripts assemble
 * the blocks themselves and edit lines by position, so they depend on the line order in the
 * helpers. The venues come from craftedVenueOfRecords, with one lambda making each record.
 */
#include "tools/CraftedParticleScripts.h"

#include "tools/CraftedLevels.h"
#include "tools/LevelWriter.h"
#include "tools/ParticleScriptWriter.h"

#include <array>
#include <string>
#include <vector>

namespace tools
{

namespace
{

// `more` must be another vector than `lines`, since a vector cannot insert a range of its own
// elements.
void appendLines(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// A puff's sprite: grows over its life and fades in and out.
ParticleBlockText hazePuffSprite(const std::string& name)
{
    ParticleBlockText sprite{"sprite", name, {"map Particles/haze.tga"}};
    appendLines(sprite.lines, particleValueLines("scale", {"sawtooth 0.55 0.6 0 1", "true", "", ""}));
    appendLines(sprite.lines, particleValueLines("alpha", {"sin 0 0.1 0 0.5", "true", "", ""}));
    return sprite;
}

// A puff of five seconds that rises slowly, showing `sprite`.
ParticleBlockText hazePuff(const std::string& name, const std::string& sprite)
{
    // The attachment has to stay the third line: craftedManyAttachmentsScript inserts its copies
    // right after it, at index 3.
    ParticleBlockText block{"particle", name, {"lifetime const 5", "damping 0.02",
                                               "attachment " + sprite}};
    appendLines(block.lines, particleValueLines("gravity", {"const -4", "false", "", ""}));
    return block;
}

// The stage haze's emitter lines before its own: a wide, flat ellipse along the stage.
std::vector<std::string> hazeStageLines(const std::vector<std::string>& own)
{
    std::vector<std::string> lines = {"domain ellipse", "xextent const 200", "yextent const 12",
                                      "emitvelocity const 10", "coneangle const 20"};
    appendLines(lines, own);
    return lines;
}

// The lamps' haze, as the generated venues have it.
ParticleBlockText hazeLampEmitter()
{
    // The "particle" line has to stay last, because craftedNestedEmittersScript replaces it
    // through lines.back().
    return {"emitter", kCraftedLampEmitter,
            {"domain ellipse", "xextent const 40", "yextent const 20", "emitrate const 1",
             "emitvelocity const 3", "coneangle const 60", "maxparticles 8", "particle 1 Puff"}};
}

// The sprite and puff, then "StageHaze" with `own` lines, then the lamps' emitter.
std::string hazeScriptWith(const std::vector<std::string>& own, const std::string& comment)
{
    // Blocks are listed with what they refer to first: sprite, puff, emitters. `comment` must be a
    // single line, as only its start gets the comment sign.
    return writeParticleScript({hazePuffSprite("HazePuff"), hazePuff("Puff", "HazePuff"),
                                {"emitter", kCraftedHazeEmitter, hazeStageLines(own)}, hazeLampEmitter()},
                               "// " + comment + "\n");
}

} // namespace

std::string craftedPlainHazeScript()
{
    // Three puffs a second living five seconds keep about 15 alive, below the limit of 20.
    return hazeScriptWith({"emitrate const 3", "maxparticles 20", "particle 1 Puff"}, "haze on the stage");
}

std::string craftedInitialParticlesScript(int count)
{
    return hazeScriptWith({"initialparticle Puff " + std::to_string(count), "particle 1 Puff"},
                    "a stage haze that starts with " + std::to_string(count) + " puffs");
}

std::string craftedEmitRateScript(const std::string& rate)
{
    // `rate` goes into the script as given. At "1000", with puffs of five seconds, some 5,000
    // would be alive at once.
    return hazeScriptWith({"emitrate const " + rate, "particle 1 Puff"},
                    "a stage haze of " + rate + " puffs a second");
}

std::string craftedNestedEmittersScript(int depth)
{
    // For depth 3, Level0 emits Puff0, Puff1 carries Level0, Level1 emits Puff1, Puff2 carries
    // Level1, and "StageHaze" emits Puff2. A puff emits 10 * 5 = 50 puffs of the level below in
    // its life, so one Puff2 leads to 50 Puff1 and 2,500 Puff0. `depth` must be at least 1, or the
    // stage emitter would name a puff that no block defines.
    std::vector<ParticleBlockText> blocks = {hazePuffSprite("HazePuff"), hazePuff("Puff0", "HazePuff")};
    // Level k's emitter spawns puffs of level k, which (above level 0) carry level k-1's
    // emitter.
    const auto emitter = [](const std::string& name, int level)
    {
        return ParticleBlockText{"emitter", name,
                                 hazeStageLines({"emitrate const 10",
                                             "particle 1 Puff" + std::to_string(level)})};
    };
    // Runs depth - 1 times, since the stage emitter itself is the outermost level; at depth 1 it
    // emits the plain Puff0.
    for (int level = 0; level + 1 < depth; ++level)
    {
        const std::string lower = "Level" + std::to_string(level);
        blocks.push_back(emitter(lower, level));
        const std::string carrier = "Carry" + std::to_string(level);
        blocks.push_back({"emitparticle", carrier, {"emitter " + lower}});
        blocks.push_back(hazePuff("Puff" + std::to_string(level + 1), carrier));
    }
    blocks.push_back(emitter(kCraftedHazeEmitter, depth - 1));
    ParticleBlockText lamp = hazeLampEmitter();
    // This script has no block named "Puff", so the lamps are pointed at the innermost puff, which
    // carries no emitter.
    lamp.lines.back() = "particle 1 Puff0";
    blocks.push_back(lamp);
    return writeParticleScript(blocks, "// a stage haze of emitters nested " +
                                           std::to_string(depth) + " deep\n");
}

std::string craftedThinTimeSliceScript()
{
    // A frame of a sixtieth of a second falls into about 16,667 such steps, though only one puff
    // is due in it.
    return hazeScriptWith({"emitrate const 60", "timeslice 0.000001", "particle 1 Puff"},
                    "a stage haze emitted in steps of a microsecond");
}

std::string craftedManyAttachmentsScript(int count)
{
    ParticleBlockText many = hazePuff("Puff", "HazePuff");
    // hazePuff already wrote one attachment, so count - 1 are added; a count of 1 or less leaves
    // that single one.
    many.lines.insert(many.lines.begin() + 3, static_cast<std::size_t>(count > 1 ? count - 1 : 0),
                      "attachment HazePuff");
    return writeParticleScript({hazePuffSprite("HazePuff"), many,
                                {"emitter", kCraftedHazeEmitter,
                                 hazeStageLines({"emitrate const 3", "maxparticles 20",
                                             "particle 1 Puff"})},
                                hazeLampEmitter()},
                               "// a stage haze whose puffs show their sprite " +
                                   std::to_string(count) + " times\n");
}

std::string craftedManyHazeEmittersLevel(int count)
{
    return craftedVenueOfRecords(
        count,
        [](LevelWriter& level, int i)
        {
            const std::array<float, 3> at{static_cast<float>(i % 40) * 5.0f, 1.0f,
                                          static_cast<float>(i / 40) * 5.0f};
            // Script and emitter are named through the shared constants, which have to match the
            // name that the scripts above give their stage emitter.
            return level.object("ParticleEmitter", "haze" + std::to_string(i), at)
                .text("particleScript", kCraftedHazeScript)
                .text("emitter", kCraftedHazeEmitter)
                .text("alpha", "1")
                .text("emitRate", "1")
                .u32("on", 1);
        });
}

std::string craftedManyLensflaresLevel(int count)
{
    return craftedVenueOfRecords(
        count,
        [](LevelWriter& level, int i)
        {
            // Places repeat every 40 records: flare 40 lies exactly on flare 0.
            LevelRecord flare = level.object("Lensflare", "flare" + std::to_string(i),
                                             {static_cast<float>(i % 40), 2.0f, 10.0f});
            flare.text("bitmap", "Fx/flare").f32("size", 36.0f);
            flare.f32("colourR", 1.0f).f32("colourG", 0.9f).f32("colourB", 0.7f);
            for (int k = 1; k <= 8; ++k)
                flare.f32("parameter" + std::to_string(k), 0.5f);
            return flare;
        });
}

std::string craftedOneBoltLightningLevel(int count)
{
    return craftedVenueOfRecords(
        count,
        [](LevelWriter& level, int i)
        {
            // 500 pieces per 100 units over the one unit between the posts gives 500 / 100 = 5
            // pieces. Kind 1 is the straight bolt, so the spline fields that
            // craftedManyLightningLevel sets are left out.
            return level.object("Lightning", "spark" + std::to_string(i), {1, 1, 0})
                .text("visibility", "1")
                .u32("kind", 1)
                .u32("boltCount", 1)
                .f32("piecesPer100", 500.0f)
                .f32("jitter", 0.1f)
                .text("width", "0.05")
                .text("bitmap", "Fx/bolt")
                .text("brightness", "1")
                .text("startObject", "a")
                .text("endObject", "b")
                .u32("on", 1);
        });
}

} // namespace tools
