/*
 * Turns animation declarations into playable states in two phases. registerAnim() stores an entry
 * and, at the same index, an empty set slot that a request fills during loading. buildStateList()
 * then makes states from the filled slots and indexes them by upper-cased name for findState().
 * Registrations must come before the build, since one added later gets no state; clear() starts
 * the cycle again.
 */
#include "models/GsAnimLibrary.h"

#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTokeniser.h"
#include "models/GsAnim.h"
#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimStateList.h"

#include <memory>

namespace
{

constexpr uint32_t kStateCapacity = 32;

BcString upperCased(const BcString& text)
{
    BcString upper(text);
    upperCaseLatin1(upper);
    return upper;
}

} // namespace

GsAnimLibrary::~GsAnimLibrary()
{
    clear();
}

// The pointer leads into a vector, so the next registerAnim() that adds an entry, or clear(), can
// invalidate it.
const GsAnimLibraryEntry* GsAnimLibrary::findEntry(const BcString& name) const
{
    const BcString upper = upperCased(name);
    for (const GsAnimLibraryEntry& entry : m_entries)
    {
        if (entry.name == upper)
            return &entry;
    }
    return nullptr;
}

void GsAnimLibrary::registerAnim(const BcString& name, const BcString& file, int32_t moves,
                                 GsAnimState* next)
{
    GsAnimLibraryEntry entry;
    entry.name = upperCased(name);
    entry.file = upperCased(file);
    entry.next = next;
    entry.moves = moves;
    // Only the first entry of the name is compared; a registration that differs from it is
    // appended as a further entry.
    if (const GsAnimLibraryEntry* same = findEntry(entry.name))
    {
        if (same->moves == entry.moves && same->next == entry.next && same->file == entry.file)
            return;
    }
    m_entries.push_back(entry);
    m_sets.push_back(nullptr);
    // Each registration loads a set of its own under a generated name.
    std::unique_ptr<char[]> setName(makeUniqueName());
    // The closing null ends the argument list: setFileList() reads on until it meets one.
    GsAnimRequest::create()->setFileList(&m_sets.back(), setName.get(), file.c_str(), nullptr);
}

void GsAnimLibrary::buildStateList()
{
    if (m_built)
        return;
    m_stateList = std::make_unique<GsAnimStateList>(kStateCapacity);
    for (uint32_t i = 0; i < m_entries.size(); ++i)
    {
        const GsAnimLibraryEntry& entry = m_entries[i];
        GsAnim* anim = m_sets[i] ? m_sets[i]->anim(0) : nullptr;
        if (!anim)
        {
            logError("GsAnimLibrary: animation \"%s\" (\"%s\") did not load and has no state\n",
                     entry.name.c_str(), entry.file.c_str());
            continue;
        }
        GsAnimState* state = m_stateList->addState(anim, entry.next);
        anim->setLockedAxes(entry.moves ? (GsAnim::lockX | GsAnim::lockZ) : 0);
        // Entries skipped above get no state, so a state's number can differ from its entry's; the
        // state's own index is stored.
        m_nameIndex.insert(entry.name, state->index(), 0);
    }
    m_built = true;
}

// Before the build the answer is null without a report; after it, an unknown name is reported as
// the caller spelled it.
GsAnimState* GsAnimLibrary::findState(const BcString& name) const
{
    int32_t index = -1;
    if (!m_stateList)
        return nullptr;
    if (!m_nameIndex.find(upperCased(name), &index))
    {
        reportMissingAsset(BcMissingAssetReport::kAnimationState, name.c_str(), "GsAnimLibrary");
        return nullptr;
    }
    return m_stateList->state(index);
}

void GsAnimLibrary::clear()
{
    m_stateList.reset();
    // Destroys the slots that requests write to, so no request for them may still be waiting to
    // load.
    m_sets.clear();
    m_nameIndex.clear();
    m_entries.clear();
    m_built = false;
}
