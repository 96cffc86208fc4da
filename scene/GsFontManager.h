#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

class GsFont;

// Loads each ".font" script once and shares the font by its path; also holds the scratch
// every print works in (one text buffer and the layout's line tables), which makes printing
// non-reentrant. Main thread only.
class GsFontManager : public BcSingletonObject<GsFontManager>
{
    BC_DECLARE_CLASS(GsFontManager, BcSingletonObject<GsFontManager>)

public:
    // Formatted text is cut to kTextLimit - 1 characters; lines past kLineLimit are dropped.
    static constexpr uint32_t kTextLimit = 8192;
    static constexpr uint32_t kLineLimit = 64;

    struct Scratch
    {
        char text[kTextLimit] = {};
        int32_t lineCount[kLineLimit] = {}; // characters of each line
        int64_t lineWidth[kLineLimit] = {}; // virtual units
    };

    // The fonts are not owned: they outlive the manager and only leave its list.
    GsFontManager() = default;

    // The font of the script at `path`, read on first use; one reference is added for the
    // caller every time. Null (with nothing added) when the script does not start with "font".
    GsFont* load(const char* path);
    // The listed font whose name is `name` ignoring case, or null.
    GsFont* find(const BcString& name) const;
    // Takes the font off the list (its destructor does).
    void remove(GsFont* font);

    uint32_t fontCount() const { return static_cast<uint32_t>(m_fonts.size()); }
    Scratch& scratch() { return m_scratch; }

private:
    GsFont* readFontFile(const BcString& path);

    std::vector<GsFont*> m_fonts;
    Scratch m_scratch;
};
