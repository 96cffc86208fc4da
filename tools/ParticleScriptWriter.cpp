/*
 * Builds particle scripts as plain text. Animated values and colour sub-blocks become lists of
 * lines, which go into the body of a top-level block; writeParticleScript then joins the blocks,
 * adding headers, braces and line breaks. Keywords, names and values are not checked, so a script
 * that a reader would refuse can be written too. writeFullParticleScript takes the same steps to
 * assemble one large sample whose blocks refer to each other by name.
 */
#include "tools/ParticleScriptWriter.h"

namespace tools
{

// The keyword and both braces are there even when every field is empty. With only `const 0.5` set,
// the keyword scale gives four entries: scale, {, value const 0.5 and }; with all fields set there
// are seven.
std::vector<std::string> particleValueLines(const std::string& keyword,
                                            const ParticleValueText& value)
{
    std::vector<std::string> lines = {keyword, "{"};
    if (!value.value.empty())
        lines.push_back("value " + value.value);
    if (!value.lifeLinked.empty())
        lines.push_back("lifelinked " + value.lifeLinked);
    if (!value.initOnce.empty())
        lines.push_back("initonce " + value.initOnce);
    if (!value.startTime.empty())
        lines.push_back("starttime " + value.startTime);
    lines.push_back("}");
    return lines;
}

std::vector<std::string> particleColourLines(const std::string& keyword,
                                             const ParticleColourText& colour)
{
    std::vector<std::string> lines = {keyword, "{"};
    for (const auto& [channel, value] : colour.channels)
    {
        // Each channel is a complete value block nested in this one, so a single red channel
        // holding `const 0.5` makes seven entries in all, two of them closing braces. Channels
        // keep their given order and repeats are not merged.
        const std::vector<std::string> more = particleValueLines(channel, value);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    lines.push_back("}");
    return lines;
}

std::string writeParticleScript(const std::vector<ParticleBlockText>& blocks,
                                const std::string& preamble)
{
    // Nothing is put between the preamble and the first block, so a non-empty preamble has to end
    // with its own line break or the first header would run on from its last line.
    std::string text = preamble;
    for (const ParticleBlockText& block : blocks)
    {
        text += block.keyword + " " + block.name + "\n";
        // Only the opening brace depends on the keyword; the closing one below is written for
        // every block.
        if (block.keyword != "emitparticle")
            text += "{\n";
        for (const std::string& line : block.lines)
            text += line + "\n";
        text += "}\n";
    }
    return text;
}

namespace
{

void append(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

} // namespace

std::string writeFullParticleScript(const std::string& audioScript, const std::string& sound)
{
    // Together these three cover the lifelinked, initonce and starttime lines both present and
    // left out: the first two fill all four fields with differing words, the last sets only the
    // waveform.
    const ParticleValueText grow{"ramp 0 1 0 1", "true", "false", "random"};
    const ParticleValueText once{"sin 1 0.5 0 2", "false", "true", "world"};
    const ParticleValueText plain{"const 0.5", "", "", ""};

    std::vector<ParticleBlockText> blocks;
    ParticleBlockText sprite{"sprite", "Spark", {"map Particles/spark.tga", "worldsprite true"}};
    append(sprite.lines, particleValueLines("scale", grow));
    append(sprite.lines, particleValueLines("alpha", once));
    append(sprite.lines, particleValueLines("spinrate", plain));
    // The block is copied into the list here, so lines appended to the local variable afterwards
    // would not reach the script.
    blocks.push_back(sprite);

    ParticleBlockText chain{"chain", "Tail",
                            {"map Particles/tail.tga", "endmap Particles/end.tga", "chain back"}};
    append(chain.lines, particleValueLines("scale", plain));
    append(chain.lines, particleValueLines("alpha", plain));
    append(chain.lines, particleValueLines("tilelength", grow));
    blocks.push_back(chain);

    ParticleBlockText line{"linesprite", "Streak",
                           {"map Particles/streak.tga", "normaliseVelocity true",
                            "projection forward"}};
    append(line.lines, particleValueLines("scale", plain));
    append(line.lines, particleValueLines("alpha", plain));
    append(line.lines, particleValueLines("length", grow));
    blocks.push_back(line);

    ParticleBlockText mesh{"mesh", "Chunk",
                           {"spindamping 0.25", "collisionspindamping 0.5",
                            "collisiondeactivate true", "bonename tip", "anim spin",
                            "mesh Scripts/BonedModels/chunk"}};
    append(mesh.lines, particleValueLines("scale", plain));
    append(mesh.lines, particleValueLines("alpha", plain));
    append(mesh.lines, particleValueLines("spinx", plain));
    append(mesh.lines, particleValueLines("spiny", grow));
    append(mesh.lines, particleValueLines("spinz", once));
    blocks.push_back(mesh);

    ParticleBlockText light{"light", "Glow", {"map Particles/glow.tga"}};
    append(light.lines, particleValueLines("radius", grow));
    append(light.lines, particleValueLines("intensity", plain));
    // This colour has all three channels, each with a different value; the two below have one
    // channel each, so partial colour blocks occur as well.
    append(light.lines, particleColourLines("vertexcolour", {{{"red", plain}, {"green", grow},
                                                              {"blue", once}}}));
    append(light.lines, particleColourLines("ambientcolour", {{{"red", plain}}}));
    append(light.lines, particleColourLines("shadercolour", {{{"blue", plain}}}));
    blocks.push_back(light);

    // Both arguments are used only here, pasted in unchanged after their keywords.
    blocks.push_back({"collidesound", "Clink",
                      {"file " + audioScript, "sound " + sound, "minvelocity 2",
                       "maxvelocity 10"}});
    blocks.push_back({"wobblescreen", "Shake",
                      {"instant true", "minvelocity 1", "maxvelocity 5", "strength 0.1 0.02",
                       "frequency 2 0.5", "duration 0.4"}});
    blocks.push_back({"impactmark", "Scorch",
                      {"radius const 0.3", "alpha ramp", "lifetime const 4",
                       "rotation random 0 360", "map Particles/scorch.tga", "minvelocity 3"}});

    // The attachment lines repeat the names of the eight blocks pushed above, so renaming one of
    // those means changing it here too.
    ParticleBlockText ember{"particle", "Ember",
                            {"lifetime const 2", "motiondelay const 0.1", "trailstarttime const 0.5",
                             "velocityoverride sin 3 1 0 1", "damping 0.1", "rebound 0.5",
                             "collide true", "attachtoemitter false",
                             "rotatealongvelocityvec true", "size 0.25",
                             "trackemitter ncvelocity 4", "attachment Spark", "attachment Tail",
                             "attachment Streak", "attachment Chunk", "attachment Glow",
                             "attachment Clink", "attachment Shake", "attachment Scorch"}};
    append(ember.lines, particleValueLines("gravity", plain));
    append(ember.lines, particleValueLines("driftx", grow));
    append(ember.lines, particleValueLines("driftz", once));
    blocks.push_back(ember);
    blocks.push_back({"particle", "Smoke", {"attachtoemitter true", "attachment Spark"}});

    // Fire names the particles Ember and Smoke, and Sparks below names Fire; these strings have to
    // stay in step with the block names.
    blocks.push_back({"emitter", "Fire",
                      {"domain ellipse", "xextent const 1", "yextent const 0.5",
                       "zextent sin 0 1 0 1", "axisbox 2 4 6", "emitrate ramp 0 20",
                       "emitvelocity const 3", "emitdistance const 0.1", "coneangle const 30",
                       "angle random 0 360", "restrictedemitangle 0.2", "maxparticles 50",
                       "initialemission 5", "maxframeemission 10", "timeslice 0.01",
                       "meshposdelay const 0.5", "particlechooser random", "particle 0.7 Ember",
                       "particle 0.3 Ember Smoke", "initialparticle Smoke 3",
                       "renderdirection backward", "semaphore 3 rate 0 1 0.5",
                       "semaphore 16 alpha 0.5"}});

    blocks.push_back({"emitparticle", "Sparks",
                      {"emitter Fire", "triggeroncollision true", "minvelocity 1.5"}});
    // blocks.back() is the block just pushed, so these lines extend the stored copy; another push
    // in between would send them to the wrong block.
    append(blocks.back().lines, particleValueLines("emitrate", grow));
    append(blocks.back().lines, particleValueLines("alpha", plain));

    return writeParticleScript(blocks, "graph ramp\n{\nxy 0 0\nxy 1 1\n}\n");
}

} // namespace tools
