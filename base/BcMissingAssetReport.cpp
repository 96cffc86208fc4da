/*
 * Keeps one set of case-folded names per kind and logs a name only when its set did not hold it
 * yet. The counts are the sizes of those sets, so clear both zeroes them and lets old names be
 * logged again.
 */
#include "base/BcMissingAssetReport.h"

#include "base/BcLog.h"

#include <cctype>

namespace
{

// Indexed by Kind, so the order must follow the enum.
constexpr const char* kKindNames[BcMissingAssetReport::kKindCount] = {
    "file",       "texture",      "movie label",     "audio cue",
    "audio bank", "camera point", "animation state", "string-table item",
};

// Names from data were written for a file system that ignores case, and so do the lookups.
std::string foldedName(const char* name)
{
    std::string folded(name);
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

const char* BcMissingAssetReport::kindName(Kind kind)
{
    return kind >= 0 && kind < kKindCount ? kKindNames[kind] : "asset";
}

bool BcMissingAssetReport::report(Kind kind, const char* name, const char* who)
{
    if (kind < 0 || kind >= kKindCount)
        return false;
    name = name ? name : "";
    who = who ? who : "";
    // The asker is not part of the key: "A.dds" and then "a.DDS" from another caller logs once.
    if (!m_names[kind].insert(foldedName(name)).second)
        return false;
    logError("missing %s: %s (%s)\n", kKindNames[kind], name, who);
    return true;
}

uint32_t BcMissingAssetReport::count(Kind kind) const
{
    return kind >= 0 && kind < kKindCount ? static_cast<uint32_t>(m_names[kind].size()) : 0u;
}

uint32_t BcMissingAssetReport::total() const
{
    uint32_t sum = 0;
    for (const auto& names : m_names)
        sum += static_cast<uint32_t>(names.size());
    return sum;
}

void BcMissingAssetReport::clear()
{
    for (auto& names : m_names)
        names.clear();
}
