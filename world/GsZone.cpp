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
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"
#include "world/GsZoneObject.h"

#include <algorithm>
#include <cmath>

namespace
{
template <class T> void eraseFirst(std::vector<T*>& list, const void* object)
{
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end())
        list.erase(found);
}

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
    clearTypedLists();
    // The brushes belong to the zone; a Brush object only uses them.
    for (auto it = m_renderBrushes.begin(); it != m_renderBrushes.end(); ++it)
        delete it.value();
    for (auto it = m_collisionBrushes.begin(); it != m_collisionBrushes.end(); ++it)
        delete it.value();
}

void GsZone::addObject(GsWorldObject* object)
{
    object->addRef();
    m_objects.push_back(object);
    if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
        m_visible.push_back(visible);
    if (Brush* brush = bcCast<Brush>(object))
        m_brushes.push_back(brush);
}

void GsZone::addVisible(GsVisibleObject* object)
{
    m_visible.push_back(object);
}

void GsZone::addBrush(Brush* brush)
{
    m_brushes.push_back(brush);
}

void GsZone::addTyped(std::vector<GsWorldObject*>& list, GsWorldObject* object)
{
    object->addRef();
    list.push_back(object);
}

void GsZone::removeObject(GsWorldObject* object)
{
    if (visiting)
        m_pending.push_back(object);
    else
        removeNow(object);
}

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
    pending.swap(m_pending);
    for (GsWorldObject* object : pending)
        removeNow(object);
}

bool GsZone::containsObject(const GsWorldObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void GsZone::forgetObject(const void* object)
{
    for (std::vector<GsWorldObject*>* list :
         {&m_objects, &m_pending, &m_playerStubs, &m_atmospheres, &m_omniLights, &m_planeLights})
        list->erase(std::remove(list->begin(), list->end(), object), list->end());
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), object), m_visible.end());
    m_brushes.erase(std::remove(m_brushes.begin(), m_brushes.end(), object), m_brushes.end());
}

void GsZone::forgetEverywhere(const void* object)
{
    if (GsLevel* level = GsLevel::current())
        for (int32_t i = 0; i < level->zoneCount(); ++i)
            level->zoneAt(i)->forgetObject(object);
}

void GsZone::clearTypedLists()
{
    logMessage("Flush ZAO Begin");
    // From the end, one reference each: an object someone else still holds survives.
    while (!m_objects.empty())
    {
        GsWorldObject* object = m_objects.back();
        m_objects.pop_back();
        if (Brush* brush = bcCast<Brush>(object))
            eraseFirst(m_brushes, brush);
        if (GsVisibleObject* visible = bcCast<GsVisibleObject>(object))
            eraseFirst(m_visible, visible);
        object->release();
    }
    m_visible.clear();
    m_brushes.clear();
    logMessage("...Flush ZAO End\n");
    for (std::vector<GsWorldObject*>* list :
         {&m_playerStubs, &m_atmospheres, &m_omniLights, &m_planeLights})
    {
        std::vector<GsWorldObject*> objects;
        objects.swap(*list);
        for (GsWorldObject* object : objects)
            object->release();
    }
}

bool GsZone::readBrushes(BcStream& stream, const BcString& brushPath, RcShaderGroup* shaderGroup)
{
    uint32_t count = 0;
    readFromStream(stream, &count);
    // Each brush is at least its kind and id.
    if (stream.failed() || !stream.checkCount(count, 5))
    {
        logError("Zone %s: brush count %u does not fit the geometry file", nameId().string().c_str(), count);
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
            logError("Zone %s: geometry file ends inside brush %u", nameId().string().c_str(), k);
            return false;
        }
        if (kind == 'r')
        {
            auto* brush = new GsRenderBrush(shaderGroup);
            BcConsole::print("|4294967040 %.3u Creating Render Brush", k);
            const bool read = brush->read(stream, brushPath);
            BcConsole::popOutputLine();
            if (!read)
            {
                delete brush;
                logError("Zone %s: render brush %u is damaged", nameId().string().c_str(), k);
                return false;
            }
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
                logError("Zone %s: collision brush %u is damaged", nameId().string().c_str(), k);
                return false;
            }
            GsObjectCollisionShape* previous = nullptr;
            if (m_collisionBrushes.find(id, &previous))
                delete previous;
            m_collisionBrushes.insert(id, shape, 1);
        }
        else
        {
            // The body's length is unknown: nothing after it can be read.
            logError("Zone %s: unknown brush kind %u at brush %u; the rest is not read",
                     nameId().string().c_str(), static_cast<unsigned>(kind), k);
            return false;
        }
    }
    return true;
}

GsRenderBrush* GsZone::renderBrush(uint32_t id) const
{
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
        m_fadeStart = m_sceneAmbient;
        m_fadeTarget = {number(0), number(1), number(2), 1.0f};
        m_fadeStartTime = static_cast<float>(BcFrameClock::instance()->gameTime());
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
    setRendered(1);

    const float t = static_cast<float>(BcFrameClock::instance()->gameTime());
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

    visiting = 1;
    std::vector<GsVisibleObject*> later;
    // By index: an object's update may add visible objects to the zone.
    for (std::size_t i = 0; i < m_visible.size(); ++i)
    {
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
    visiting = 0;
    flushRemovals();
}

void GsZone::beginDraw()
{
    RcShaderManager::instance()->setDefaultFogEnabled(0);
}

void GsZone::setAllHidden(bool hidden)
{
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (GsZoneObject* object = bcCast<GsZoneObject>(m_objects[i]))
            object->setZoneHidden(hidden);
}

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
    m_box.setEmptyFloatMax();
    for (Brush* brush : m_brushes)
    {
        BcBox local;
        brush->computeBounds(local);
        if (brush->transform())
        {
            BcMatrix4 matrix;
            brush->transform()->toMatrix(matrix);
            local.transform(matrix);
        }
        m_box.addPoint(local.minimum());
        m_box.addPoint(local.maximum());
        if (brush->isSkyBox())
            m_sky = 1;
    }
    return m_box;
}

float GsZone::skyDistance(const GsZone& other) const
{
    if (std::none_of(other.m_brushes.begin(), other.m_brushes.end(),
                     [](Brush* brush) { return brush->isSkyBox(); }))
        return 0.0f;
    float largest = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        BcVector3 a;
        m_box.corner(i, a);
        for (int j = 0; j < 8; ++j)
        {
            BcVector3 b;
            other.m_box.corner(j, b);
            largest = std::max(largest, (a - b).length());
        }
    }
    return largest;
}

void GsZone::computeFarDistance()
{
    const BcVector3& lo = m_box.minimum();
    const BcVector3& hi = m_box.maximum();
    float distance = 5.0f;
    if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)
        distance = (hi - lo).length();
    if (GsLevel* level = GsLevel::current())
        for (int32_t i = 0; i < level->zoneCount(); ++i)
            distance = std::max(distance, skyDistance(*level->zoneAt(i)));
    m_farDistance = std::min(distance * 1.5f, kFarDistanceLimit);
}

float GsZone::farDistance() const
{
    const float nearValue = fogNear.value();
    const float farValue = fogFar.value();
    if (nearValue < farValue)
        return std::min(m_farDistance, farValue * 1.5f);
    return m_farDistance;
}

int GsZone::findZoneAt(const BcVector3& position, float depth, BcVector3& hit, int32_t& zoneIndex)
{
    const BcVector3 start = position + BcVector3(0.0f, 2.0f, 0.0f);
    const BcVector3 end = start - BcVector3(0.0f, depth, 0.0f);
    GsCollisionHit record;
    record.distance = BcBox::floatMax();
    GsCollisionVolume* volume = GsCollisionBroadPhase::instance()->castSegment(
        start, end, kZoneTraceMask, &record, false);
    if (!volume)
        return 0;
    GsObjectCollisionShape* shape = bcCast<GsObjectCollisionShape>(volume->owner());
    if (!shape || !shape->owner())
        return 0;
    zoneIndex = shape->owner()->zoneIndex();
    hit = record.point;
    return 1;
}
