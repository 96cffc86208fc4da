#pragma once

#include "base/BcHashTable.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>

// How every corona of one name looks: shared by reference count, found by its lower-cased
// name. A new definition holds the values below and nothing changes them afterwards; its
// texture name is empty, so its coronas draw no quad (they still fade).
class CoronaDefinition
{
public:
    explicit CoronaDefinition(const BcString& lowerName);
    // Leaves the table, so that a later lookup of the name makes a new definition.
    virtual ~CoronaDefinition();
    CoronaDefinition(const CoronaDefinition&) = delete;
    CoronaDefinition& operator=(const CoronaDefinition&) = delete;

    int32_t& referenceCount() { return m_referenceCount; }

    BcString name;
    BcString texture;               // bitmap requested for every corona of the definition
    float spritescale = 0.01f;      // size factor
    float alpha = 0.7f;             // sprite alpha
    float SpinUpDownSpeed = 0.0f;   // radians per second while fading
    float SpinSpeed = 0.017453292f; // radians per second while fully faded in
    float growtime = 0.17f;         // fade-in seconds
    float shrinktime = 0.17f;       // fade-out seconds
    float PerspectiveFalloffDist = 0.0f; // distance over which the size blends to screen size
    float FalloffClamp = 0.0f;      // distance limit of that blend (0: none)
    float MaxViewDistance = 8000.0f;
    int32_t Occlude = 1;            // line-of-sight test; also the screen-edge effects
    int32_t UseStandardPerspective = 0;
    int32_t MoveWithCamera = 0;     // position relative to the eye
    int32_t SimulateLensRefraction = 1;
    int32_t ViewportCull = 1;       // tight visibility box
    int32_t ShrinkAtScreenEdge = 1;
    int32_t FadeAtScreenEdge = 1;

private:
    int32_t m_referenceCount = 0;
};

// The definitions by lower-cased name. Its end deletes those nobody holds.
class CoronaDefinitionTable : public BcSingletonObject<CoronaDefinitionTable>
{
    BC_DECLARE_CLASS(CoronaDefinitionTable, BcSingletonObject<CoronaDefinitionTable>)

public:
    CoronaDefinitionTable() = default;
    ~CoronaDefinitionTable() override;

    // The definition of the lower-cased name, made with the default values on first use
    // (reference count 0: the first holder takes it).
    CoronaDefinition* find(const BcString& name);
    void forget(const BcString& lowerName);
    int32_t count() const { return m_table.count(); }

private:
    BcHashTable<BcString, CoronaDefinition*> m_table;
    bool m_closing = false;
};

// The shared definition of the name (case ignored), made on first use.
CoronaDefinition* findCoronaDefinition(const BcString& name);
