/*
 * Holds a table that maps named fields of level records to byte offsets and storage kinds, one
 * entry per object type. FieldList gathers a type's fields through chained calls, makeTypes joins
 * them with a version and a size, and all() builds the result once and keeps it. Lookups are
 * linear and exact, first by type through find and then by field name through field. LevelRecord
 * uses these entries to place values by name, so an offset, a kind and a size have to agree with
 * each other. Bytes without a name can only be reached by offset.
 */
#include "tools/LevelRecordType.h"

namespace tools
{
namespace
{
using Fields = std::vector<LevelField>;

// Builds a type's field list: the common head first, then the type's own fields.
class FieldList
{
public:
    // Puts the shared head into the list: position at bytes 20, 24 and 28, rotation at 32, 36 and
    // 40. The head ends at 44, which is why the types' own fields start there or later.
    FieldList()
    {
        const char* axes[3] = {"X", "Y", "Z"};
        for (uint32_t i = 0; i < 3; ++i)
        {
            // The list order is positionX, rotationX, positionY and so on, not offset order; that
            // is harmless because fields are looked up by name.
            floats(std::string("position") + axes[i], 20 + 4 * i);
            floats(std::string("rotation") + axes[i], 32 + 4 * i);
        }
    }
    FieldList& word(const std::string& name, uint32_t offset)
    {
        m_fields.push_back({name, offset, LevelFieldKind::Word});
        return *this;
    }
    FieldList& floats(const std::string& name, uint32_t offset)
    {
        m_fields.push_back({name, offset, LevelFieldKind::Float});
        return *this;
    }
    FieldList& text(const std::string& name, uint32_t offset)
    {
        m_fields.push_back({name, offset, LevelFieldKind::Text});
        return *this;
    }
    // Consecutive fields `prefix` + each suffix, 4 bytes apart from `offset`.
    FieldList& words(const std::string& prefix, uint32_t offset,
                     const std::vector<std::string>& suffixes,
                     LevelFieldKind kind = LevelFieldKind::Word)
    {
        // `offset` is a local copy that moves on 4 bytes per suffix: "box" at 44 with X, Y, Z
        // gives boxX at 44, boxY at 48 and boxZ at 52.
        for (const std::string& suffix : suffixes)
        {
            m_fields.push_back({prefix + suffix, offset, kind});
            offset += 4;
        }
        return *this;
    }
    // Moves the fields out, so a builder should be taken from once and not used afterwards.
    Fields take() { return std::move(m_fields); }

private:
    Fields m_fields;
};

// These lists are set up during static initialisation, so all() should first be called after that
// and not from another file's static initialiser.
const std::vector<std::string> kXyz = {"X", "Y", "Z"};
const std::vector<std::string> kRgb = {"R", "G", "B"};

// The order of the add calls is the order that all() presents; find does not depend on it.
std::vector<LevelRecordType> makeTypes()
{
    constexpr auto kFloat = LevelFieldKind::Float;
    std::vector<LevelRecordType> types;
    // `fields` is passed by value, so take() empties a copy and a named builder such as
    // `animating` keeps its own list. The size is given by hand and not derived from the fields:
    // it must reach at least 4 bytes past the last offset, or LevelRecord refuses that field.
    auto add = [&types](const char* type, const char* version, uint32_t size, FieldList fields) {
        types.push_back({type, version, size, fields.take()});
    };

    FieldList animating;
    animating.text("model", 44);
    // Eight pairs of a text and a word, 8 bytes per pair: pair 0 sits at 48 and 52, pair 7 at 104
    // and 108, so the next free byte is 112.
    for (uint32_t k = 0; k < 8; ++k)
        animating.text("animation" + std::to_string(k), 48 + 8 * k)
            .word("animationMode" + std::to_string(k), 52 + 8 * k);
    animating.word("animate", 112).word("render", 116).word("viewFilter", 120);
    add("AnimatingModel", "1.2", 124, animating);

    // The fields run without a gap from 44 to 112, but fourthFactor comes before thirdFactor, so
    // the offsets must not be sorted by name.
    add("Atmosphere", "1.1.1.1", 112,
        FieldList()
            .word("firstDistance", 44)
            .word("secondDistance", 48)
            .word("fourthFactor", 52)
            .word("thirdFactor", 56)
            .text("shader", 60)
            .words("firstColour", 64, kRgb)
            .words("secondColour", 76, kRgb)
            .word("flag", 88)
            .word("count", 92)
            .word("scrollSpeed", 96)
            .word("spareFactor", 100)
            .word("lastFactor", 104)
            .word("on", 108));

    // The box is stored as plain words, which accept both integers and floats; only fields marked
    // Float insist on a float.
    add("AtmosphereBlims", "1.1.1.1", 72,
        FieldList()
            .words("box", 44, kXyz)
            .word("count", 56)
            .word("blimSize", 60)
            .word("spawnInterval", 64)
            .text("bitmap", 68));

    add("BonePos", "1.2", 52, FieldList().text("model", 44).text("bone", 48));

    // A type without fields of its own: the record is the 44-byte head, and only position and
    // rotation can be set by name.
    add("BoxMoveTest", "1.1.1.1", 44, FieldList());

    // Bytes 44 to 55 have no name. LevelWriter::addBrush writes renderType and brushId by the bare
    // offsets 56 and 72 and repeats the size 76, so a change here must be made there too.
    add("Brush", "1.1.1.1", 76,
        FieldList()
            .text("renderType", 56)
            .word("facing", 60)
            .text("bitmap", 64)
            .word("drawValue", 68)
            .word("brushId", 72));

    add("BrushInfo", "1.1.1.1", 68,
        FieldList()
            .word("mirror", 44)
            .word("mirrorDistance", 48)
            .word("reflectionPassMode", 52)
            .word("onAtStart", 56)
            .word("unused", 60)
            .text("audioScript", 64));

    // windDirection ends at 140 and windStrength starts at 144, so the four bytes between them are
    // unnamed and stay zero unless written by offset.
    add("Cloth", "1.1.1.1", 156,
        FieldList()
            .word("ropeMode", 44)
            .text("frontBitmap", 48)
            .text("backBitmap", 52)
            .word("lightBias", 56)
            .text("firstEndA", 60)
            .text("firstEndB", 64)
            .text("secondEndA", 68)
            .text("secondEndB", 72)
            .word("strands", 76)
            .word("strandSpacing", 80)
            .word("pointsPerStrand", 84)
            .word("segmentLength", 88)
            .text("firstEndPins", 92)
            .text("secondEndPins", 96)
            .word("ropeWidth", 100)
            .words("limitsMin", 104, kXyz)
            .words("limitsMax", 116, kXyz)
            .words("windDirection", 128, kXyz)
            .text("windStrength", 144)
            .word("gravity", 148)
            .word("iterations", 152));

    // The size is marked Float here, so LevelRecord accepts it through f32 and refuses it through
    // u32.
    add("ClothObstruction", "1.1", 60,
        FieldList().words("size", 44, kXyz, kFloat).text("cloth", 56));

    // LevelWriter::addCollisionHull repeats the offsets 56 and 60 and the size 64; keep both
    // places in step.
    add("CollisionHull", "1.1.1.1", 64,
        FieldList().text("collisionType", 56).word("brushId", 60));

    add("Corona", "1.1.1.1", 52, FieldList().text("definition", 44).word("on", 48));

    // Three blocks of 16 bytes from 52, 68 and 84 hold a colour and its scale. The word at 124,
    // just before brightness, is unnamed.
    add("DynamicOmniLight", "1.1.1.1", 136,
        FieldList()
            .word("kind", 44)
            .text("shader", 48)
            .words("lightColour", 52, kRgb, kFloat)
            .floats("lightScale", 64)
            .words("diffuseColour", 68, kRgb, kFloat)
            .floats("diffuseScale", 80)
            .words("ambientColour", 84, kRgb, kFloat)
            .floats("ambientScale", 96)
            .word("fullRadius", 100)
            .word("mode", 104)
            .word("growTime", 108)
            .word("shrinkTime", 112)
            .word("fadeInTime", 116)
            .word("fadeOutTime", 120)
            .text("brightness", 128)
            .word("on", 132));

    // The word at 76 is unnamed. The five plane values take 80 to 99, so growTime follows directly
    // at 100.
    add("DynamicPlaneLight", "1.1.1.1", 124,
        FieldList()
            .word("fullRadius", 44)
            .words("diffuseColour", 48, kRgb, kFloat)
            .words("ambientColour", 60, kRgb, kFloat)
            .floats("diffuseScale", 72)
            .words("planeValue", 80, {"0", "1", "2", "3", "4"})
            .word("growTime", 100)
            .word("shrinkTime", 104)
            .words("planeVector", 108, kXyz)
            .word("on", 120));

    FieldList lensflare;
    lensflare.text("bitmap", 44).words("colour", 48, kRgb).word("size", 60);
    // Counts from 1, so parameter1 lies at 64, right after `size` at 60, and parameter8 at 92,
    // just before `unused`.
    for (uint32_t k = 1; k <= 8; ++k)
        lensflare.word("parameter" + std::to_string(k), 60 + 4 * k);
    lensflare.word("unused", 96);
    add("Lensflare", "1.1.1.1", 100, lensflare);

    // Three words are unnamed, at 44, 88 and 128, and each lies directly before a text field.
    add("Lightning", "1.1.1.1", 148,
        FieldList()
            .text("visibility", 48)
            .word("unused0", 52)
            .word("unused1", 56)
            .word("kind", 60)
            .word("boltCount", 64)
            .word("piecesPer100", 68)
            .word("jitter", 72)
            .word("jitterBoostChance", 76)
            .word("jitterBoostMin", 80)
            .word("jitterBoostMax", 84)
            .text("width", 92)
            .word("pointsPer100", 96)
            .word("displacement", 100)
            .word("displacementBoostChance", 104)
            .word("displacementBoostMin", 108)
            .word("displacementBoostMax", 112)
            .word("morphBase", 116)
            .word("morphRandom", 120)
            .text("bitmap", 124)
            .text("brightness", 132)
            .text("startObject", 136)
            .text("endObject", 140)
            .word("on", 144));

    add("MessageDispatcher", "1.1.1.1", 48, FieldList().text("script", 44));

    add("Offset", "1.1.1.1", 48, FieldList().text("target", 44));

    // The unnamed words at 56 and 64 lie directly before the texts alpha and emitRate.
    add("ParticleEmitter", "1.1.1.1", 76,
        FieldList()
            .text("particleScript", 44)
            .text("emitter", 48)
            .text("attachTo", 52)
            .text("alpha", 60)
            .text("emitRate", 68)
            .word("on", 72));

    add("Path", "1.1.1.1", 52, FieldList().text("points", 44).word("interpolation", 48));

    FieldList pickup;
    pickup.text("model", 44);
    // Four texts from 48 to 63, then four pairs of model and name from 64; the last pair sits at
    // 88 and 92 and fills the 96 bytes.
    for (uint32_t k = 0; k < 4; ++k)
        pickup.text("animation" + std::to_string(k), 48 + 4 * k);
    for (uint32_t k = 0; k < 4; ++k)
        pickup.text("pickupModel" + std::to_string(k), 64 + 8 * k)
            .text("pickupName" + std::to_string(k), 68 + 8 * k);
    add("PickupContainer", "1.1.1.1", 96, pickup);

    add("PlayerStub", "1.1.1.1", 48, FieldList().word("value", 44));

    // The word at 44 is unnamed, so the first own field starts at 48.
    add("Portal", "1.1.1.1", 68,
        FieldList()
            .floats("halfHeight", 48)
            .floats("halfWidth", 52)
            .text("targetZone", 56)
            .word("open", 60)
            .word("kind", 64));

    add("SoundFX", "1.1.1.1", 88,
        FieldList()
            .words("box", 44, kXyz)
            .text("effect", 56)
            .word("initialVolume", 60)
            .word("minimumDistance", 64)
            .word("maximumDistance", 68)
            .word("loopCount", 72)
            .word("rampTime", 76)
            .word("startWord", 80)
            .word("on", 84));

    add("SoundTrack", "1.1.1.1", 64,
        FieldList()
            .text("stream", 44)
            .word("initialVolume", 48)
            .word("loopCount", 52)
            .word("rampTime", 56)
            .word("on", 60));

    // The three "no..." words and "inactive" turn their camera flag on when they are 0.
    add("StaticCamera", "1.1.1.1", 80,
        FieldList()
            .word("inactive", 44)
            .word("priority", 48)
            .word("range", 52)
            .floats("fieldOfView", 56)
            .floats("roll", 60)
            .word("noTurnToTarget", 64)
            .word("noLineOfSight", 68)
            .word("noKeepTargetSize", 72)
            .word("referenceDistance", 76));

    // `kind` comes first here, so the size starts at 48, whereas Trigger_DamageBox has its size at
    // 44.
    add("Trigger_AxisBox", "1.1.1.1", 68,
        FieldList().word("kind", 44).words("size", 48, kXyz).word("on", 60).word("once", 64));

    add("Trigger_DamageBox", "1.1.1.1", 72,
        FieldList()
            .words("size", 44, kXyz)
            .word("health", 56)
            .word("secondValue", 60)
            .word("on", 64)
            .text("target", 68));

    add("WorldPos", "1.1.1.1", 44, FieldList());
    return types;
}
} // namespace

// The pointer leads into this object's `fields`, so it is valid only while that vector is left
// unchanged.
const LevelField* LevelRecordType::field(const std::string& name) const
{
    for (const LevelField& candidate : fields)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

// Built on the first call and kept until the program ends, so LevelRecord can hold a pointer to an
// entry without owning it.
const std::vector<LevelRecordType>& LevelRecordType::all()
{
    static const std::vector<LevelRecordType> types = makeTypes();
    return types;
}

const LevelRecordType* LevelRecordType::find(const std::string& type)
{
    for (const LevelRecordType& candidate : all())
        if (candidate.type == type)
            return &candidate;
    return nullptr;
}

const char* levelFieldKindName(LevelFieldKind kind)
{
    switch (kind)
    {
    case LevelFieldKind::Word:
        return "word";
    case LevelFieldKind::Float:
        return "float";
    case LevelFieldKind::Text:
        return "text";
    }
    // Reached only by a value outside the enumerators. Having no default case lets compilers warn
    // when a new kind is not handled.
    return "?";
}
} // namespace tools
