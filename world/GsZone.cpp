/*
 * Holds what one zone of a level contains and works out how it is shown. Objects are entered in
 * one or more pointer lists and counted in zoneListings, so that a dying object can be removed
 * from them without a needless search; some lists also hold a reference, others just point.
 * visit() marks the zone rendered, moves the ambient fade on and has the visible objects update
 * their render items, while removals asked for meanwhile wait in m_pending. Brush geometry is read
 * from a stream into two maps by id, which the zone owns. computeBounds() has to come before
 * computeFarDistance(), which measures from the box it builds.
 */
#include "world/GsZone.h"

#include "base/BcConsole.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcStream.h"
#include "objects/Brush.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsRenderBrush.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "scene/GsCollisionHit.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsSkyBoxSearch.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"
#include "world/GsZoneObject.h"

#include <algorithm>
#include <cmath>

namespace
{
// Every entry of a zone list is counted in its object's zoneListings.
template <class T> void listIn(std::vector<T*>& list, T* object)
{
    // The entry and the count change together; a count that is too low would make forgetEverywhere
    // stop before the last entry is gone.
    list.push_back(object);
    ++object->zoneListings;
}

// Removes one entry at most, and lowers the count only if there was one, so it may be called for
// an object the list does not hold.
template <class T> void eraseFirst(std::vector<T*>& list, T* object)
{
    auto found = std::find(list.begin(), list.end(), object);
    if (found == list.end())
        return;
    list.erase(found);
    --object->zoneListings;
}

// The same for an object met while the lists are emptied from their ends, where it stands
// near the end: the last occurrence, which is the first when the object is listed once.
template <class T> void eraseFromEnd(std::vector<T*>& list, T* object)
{
    auto found = std::find(list.rbegin(), list.rend(), object);
    if (found == list.rend())
        return;
    // The base() of a reverse iterator points one element further on, so stepping once first makes
    // it name the element that was found.
    list.erase(std::next(found).base());
    --object->zoneListings;
}

// Removes every entry of the object; returns how many there were.
template <class T> int32_t eraseAll(std::vector<T*>& list, const GsWorldObject* object)
{
    // Compares addresses as base pointers and leaves zoneListings alone; the caller subtracts the
    // number returned.
    const auto kept = std::remove(list.begin(), list.end(), object);
    const int32_t removed = static_cast<int32_t>(list.end() - kept);
    list.erase(kept, list.end());
    return removed;
}

// Blends linearly, with t = 0 giving a and t = 1 giving b: from 0.2 to 0.6 at t = 0.25 is 0.3.
BcVector4 mix(const BcVector4& a, const BcVector4& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
}

// The segment cast that finds zones matches the volumes of "CollideWith_ZoneTrace" brushes.
constexpr uint32_t kZoneTraceMask = 0x100;
} // namespace

GsZone::GsZone(const BcString& name) : GsMessageTarget(name)
{
    GsMessageTargetRegistry::instance()->remove(this);
}

GsZone::~GsZone()
{
    // The objects are released before the brush data below is deleted, because a Brush among them
    // uses that data.
    clearTypedLists();
    // The brushes belong to the zone; a Brush object only uses them.
    for (auto it = m_renderBrushes.begin(); it != m_renderBrushes.end(); ++it)
        delete it.value();
    for (auto it = m_collisionBrushes.begin(); it != m_collisionBrushes.end(); ++it)
        delete it.value();
}

void GsZone::addObject(GsWorldObject* object)
{
    // The one reference taken here belongs to the entry in m_objects. The entries in m_visible and
    // m_brushes add to zoneListings but hold no reference, so an object that passes both casts is
    // counted three times and referenced once.
    object->addRef();
    listIn(m_objects, object);
    if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
        listIn(m_visible, visible);
    if (Brush* brush = bcCast<Brush>(object))
        listIn(m_brushes, brush);
}

void GsZone::addVisible(GsVisibleObject* object)
{
    // No reference is taken and m_objects is not touched, so the entry does not keep the object
    // alive.
    listIn(m_visible, object);
}

void GsZone::addBrush(Brush* brush)
{
    listIn(m_brushes, brush);
}

void GsZone::addTyped(std::vector<GsWorldObject*>& list, GsWorldObject* object)
{
    // Unlike addVisible and addBrush, this list holds a reference, which clearTypedLists gives
    // back.
    object->addRef();
    listIn(list, object);
}

void GsZone::removeObject(GsWorldObject* object)
{
    // Erasing during visit() would shift m_visible under its index and skip an object, and the
    // release could destroy one still waiting in the second pass. The waiting entry is counted
    // like any other.
    if (visiting)
        listIn(m_pending, object);
    else
        removeNow(object);
}

// Expects an object that addObject entered, since the reference is released whether or not an
// entry is found. The release comes last because it may destroy the object, which the erasing
// before it still needs.
void GsZone::removeNow(GsWorldObject* object)
{
    if (Brush* brush = bcCast<Brush>(object))
        eraseFirst(m_brushes, brush);
    if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
        eraseFirst(m_visible, visible);
    eraseFirst(m_objects, object);
    object->release();
}

void GsZone::flushRemovals()
{
    std::vector<GsWorldObject*> pending;
    // The waiting list is emptied before anything is released, so changes a release makes to
    // m_pending do not disturb this walk.
    pending.swap(m_pending);
    for (GsWorldObject* object : pending)
    {
        // Takes back the count of the waiting entry; removeNow lowers it for the other lists.
        --object->zoneListings;
        removeNow(object);
    }
}

bool GsZone::containsObject(const GsWorldObject* object) const
{
    // An object that no zone lists is in none.
    return object->zoneListings > 0 &&
           std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

// Drops the entries without releasing any reference, as it is meant for an object that is already
// dying.
void GsZone::forgetObject(GsWorldObject* object)
{
    int32_t removed = 0;
    for (std::vector<GsWorldObject*>* list :
         {&m_objects, &m_pending, &m_playerStubs, &m_atmospheres, &m_omniLights, &m_planeLights})
        removed += eraseAll(*list, object);
    // Matching by address needs no cast to the derived kind, so this also works while the object
    // is being destroyed.
    removed += eraseAll(m_visible, object);
    removed += eraseAll(m_brushes, object);
    object->zoneListings -= removed;
}

void GsZone::forgetEverywhere(GsWorldObject* object)
{
    // The usual death, after the zones have let go, costs nothing here: only an object still
    // listed somewhere is looked for, zone by zone, until its last entry is gone.
    if (object->zoneListings <= 0)
        return;
    // The loop ends as soon as the count reaches 0, so zones after the one with the last entry are
    // not searched.
    if (GsLevel* level = GsLevel::current())
        for (int32_t i = 0; i < level->zoneCount() && object->zoneListings > 0; ++i)
            level->zoneAt(i)->forgetObject(object);
}

void GsZone::clearTypedLists()
{
    logMessage("Flush ZAO Begin");
    // From the end, one reference each: an object someone else still holds survives.
    while (!m_objects.empty())
    {
        GsWorldObject* object = m_objects.back();
        // The entry and its count go before the release, so an object that dies from it is no
        // longer listed here.
        m_objects.pop_back();
        --object->zoneListings;
        // The brushes and visible objects were listed in the objects' order, so each is
        // found at (or near) the end of its list.
        if (Brush* brush = bcCast<Brush>(object))
            eraseFromEnd(m_brushes, brush);
        if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
            eraseFromEnd(m_visible, visible);
        object->release();
    }
    // What is left is listed here only (a listed object is alive: it is forgotten as it dies).
    for (GsVisibleObject* object : m_visible)
        --object->zoneListings;
    for (Brush* brush : m_brushes)
        --brush->zoneListings;
    m_visible.clear();
    m_brushes.clear();
    logMessage("...Flush ZAO End\n");
    for (std::vector<GsWorldObject*>* list :
         {&m_playerStubs, &m_atmospheres, &m_omniLights, &m_planeLights})
    {
        std::vector<GsWorldObject*> objects;
        // The list is already empty when the releases start, so a dying object cannot change the
        // vector being walked.
        objects.swap(*list);
        // All counts are lowered before the first release. An object that dies in the second loop
        // then no longer counts these entries, and forgetEverywhere need not search for them.
        for (GsWorldObject* object : objects)
            --object->zoneListings;
        for (GsWorldObject* object : objects)
            object->release();
    }
    // The portals go with the level's objects after this; each would look itself up in
    // these lists as it dies, a search through every portal of the zone.
    portals.clear();
    unclippedPortals.clear();
    visiblePortals.clear();
}

// Stops at the first damaged entry and returns false. Brushes read up to then stay in the maps and
// are deleted with the zone.
bool GsZone::readBrushes(BcStream& stream, const BcString& brushPath, RcShaderGroup* shaderGroup)
{
    // The count is checked against the stream before the loop: a count of 3 needs at least 15
    // bytes, one for the kind and four for the id of each brush.
    uint32_t count = 0;
    readFromStream(stream, &count);
    // Each brush is at least its kind and id.
    if (stream.failed() || !stream.checkCount(count, 5))
    {
        logError("Zone %s: brush count %u does not fit the geometry file\n", nameId().string().c_str(), count);
        return false;
    }
    for (uint32_t k = 1; k <= count; ++k)
    {
        uint8_t kind = 0;
        uint32_t id = 0;
        stream.serialise(&kind, 1);
        readFromStream(stream, &id);
        if (stream.failed())
        {
            logError("Zone %s: geometry file ends inside brush %u\n", nameId().string().c_str(), k);
            return false;
        }
        if (kind == 'r')
        {
            auto* brush = new GsRenderBrush(shaderGroup);
            BcConsole::print("|4294967040 %.3u Creating Render Brush", k);
            const bool read = brush->read(stream, brushPath);
            // Comes before the check of the result, so the console line is taken back after a
            // failed read too.
            BcConsole::popOutputLine();
            if (!read)
            {
                // The brush is not in the map yet, so nothing else would delete it.
                delete brush;
                logError("Zone %s: render brush %u is damaged\n", nameId().string().c_str(), k);
                return false;
            }
            // When an id occurs twice the later brush wins. The earlier one is deleted here
            // because the map is about to lose its only pointer to it.
            GsRenderBrush* previous = nullptr;
            if (m_renderBrushes.find(id, &previous))
                delete previous;
            m_renderBrushes.insert(id, brush, 1);
        }
        else if (kind == 'c')
        {
            auto* shape = new GsObjectCollisionShape();
            BcConsole::print("|4294967040 %.3u Creating Collision Brush", k);
            const bool read = shape->read(stream, brushPath);
            BcConsole::popOutputLine();
            if (!read)
            {
                delete shape;
                logError("Zone %s: collision brush %u is damaged\n", nameId().string().c_str(), k);
                return false;
            }
            // The same replacement rule as for render brushes; the two kinds have separate maps,
            // so a render brush and a collision brush may share an id.
            GsObjectCollisionShape* previous = nullptr;
            if (m_collisionBrushes.find(id, &previous))
                delete previous;
            m_collisionBrushes.insert(id, shape, 1);
        }
        else
        {
            // The body's length is unknown: nothing after it can be read.
            logError("Zone %s: unknown brush kind %u at brush %u; the rest is not read\n",
                     nameId().string().c_str(), static_cast<unsigned>(kind), k);
            return false;
        }
    }
    return true;
}

GsRenderBrush* GsZone::renderBrush(uint32_t id) const
{
    // Starts as null, which is the answer when the id is not in the map.
    GsRenderBrush* brush = nullptr;
    m_renderBrushes.find(id, &brush);
    return brush;
}

GsObjectCollisionShape* GsZone::collisionBrush(uint32_t id) const
{
    GsObjectCollisionShape* shape = nullptr;
    m_collisionBrushes.find(id, &shape);
    return shape;
}

BcVariant GsZone::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().active)
    {
        BcVariant answer;
        answer.setFloat(static_cast<float>(current));
        return answer;
    }
    return GsMessageTarget::getProperty(property, text);
}

void GsZone::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    const BcString& word = message->name().string();
    auto number = [message](int32_t index) { return message->argumentText(index).number(); };
    if (!message->isCommand() && word.compareNoCase("sceneambient") == 0)
    {
        // Starts from the colour reached so far, so a new fade that interrupts another one goes on
        // without a jump.
        m_fadeStart = m_sceneAmbient;
        m_fadeTarget = {number(0), number(1), number(2), 1.0f};
        m_fadeStartTime = static_cast<float>(BcFrameClock::instance()->gameTime());
        // Without a fourth argument the duration is 0, and visit() shows the target as soon as the
        // game time has passed the start.
        m_fadeDuration = message->argumentCount() >= 4 ? number(3) : 0.0f;
    }
    else if (!message->isCommand() && word.compareNoCase("fogcolour") == 0)
    {
        fogColour = {number(0), number(1), number(2), 1.0f};
    }
    else
    {
        GsMessageTarget::handleMessage();
        return;
    }
    finishMessage();
}

void GsZone::visit()
{
    // Comes first so that a zone that was hidden shows its objects again before they update their
    // render items.
    setRendered(1);

    const float t = static_cast<float>(BcFrameClock::instance()->gameTime());
    // A fade started at 10 with a duration of 4 has gone a quarter of the way at 11 and has
    // reached its target after 14. With a duration of 0, any later time is caught here and the
    // start time itself by the elapsed test below, so the division is not reached.
    if (m_fadeStartTime + m_fadeDuration < t)
        m_sceneAmbient = m_fadeTarget;
    else
    {
        const float elapsed = t - m_fadeStartTime;
        if (elapsed <= 0.0f)
            m_sceneAmbient = m_fadeStart;
        else if (elapsed > m_fadeDuration)
            m_sceneAmbient = m_fadeTarget;
        else
            m_sceneAmbient = mix(m_fadeStart, m_fadeTarget, elapsed / m_fadeDuration);
    }

    // From here until it is cleared, removeObject puts objects aside instead of taking them out of
    // the lists.
    visiting = 1;
    std::vector<GsVisibleObject*> later;
    // By index: an object's update may add visible objects to the zone.
    for (std::size_t i = 0; i < m_visible.size(); ++i)
    {
        // The size is read again on every round, so an object added by an update is still handled
        // in this visit.
        GsVisibleObject* object = m_visible[i];
        if (!object->drawEnabled)
            continue;
        if (object->drawMode == 1)
            object->updateRenderItems();
        else if (object->drawMode == 2)
            later.push_back(object);
    }
    for (GsVisibleObject* object : later)
        object->updateRenderItems();
    // Cleared before the flush, so that a removal set off by one of its releases is done at once
    // and does not wait for the next visit.
    visiting = 0;
    flushRemovals();
}

void GsZone::beginDraw()
{
    RcShaderManager::instance()->setDefaultFogEnabled(0);
}

void GsZone::setAllHidden(bool hidden)
{
    // Entries that are not zone objects have no hidden state to set and are passed over.
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (GsZoneObject* object = bcCast<GsZoneObject>(m_objects[i]))
            object->setZoneHidden(hidden);
}

// Counts down so that one missed drawing does not hide the zone. A call with a flag sets 2; the
// first call without one leaves 1, and the second reaches 0 and hides the objects. They are told
// only when the count leaves or reaches 0, not on every call.
void GsZone::setRendered(int32_t flag)
{
    const int32_t before = m_rendered;
    if (flag)
        m_rendered = 2;
    else if (m_rendered > 0)
        --m_rendered;
    if (before == 0 && m_rendered != 0)
        setAllHidden(false);
    else if (before != 0 && m_rendered == 0)
        setAllHidden(true);
}

const BcBox& GsZone::computeBounds()
{
    // Starts from an empty box that grows with each point. Without brushes it stays empty, which
    // computeFarDistance tests for.
    m_box.setEmptyFloatMax();
    for (Brush* brush : m_brushes)
    {
        BcBox local;
        brush->computeBounds(local);
        if (brush->transform())
        {
            BcMatrix4 matrix;
            brush->transform()->toMatrix(matrix);
            // The brush's box is moved by its transform before its corners are added; a brush
            // without a transform is taken as it stands.
            local.transform(matrix);
        }
        m_box.addPoint(local.minimum());
        m_box.addPoint(local.maximum());
        if (brush->isSkyBox())
            m_sky = 1;
    }
    return m_box;
}

// Measures from this zone's box to the other zone's, and is 0 if the other has no sky box brush.
// Both boxes must have been computed.
float GsZone::skyDistance(const GsZone& other) const
{
    if (std::none_of(other.m_brushes.begin(), other.m_brushes.end(),
                     [](Brush* brush) { return brush->isSkyBox(); }))
        return 0.0f;
    return GsSkyBoxSearch::farthestCornerDistance(m_box, other.m_box);
}

void GsZone::computeFarDistance()
{
    GsLevel* level = GsLevel::current();
    // Builds the search over all zones of the level for this one call; a caller handling several
    // zones can build it once and use the other overload.
    computeFarDistance(GsSkyBoxSearch::ofZones(level ? level->zones() : std::vector<GsZone*>()));
}

void GsZone::computeFarDistance(const GsSkyBoxSearch& skies)
{
    const BcVector3& lo = m_box.minimum();
    const BcVector3& hi = m_box.maximum();
    // The fallback for an empty box, whose minimum lies above its maximum. Otherwise the diagonal
    // is used: a box of 30 by 0 by 40 gives 50, and 75 after the factor below if no sky is
    // farther.
    float distance = 5.0f;
    if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)
        distance = (hi - lo).length();
    // Raised to the sky distance of every sky zone; once it reaches the limit the rest
    // cannot change the result.
    distance = skies.farthest(m_box, distance, kFarDistanceLimit);
    m_farDistance = std::min(distance * 1.5f, kFarDistanceLimit);
}

float GsZone::farDistance() const
{
    const float nearValue = fogNear.value();
    const float farValue = fogFar.value();
    // Fog shortens the distance only when its near value lies below its far value. With a far
    // distance of 900 and fog ending at 200, the result is 300.
    if (nearValue < farValue)
        return std::min(m_farDistance, farValue * 1.5f);
    return m_farDistance;
}

int GsZone::findZoneAt(const BcVector3& position, float depth, BcVector3& hit, int32_t& zoneIndex)
{
    // The cast starts 2 above the position, so a point lying on the floor still meets it. The
    // length is measured from there: for y = 10 and a depth of 50 it runs from 12 down to -38.
    const BcVector3 start = position + BcVector3(0.0f, 2.0f, 0.0f);
    const BcVector3 end = start - BcVector3(0.0f, depth, 0.0f);
    GsCollisionHit record;
    // Set to the largest distance so that any hit counts as nearer.
    record.distance = BcBox::floatMax();
    GsCollisionVolume* volume = GsCollisionBroadPhase::instance()->castSegment(
        start, end, kZoneTraceMask, &record, false);
    if (!volume)
        return 0;
    // The volume may belong to something other than a brush shape, or to a shape without an owner,
    // and then there is no zone to name. On every return of 0, hit and zoneIndex keep the caller's
    // values.
    GsObjectCollisionShape* shape = bcCast<GsObjectCollisionShape>(volume->owner());
    if (!shape || !shape->owner())
        return 0;
    zoneIndex = shape->owner()->zoneIndex();
    hit = record.point;
    return 1;
}
