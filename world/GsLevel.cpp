/*
 * Loads a venue from its level and geometry files, runs and draws it, and tears it down again.
 * Loading unloads the old venue, indexes the level block, builds a zone for each zone entry, fills
 * in the settings and then creates objects from the records. The level file comes before the
 * geometry because its zone table decides how many zones are made. Strings and records are read
 * straight out of the block, so pointers to them last only until it is freed or replaced. Each
 * frame, update chooses the current zone and rendering starts from it, drawing reflected views
 * before the main one.
 */
#include "world/GsLevel.h"

#include "base/BcArchive.h"
#include "base/BcConsole.h"
#include "base/BcDisplaySystem.h"
#include "base/BcEvaluatorLibrary.h"
#include "base/BcFile.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcLog.h"
#include "base/BcMemoryStream.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "base/BcTokeniser.h"
#include "base/BcVariant.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "models/GsParticleGroupManager.h"
#include "objects/GsActiveCamera.h"
#include "objects/GsBrushManager.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraObject.h"
#include "objects/GsEditorObjectTypes.h"
#include "objects/GsMusicManager.h"
#include "objects/StaticCamera.h"
#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "scene/GsCamera.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "sound/SndDevice.h"
#include "world/GsEditorObjectTypeRegistry.h"
#include "world/GsGameSettings.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObject.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsSkyBoxSearch.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace
{
// Returns a reference to the one static pointer, so the constructor and destructor can write it as
// well as read it.
GsLevel*& currentLevel()
{
    static GsLevel* level = nullptr;
    return level;
}

// Set at start-up, cleared by the first load: only that load prints its time.
bool& firstLoadOfRun()
{
    static bool first = true;
    return first;
}

// The placement of every level's "origin": made at first use, kept until the program ends.
GsTransform* originTransform()
{
    // The lambda runs once, as the static is initialised, so the values are set before a caller
    // can see the pointer.
    static GsTransform* transform = [] {
        auto* made = new GsTransform();
        made->position = {0.0f, 0.0f, 0.0f};
        made->rotation = {0.0f, 0.0f, 0.0f};
        made->scale = {1.0f, 1.0f, 1.0f};
        return made;
    }();
    return transform;
}

// Copies the bytes because an offset taken from a file need not be 4-byte aligned. The caller must
// already know that the word lies inside the block.
uint32_t recordWord(const uint8_t* record, uint32_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, record + offset, 4);
    return value;
}

float recordFloat(const uint8_t* record, uint32_t offset)
{
    float value = 0.0f;
    std::memcpy(&value, record + offset, 4);
    return value;
}

BcVector3 recordVector(const uint8_t* record, uint32_t offset)
{
    return {recordFloat(record, offset), recordFloat(record, offset + 4),
            recordFloat(record, offset + 8)};
}

void printDots()
{
    BcConsole::print("%s", "");
    BcConsole::print("%s", std::string(70, '.').c_str());
    BcConsole::print("%s", "");
}
} // namespace

GsLevel::GsLevel()
{
    m_planes.reserve(32);
    // A newer level simply takes over as the current one, which is why the destructor clears the
    // pointer only when it still names this level.
    currentLevel() = this;
    registerEditorObjectTypes();
}

GsLevel::~GsLevel()
{
    // A level destroyed while loaded frees what it holds; the first unload of its life is
    // skipped by design, so consume it first.
    m_firstUnload = false;
    unload();
    if (currentLevel() == this)
        currentLevel() = nullptr;
}

GsLevel* GsLevel::current()
{
    return currentLevel();
}

// ---------------------------------------------------------------- The level block

uint32_t GsLevel::blockWord(uint64_t offset) const
{
    // The offset is 64-bit, so adding 4 to a 32-bit file offset cannot wrap. In a 10-byte block,
    // offset 6 is the last that can be read and offset 7 gives 0.
    if (offset + 4 > m_blockSize)
        return 0;
    return recordWord(m_block.data() + offset, 0);
}

// Walks the tables from the top: word 0 is the string table, the word at byte 8 leads to a header,
// and the header's first word leads to the zone table. That table is a count followed by entry
// offsets. An entry is a list offset followed by the zone record, and a list is a count followed
// by record offsets. Each offset is checked before it is followed; on failure the vectors may be
// partly filled, and the caller clears them.
bool GsLevel::indexBlock(uint64_t& repeatedRecords)
{
    m_zoneEntries.clear();
    m_zoneRecords.clear();
    repeatedRecords = 0;
    const uint64_t size = m_blockSize;
    // Works in 64 bits, so an offset close to the 32-bit limit cannot wrap to a small number and
    // pass the test.
    auto fits = [size](uint64_t offset, uint64_t bytes) { return offset + bytes <= size; };
    if (!fits(0, 12))
        return false;
    m_stringTable = blockWord(0);
    const uint32_t header = blockWord(8);
    if (m_stringTable > size || !fits(header, 4))
        return false;
    const uint32_t zoneTable = blockWord(header);
    if (!fits(zoneTable, 4))
        return false;
    const uint64_t zoneCount = blockWord(zoneTable);
    if (!fits(zoneTable + 4ull, zoneCount * 4))
        return false;
    // Zones may share a list, and lists a record: a record makes one object, in the first
    // zone that lists it. Lists that are not shared cannot hold more entries than the file
    // has 4-byte words unless they lie over each other, which would let a small file list
    // records without end.
    std::unordered_set<uint32_t> lists;
    std::unordered_set<uint32_t> records;
    // A 4000-byte file, for example, may list at most 1000 records over all its distinct lists.
    uint64_t entriesLeft = size / 4;
    for (uint64_t i = 0; i < zoneCount; ++i)
    {
        const uint32_t entry = blockWord(zoneTable + 4 + i * 4);
        if (!fits(entry, 4ull + kZoneRecordSize))
            return false;
        const uint32_t list = blockWord(entry);
        if (!fits(list, 4))
            return false;
        const uint64_t recordCount = blockWord(list);
        if (!fits(list + 4ull, recordCount * 4))
            return false;
        // Both vectors grow together, so the same index means the same zone in each. A zone with a
        // shared list therefore still gets its own, empty, record list.
        m_zoneEntries.push_back(entry);
        m_zoneRecords.emplace_back();
        if (!lists.insert(list).second)
        {
            // The whole list counts as repeated: if two zones share a list of 5 records, the first
            // zone makes them and 5 listings are reported as skipped.
            repeatedRecords += recordCount;
            continue;
        }
        if (recordCount > entriesLeft)
            return false;
        entriesLeft -= recordCount;
        std::vector<uint32_t>& zoneRecords = m_zoneRecords.back();
        for (uint64_t j = 0; j < recordCount; ++j)
        {
            const uint32_t record = blockWord(list + 4 + j * 4);
            // Only the common header is checked here, since the full size depends on the object
            // type. createObjects passes on how many bytes remain for the rest.
            if (!fits(record, kRecordHeaderSize))
                return false;
            if (records.insert(record).second)
                zoneRecords.push_back(record);
            else
                ++repeatedRecords;
        }
    }
    return true;
}

BcString GsLevel::levelFilePath() const
{
    BcString path;
    path.format("Level\\%s\\%s%s", m_name.c_str(), m_name.c_str(), ".level");
    return path;
}

BcString GsLevel::recordPlace(const uint8_t* record) const
{
    BcString place;
    // Tests against m_blockSize rather than the vector's size, so the extra 0 byte at the end does
    // not count as part of the file.
    const bool inBlock =
        !m_block.empty() && record >= m_block.data() && record < m_block.data() + m_blockSize;
    if (inBlock)
        place.format("%s, record at byte %llu", levelFilePath().c_str(),
                     static_cast<unsigned long long>(record - m_block.data()));
    else
        place.format("%s, a record outside the file", levelFilePath().c_str());
    return place;
}

bool GsLevel::readLevelFile(const BcString& name)
{
    BcString path;
    path.format("Level\\%s\\%s%s", name.c_str(), name.c_str(), ".level");
    BcFile file(path, BcFile::modeRead);
    if (!file.isOpen())
    {
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsLevel");
        return false;
    }
    const int64_t size = file.length();
    // The upper limit keeps the size within what m_blockSize can hold, with room for the extra
    // byte.
    if (size < 0 || size > 0x7FFFFFFF)
    {
        logError("Level file %s cannot be read\n", path.c_str());
        return false;
    }
    // The added byte is not counted in m_blockSize. An empty file thus gives a one-byte vector,
    // which indexBlock rejects because the first 12 bytes do not fit.
    std::vector<uint8_t> block(static_cast<std::size_t>(size) + 1, 0);
    if (size > 0 && !file.readAll(block.data()))
    {
        logError("Level file %s cannot be read whole\n", path.c_str());
        return false;
    }
    file.close();
    // The block is put in place before it is checked because indexBlock reads through the members;
    // a failed check therefore has to clear them again below.
    m_block.swap(block);
    m_blockSize = static_cast<uint32_t>(size);
    m_name = name;
    uint64_t repeatedRecords = 0;
    if (!indexBlock(repeatedRecords))
    {
        logError("Level file %s is damaged (an offset or count leaves the file, or object "
                 "lists lie over each other); the level has no zones or objects\n",
                 path.c_str());
        m_block.clear();
        m_blockSize = 0;
        m_zoneEntries.clear();
        m_zoneRecords.clear();
        return false;
    }
    if (repeatedRecords > 0)
        logError("Level file %s lists records more than once; each is made once, %llu later "
                 "listings are skipped\n",
                 path.c_str(), static_cast<unsigned long long>(repeatedRecords));
    return true;
}

const char* GsLevel::levelString(uint32_t reference) const
{
    if (m_block.empty())
        return nullptr;
    if (reference == 0)
        return "";
    // The sum is 64-bit so that it cannot wrap. With the table at byte 1000, reference 24 gives
    // the text at byte 1024.
    const uint64_t at = static_cast<uint64_t>(m_stringTable) + reference;
    if (at >= m_blockSize)
    {
        logError("Level %s: string reference %u lies outside the file\n", m_name.c_str(),
                 reference);
        return "";
    }
    // The block ends with a 0 byte of its own, so the text ends inside it.
    return reinterpret_cast<const char*>(m_block.data() + at);
}

BcPooledString GsLevel::internLevelString(BcPooledString& out, uint32_t reference) const
{
    const char* text = levelString(reference);
    // Without a block levelString returns null, which is turned into empty text before it is
    // interned.
    out = GsObjectRegistry::instance()->objectName(BcString(text ? text : ""));
    return out;
}

const uint8_t* GsLevel::zoneRecord(int32_t index) const
{
    if (index < 0 || index >= levelZoneCount())
        return nullptr;
    // Adding 4 steps over the entry's list offset. indexBlock has already checked that the whole
    // record fits, so callers may read any field below kZoneRecordSize.
    const uint8_t* record = m_block.data() + m_zoneEntries[static_cast<std::size_t>(index)] + 4;
    checkRecordVersion("1.1.1.1", record, "Zone");
    return record;
}

void GsLevel::checkRecordVersion(const char*, const uint8_t*, const char*) {}

// ---------------------------------------------------------------- Loading

void GsLevel::load()
{
    unload();
    // Has to follow unload, which clears the globals and empties the name pool; handles and values
    // set any earlier would be lost.
    setLevelGlobals();
    // A failed read does not stop the load. With no zone entries, no zones or record objects are
    // made, but fixed objects such as the camera and the origin still are.
    if (!readLevelFile(m_name))
        logError("Level %s loads without its level file\n", m_name.c_str());
    GsZoneTrackingManager::instance()->rezoneAll();
    loadContents();
}

BcString GsLevel::levelDirectory() const
{
    BcString directory("level/");
    directory.append(m_name);
    directory.append("/");
    return directory;
}

void GsLevel::loadContents()
{
    printDots();
    BcConsole::print("      Level: %s", m_name.c_str());
    printDots();

    removeDirectoryAlias("#leveldir");
    addDirectoryAlias("#leveldir", levelDirectory());

    // loadContents can also be called without load. Zones left from before would shift the new
    // ones away from their records, which are matched by index.
    releaseZones();
    // Must come before loadGeometry, where loading the evaluators already draws from the budget.
    m_budget.reset();
    BcString geometryPath;
    geometryPath.format("level\\%s\\%s%s", m_name.c_str(), m_name.c_str(), ".geometry");
    // Order matters for these three calls: the first makes the zones, the second writes settings
    // into them, and the third computes bounds over them.
    loadGeometry(geometryPath);
    applyZoneSettings();
    createObjects();
    GsCameraManager::instance()->createControllers();
    GsMessageRegistry::instance()->initSpecialNames();
    if (RcRenderer::hasInstance())
        RcRenderer::instance()->reportTextures();

    if (BcConsole* console = BcConsole::instance())
        console->setDisplayMode(4);
    BcConsole::print("%s", "|4294967040Type 'help' for a list of user/predefined commands");
    if (firstLoadOfRun())
    {
        firstLoadOfRun() = false;
        BcConsole::print("Load Time %f", BcTimer::instance()->seconds());
    }

    BcFrameClock::instance()->reset();
    BcGraphFactory::instance()->updateDisplacementMaps(0.0f);
    RcShaderManager::instance()->update(0.0f);
}

// Makes a zone for each zone of the level file whatever state the geometry is in. A missing or
// damaged file costs the brushes, not the zones, so settings and objects can still be attached to
// them.
void GsLevel::loadGeometry(const BcString& path)
{
    BcConsole::print("%s", "Creating Zone Group");
    BcConsole::print("%s", "|4294967040Loading Render Geometry");

    BcArchive archive;
    const bool opened = archive.open(path, false);
    BcConsole::popOutputLine();

    // The shader and evaluator paths follow the geometry file's own name:
    // "level\dock\dock.geometry" leads to "level\dock\dock.shader" and
    // "level\dock\dock.evaluator".
    BcString drive, directory, levelName, extension;
    path.splitPath(drive, directory, levelName, extension);
    BcString folder("level\\");
    folder.append(levelName);
    folder.append("\\");

    BcConsole::print("%s", "|4294967040Loading Shaders");
    BcString shaderPath(folder);
    shaderPath.append(levelName);
    shaderPath.append(".shader");
    // The group must be found before the zone loop, because readBrushes is handed it.
    RcShaderManager::instance()->find(shaderPath, m_shaderGroup);
    BcConsole::popOutputLine();

    BcConsole::print("%s", "|4294967040Loading Evaluators");
    BcString evaluatorPath(folder);
    evaluatorPath.append(levelName);
    evaluatorPath.append(".evaluator");
    BcEvaluatorLibrary::instance()->load(evaluatorPath, m_evaluators, &m_budget);
    BcConsole::popOutputLine();

    // The file is taken whole and read from memory: its many small fields would otherwise
    // each cost a read from the file.
    std::vector<uint8_t> bytes;
    if (opened)
    {
        const int64_t size = archive.bytesLeft();
        // For an empty, oversized or unreadable file the buffer stays empty, so the stream below
        // has no bytes to give.
        if (size > 0 && size <= 0x7FFFFFFF)
        {
            bytes.resize(static_cast<std::size_t>(size));
            archive.serialise(bytes.data(), static_cast<uint32_t>(size));
            if (archive.failed())
                bytes.clear();
        }
    }
    BcMemoryStream stream(bytes.data(), bytes.size());
    uint32_t geometryZones = 0;
    bool readable = false;
    if (!opened)
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsLevel");
    else
    {
        // These 11 bytes are read just to move the stream on to the visibility data. The zone
        // count comes after that, then the zone blocks, so the reads must keep this order.
        uint8_t header[11];
        stream.serialise(header, sizeof(header));
        if (!stream.failed() && GsVisWorld::instance()->read(stream))
        {
            readFromStream(stream, &geometryZones);
            readable = !stream.failed();
        }
        if (!readable)
            logError("Geometry file %s is damaged before its zones\n", path.c_str());
    }
    const uint32_t levelZones = static_cast<uint32_t>(levelZoneCount());
    if (readable && geometryZones > levelZones)
        logError("Geometry file %s has %u zones, the level file %u; the extra ones are not read\n",
                 path.c_str(), geometryZones, levelZones);

    BcString brushPath(levelName);
    brushPath.append("\\");
    // The level file's count rules. With 12 geometry zones and 10 level zones, 10 are made and 2
    // blocks stay unread; with the numbers swapped, the last 2 zones have no brushes.
    for (uint32_t i = 0; i < levelZones; ++i)
    {
        // The zone's name is a string reference at byte 12 of its record. The record cannot be
        // null here, as i stays below levelZoneCount.
        const char* name = levelString(recordWord(zoneRecord(static_cast<int32_t>(i)), 12));
        BcConsole::print("|4294967040Creating Zone %u '%s'", i + 1, name ? name : "");
        auto* zone = new GsZone(BcString(name ? name : ""));
        if (readable && i < geometryZones &&
            !zone->readBrushes(stream, brushPath, m_shaderGroup.get()))
        {
            // Where the next zone's block starts is unknown after a damaged brush.
            logError("Geometry file %s: zone %u is damaged; later zones have no brushes\n",
                     path.c_str(), i + 1);
            readable = false;
        }
        // The zone is added even when its brushes failed, which keeps its index equal to that of
        // its record.
        addZone(zone);
        BcConsole::popOutputLine();
    }
    archive.close();
}

void GsLevel::applyZoneSettings()
{
    for (int32_t i = 0; i < zoneCount(); ++i)
    {
        GsZone* zone = m_zones[static_cast<std::size_t>(i)];
        const uint8_t* r = zoneRecord(i);
        zone->zoneIndex = i;
        // A zone beyond the level file's table has no record, so it gets its index and nothing
        // else.
        if (!r)
            continue;
        zone->recordValues[0] = recordWord(r, 100);
        zone->recordValues[1] = recordWord(r, 104);
        // Colours are stored apart from their strength and multiplied here, leaving the fourth
        // component at 1. Colour (0.5, 1, 0.2) at strength 2 becomes (1, 2, 0.4), so components
        // may exceed 1.
        const float ambient = recordFloat(r, 64);
        const BcVector3 ambientColour = recordVector(r, 52) * ambient;
        zone->ambientColour = {ambientColour.x, ambientColour.y, ambientColour.z, 1.0f};
        const float intensity = recordFloat(r, 80);
        const BcVector3 lightColour = recordVector(r, 68) * intensity;
        zone->lightColour = {lightColour.x, lightColour.y, lightColour.z, 1.0f};
        const BcVector3 direction = recordVector(r, 84);
        // Scales the direction to length 1: (0, -4, 3) has squared length 25 and becomes (0, -0.8,
        // 0.6). Below a length of about 0.001 it becomes zero instead, which avoids dividing by
        // almost nothing.
        const float squared = direction.dot(direction);
        zone->lightDirection = squared < 0.000001f ? BcVector3(0.0f, 0.0f, 0.0f)
                                                   : direction * (1.0f / std::sqrt(squared));
        const BcVector3 fog = recordVector(r, 24);
        zone->fogColour = {fog.x, fog.y, fog.z, 1.0f};
        // The fog distances are string references, not floats, so their text is parsed.
        // levelString cannot give null here, because a zone record exists only while there is a
        // block.
        zone->fogNear.parse(BcString(levelString(recordWord(r, 40))));
        zone->fogFar.parse(BcString(levelString(recordWord(r, 48))));
        const char* sound = levelString(recordWord(r, 116));
        zone->soundName = BcString(sound && *sound ? sound : "silent");
        zone->environmentName = BcString(levelString(recordWord(r, 20)));
        zone->soundLayers[0] = recordWord(r, 120);
        zone->soundLayers[1] = recordWord(r, 124);
        zone->extraValue = recordWord(r, 128);
    }
}

void GsLevel::createObjects()
{
    BcResourceManager::instance()->pushLevel();
    // Remembers that a resource level was pushed, so that unload pops exactly that one.
    m_resourceLevelPushed = true;

    new GsCameraObject("camera");
    new GsActiveCamera();
    GsMessageTargetRegistry* targets = GsMessageTargetRegistry::instance();
    targets->remove(new GsWorldObject("origin", originTransform()));
    targets->remove(new GsMessageTarget("global"));
    targets->remove(new GsMessageTarget("world"));

    GsEditorObjectTypeRegistry& types = GsEditorObjectTypeRegistry::instance();
    for (std::size_t i = 0; i < m_zoneRecords.size(); ++i)
        for (uint32_t offset : m_zoneRecords[i])
        {
            // The offset was checked by indexBlock, and the block must not be replaced while this
            // loop runs, because the record pointer leads straight into it.
            const uint8_t* record = m_block.data() + offset;
            const char* typeName = levelString(recordWord(record, 8));
            // The last argument is how many bytes remain from the record to the end of the file: a
            // record at byte 4800 of a 5000-byte block gets 200.
            types.create(record, static_cast<int32_t>(i), BcString(typeName ? typeName : ""),
                         static_cast<uint64_t>(m_blockSize) - offset);
        }
    // Comes after create has run for every record, so that what they requested is loaded in one
    // pass before the instances are made.
    BcResourceManager::instance()->loadRequested();
    types.createInstances();
    types.postLoadAll();
    types.destroyOwnedObjects();
    m_budget.reportTotals(levelFilePath().c_str());

    // The states are built once the load pass has loaded the animations the records asked for.
    if (GsAnimLibrary::hasInstance() && GsAnimLibrary::instance()->entryCount() > 0)
        GsAnimLibrary::instance()->buildStateList();
    computeBounds();

    m_camera = std::make_unique<GsCamera>();
    m_camera->setPerspective(60.0f, 1.3f, 6.0f, 80000.0f);
    // The display system gets a plain pointer while the level keeps ownership, so releaseData must
    // detach the camera before destroying it.
    BcDisplaySystem::instance()->setCamera(m_camera.get());
}

void GsLevel::computeBounds()
{
    m_box.setEmptyFloatMax();
    for (GsZone* zone : m_zones)
    {
        const BcBox& box = zone->computeBounds();
        // Two opposite corners are enough for an axis-aligned box. Zones spanning 0 to 10 and 5 to
        // 30 on one axis give a level box from 0 to 30 on it.
        m_box.addPoint(box.minimum());
        m_box.addPoint(box.maximum());
    }
    // The sky zones are gathered once for all zones.
    const GsSkyBoxSearch skies = GsSkyBoxSearch::ofZones(m_zones);
    for (GsZone* zone : m_zones)
        zone->computeFarDistance(skies);
}

void GsLevel::setLevelGlobals()
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    // This name is only interned, while the other two globals are also set to 0 at the start of
    // each load.
    m_actionButton = objects->objectName("gv_ActionButton");
    m_actionAvailable = objects->objectName("gv_ActionAvailable");
    m_interestingObject = objects->objectName("gv_interestingobject");
    BcVariant zero;
    zero.setFloat(0.0f);
    GsMessageRegistry::instance()->setGlobal(m_actionAvailable, zero);
    GsMessageRegistry::instance()->setGlobal(m_interestingObject, zero);
}

// ---------------------------------------------------------------- Teardown

bool GsLevel::releaseData()
{
    // Noted before the block is cleared, because the return value tells whether there was one.
    const bool held = !m_block.empty();
    m_block.clear();
    // clear alone keeps the capacity, so this asks for the memory to be given back as well.
    m_block.shrink_to_fit();
    m_blockSize = 0;
    m_zoneEntries.clear();
    m_zoneRecords.clear();
    // Detaches only the level's own camera; one that other code has put in its place is left
    // alone.
    if (BcDisplaySystem::hasInstance() && m_camera &&
        BcDisplaySystem::instance()->camera() == m_camera.get())
        BcDisplaySystem::instance()->setCamera(nullptr);
    m_camera.reset();
    return held;
}

bool GsLevel::releaseZones()
{
    std::vector<GsZone*> zones;
    // The member list is emptied before the first release, so code that runs while a zone goes
    // away cannot reach half-released zones through the level. The local copy also supplies the
    // return value.
    zones.swap(m_zones);
    // The name index holds plain zone pointers and m_indexedZones counts those already entered, so
    // both must be reset together with the list.
    m_zonesByName.clear();
    m_indexedZones = 0;
    for (GsZone* zone : zones)
        zone->release();
    m_evaluators.releaseEvaluators();
    m_shaderGroup = nullptr;
    m_currentZone = nullptr;
    return !zones.empty();
}

void GsLevel::unload()
{
    if (m_firstUnload)
    {
        m_firstUnload = false;
        return;
    }
    // From here on levelString and zoneRecord return null, so later teardown steps must not depend
    // on the block's text or records.
    releaseData();
    if (SndDevice::hasInstance())
        SndDevice::instance()->releaseAllSounds();
    GsMusicManager::instance()->reset();
    GsParticleGroupManager::instance()->clear();
    BcEvaluatorLibrary::instance()->clear();
    GsMessageRegistry* messages = GsMessageRegistry::instance();
    messages->clearGlobals();
    messages->clearSoundScripts();
    messages->clearScripts();
    messages->clearActiveScripts();
    GsObjectRegistry::instance()->releaseDispatchers();

    // Done while the zones and the objects both still exist; the objects are released next, and
    // the zones after them.
    for (GsZone* zone : m_zones)
        zone->clearTypedLists();
    m_currentZone = nullptr;
    // No zone has index -1, so the next choice counts as a change and sends its sound setting,
    // even if it is zone 0 again.
    m_currentZoneIndex = -1;
    GsObjectRegistry::instance()->releaseObjects();
    releaseZones();
    // Only now does nothing hold a handle into the name pool.
    GsObjectRegistry::instance()->emptyNamePool();
    GsProximitySet::instance()->removeAll();
    // The next level places its own camera points.
    if (StaticCamera::hasInstance())
        StaticCamera::instance()->clearPoints();
    if (GsAnimLibrary::hasInstance())
        GsAnimLibrary::instance()->clear();
    // Pop the resource level only when a load pushed one, whatever else was found.
    if (m_resourceLevelPushed)
    {
        // Clearing the flag keeps a second unload, such as the destructor's after an explicit one,
        // from popping again.
        m_resourceLevelPushed = false;
        BcResourceManager::instance()->popLevel();
    }
}

// ---------------------------------------------------------------- Zones

void GsLevel::addZone(GsZone* zone)
{
    // This is the reference that releaseZones gives back.
    zone->addRef();
    // Taken before the append, so the count equals the zone's coming position: the third zone gets
    // index 2.
    zone->zoneIndex = zoneCount();
    m_zones.push_back(zone);
}

GsZone* GsLevel::zoneAt(int32_t index) const
{
    if (index < 0 || index >= zoneCount())
        return nullptr;
    return m_zones[static_cast<std::size_t>(index)];
}

// Enters the zones not yet indexed, then does one hash lookup. With 40 zones the first search adds
// 40 names and the next adds none.
GsZone* GsLevel::findZone(const BcString& name) const
{
    // Zones added since the last search join the index first, in zone order: a name taken
    // by an earlier zone keeps finding that one.
    for (; m_indexedZones < m_zones.size(); ++m_indexedZones)
        m_zonesByName.emplace(m_zones[m_indexedZones]->nameId().string(),
                              m_zones[m_indexedZones]);
    const auto found = m_zonesByName.find(name);
    return found == m_zonesByName.end() ? nullptr : found->second;
}

GsZone* GsLevel::currentZone(int32_t force)
{
    const int32_t locked = GsGameSettings::hasInstance() ? GsGameSettings::instance()->lockZoneVis : 0;
    // Keeps the present zone unless the choice is forced and not locked. Without a current zone
    // one is chosen even under the lock, so the lock holds a zone but does not prevent the first
    // choice.
    if (!((force && !locked) || !m_currentZone))
        return m_currentZone;
    int32_t index = 0;
    if (GsCameraObject* camera = currentCameraObject())
        index = camera->zoneIndex();
    // A camera index outside the zones means zone 0 (none without zones).
    if (index < 0 || index >= zoneCount())
        index = 0;
    GsZone* zone = zoneAt(index);
    // Sent only when the index changes, because refreshCurrentZone forces a new choice twice in
    // every update.
    if (zone && index != m_currentZoneIndex && SndDevice::hasInstance())
        SndDevice::instance()->setZoneSetting(static_cast<int>(zone->soundLayers[0]),
                                              static_cast<int>(zone->soundLayers[1]));
    m_currentZone = zone;
    m_currentZoneIndex = zone ? index : -1;
    return m_currentZone;
}

GsZone* GsLevel::refreshCurrentZone()
{
    // Clearing all the marks first leaves at most one zone marked as current.
    for (GsZone* zone : m_zones)
        zone->current = 0;
    GsZone* zone = currentZone(1);
    if (zone)
        zone->current = 1;
    return zone;
}

int GsLevel::findZoneAt(const BcVector3& position, float depth, BcVector3& hit, int32_t& zoneIndex)
{
    return GsZone::findZoneAt(position, depth, hit, zoneIndex);
}

// ---------------------------------------------------------------- Frame

void GsLevel::update()
{
    // Chosen before the updates, so that they run with a zone that matches where the camera is
    // now.
    refreshCurrentZone();
    GsMessageRegistry::instance()->updateDispatchers();
    GsBrushManager::instance()->updateAll();
    GsMessageTargetRegistry::instance()->updateAll();
    GsWorldObjectManager::instance()->updateAll();
    GsZoneTrackingManager::instance()->updateAll();
    // Chosen again because the updates may have moved the camera. renderFrom starts at
    // m_currentZone, and would otherwise start from the zone the camera has just left.
    refreshCurrentZone();
    GsValueSamplerManager::instance()->sampleAll();
}

void GsLevel::pushReflectionPlane(const BcPlane& plane)
{
    // The values are compared exactly, so planes that differ by rounding, or one plane with its
    // signs reversed, count as different and are queued separately.
    for (const BcPlane& queued : m_planes)
        if (queued.a == plane.a && queued.b == plane.b && queued.c == plane.c &&
            queued.d == plane.d)
            return;
    m_planes.push_back(plane);
}

void GsLevel::render()
{
    renderFrom(m_camera.get());
}

// Draws a reflected pass for each queued plane that faces the eye, last queued first, then the
// main view.
void GsLevel::renderFrom(GsCamera* camera)
{
    m_rendering = 1;
    GsVisManager* vis = GsVisManager::instance();
    GsVisZone* start = m_currentZone;
    // The main view is begun before the queue is drained, so a plane pushed while it is being set
    // up is still drawn in this frame.
    vis->beginView(0, start, camera);
    while (!m_planes.empty())
    {
        // Copied into a member because pop_back destroys the queued element, while m_currentPlane
        // has to stay valid for the whole pass.
        m_drawnPlane = m_planes.back();
        m_planes.pop_back();
        // Without a camera the queue is still emptied, so old planes do not wait for a later
        // frame.
        if (!camera)
            continue;
        const BcVector3 eye = camera->eye();
        // This is the eye's side of the plane. For the plane y = 2, stored as (0, 1, 0, -2), an
        // eye at y = 5 gives 3 and is drawn, while one at y = 1 gives -1 and is skipped.
        const float s = m_drawnPlane.a * eye.x + m_drawnPlane.b * eye.y +
                        m_drawnPlane.c * eye.z + m_drawnPlane.d;
        if (s < -0.000001f)
            continue;
        m_currentPlane = &m_drawnPlane;
        camera->applyReflected(m_drawnPlane);
        vis->beginView(1, start, camera);
        m_frameObjects.clear();
        vis->drawList(1);
        // Flushed while the camera is still reflected, so that work queued by this pass is not
        // drawn with the restored transform.
        RcRenderer::instance()->flushNow();
        // Put back before the next round, since the side test reads the eye from this same camera.
        camera->setTransform(camera->savedTransform());
        m_rendering = 0;
    }
    // Null tells callers of currentReflectionPlane that no reflected pass is running; it is reset
    // before the main view is drawn.
    m_currentPlane = nullptr;
    if (camera)
        camera->apply();
    // Drops objects queued during the reflected passes, so the list holds just those the main view
    // adds.
    m_frameObjects.clear();
    vis->drawList(0);
    // Clears the zones' marks at the end, so the next view does not start with this one's.
    for (GsZone* zone : m_zones)
        zone->setRendered(0);
}
