// The effect's 43 parameters as the host stores them in projects: order, ids, types,
// names, flags and values. The ids are not all equal to the index, nor all distinct.
#pragma once

#include <cstdint>

#include "protocol/host_records.h"
#include "params/string_table.h"
#include "params/control_values.h"
#include "params/param_index.h"

namespace ovfx {

// A parameter without a name: nothing is looked up.
inline constexpr StringId kNoText = static_cast<StringId>(-1);

struct ValueDefinition {
    ValueKind kind;
    StringId label;    // check boxes and buttons
    ColorValue color;  // colours: value and default
};

struct ParameterRow {
    ParamIndex index;
    std::int32_t id;
    ParamType type;
    StringId name;
    std::uint32_t flags;
    std::uint32_t uiFlags;
    ValueDefinition value;
    bool configureGroup;  // configureGroup follows the addition (the tone-wheel group starts)
};

inline constexpr int kDefinedParameterCount = ParamCount - 1;

extern const ParameterRow kParameterTable[kDefinedParameterCount];

}  // namespace ovfx
