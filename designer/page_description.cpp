/*
 * Turns parameter records and shared constant tables into one nested JSON text. Each helper
 * returns a finished JSON fragment as a string, and pageDescription places those fragments in the
 * outer object as they are, so a helper must hand back valid JSON. Only the control list depends
 * on the controls passed in; the other members come from tables and constants. No state is kept
 * between calls.
 */
#include "designer/page_description.h"

#include "conversion/bt601.h"
#include "designer/tonal_vocabulary.h"
#include "looks/colour_matrix.h"
#include "looks/json_text.h"
#include "looks/value_units.h"
#include "params/param_index.h"
#include "protocol/angle_format.h"
#include "scopes/scope_kinds.h"
#include "y4m/stream_header.h"

namespace designer {

namespace {

using looks::jsonArray;
using looks::jsonNumber;
using looks::jsonObject;
using looks::jsonString;

// Already a JSON value, so it goes into an object directly; passing it through jsonString would
// turn it into quoted text.
const std::string kNull = "null";

// A parameter type without a case gets an empty name here and a null default in defaultOf, so a
// new type needs a case in both.
const char* typeName(std::int32_t type) {
    switch (type) {
        case ovfx::Angle: return "angle";
        case ovfx::FloatSlider: return "slider";
        case ovfx::CheckBox: return "checkBox";
        case ovfx::Color: return "colour";
        case ovfx::Button: return "button";
        default: return "";
    }
}

// Reads only the member of u that matches record.type, because the other members do not describe
// this parameter.
std::string defaultOf(const ovfx::ParamRecord& record) {
    switch (record.type) {
        case ovfx::Angle: return jsonNumber(record.u.angle.defaultValue);
        case ovfx::FloatSlider: return jsonNumber(record.u.slider.defaultValue);
        case ovfx::CheckBox: return jsonNumber(record.u.checkBox.defaultValue);
        case ovfx::Color: {
            const ovfx::ColorValue& c = record.u.color.defaultValue;
            return jsonArray({jsonNumber(c.red), jsonNumber(c.green), jsonNumber(c.blue)});
        }
        default: return kNull;
    }
}

// entry.index finds both the record and the unique name, and is sent along so that the page can
// refer back to the same parameter.
std::string controlOf(looks::EffectControls& controls, const looks::ParamEntry& entry) {
    const ovfx::ParamRecord& record = controls.param(entry.index);
    // Guards the two reads of u.slider below. A check box, for example, gets null for min and max,
    // while its default still comes from u.checkBox.
    const bool slider = record.type == ovfx::FloatSlider;
    return jsonObject({
        {"index", jsonNumber(entry.index)},
        {"name", jsonString(controls.catalogue().uniqueName(entry.index))},
        {"type", jsonString(typeName(record.type))},
        {"unit", jsonString(looks::unitName(looks::unitOfParamType(record.type)))},
        {"min", slider ? jsonNumber(record.u.slider.validMin) : kNull},
        {"max", slider ? jsonNumber(record.u.slider.validMax) : kNull},
        {"default", defaultOf(record)},
        {"flags", jsonNumber(record.flags)},
        {"uiFlags", jsonNumber(record.uiFlags)},
    });
}

// The key "reset" occurs at two levels: the outer one is the button's label, the one inside params
// is a parameter index.
std::string rangeOf(const TonalRangeWords& range) {
    const ovfx::RangeParamIndices& p = range.params;
    return jsonObject({
        {"id", jsonString(range.id)},
        {"name", jsonString(range.name)},
        {"pick", jsonString(range.pick)},
        {"reset", jsonString(range.resetLabel)},
        {"params", jsonObject({
                       {"showImpactArea", jsonNumber(p.showImpactArea)},
                       {"balanceColour", jsonNumber(p.balanceColor)},
                       {"hueAngle", jsonNumber(p.hueAngle)},
                       {"balanceMagnitude", jsonNumber(p.balanceMagnitude)},
                       {"balanceGain", jsonNumber(p.balanceGain)},
                       {"balanceAngle", jsonNumber(p.balanceAngle)},
                       {"saturation", jsonNumber(p.saturation)},
                       {"reset", jsonNumber(p.reset)},
                   })},
    });
}

// Green's luma weight is not sent, because the three BT.601 weights add up to one: 1 - 0.299 -
// 0.114 = 0.587.
std::string bt601Matrix() {
    using C = ovfx::conversion::bt601::Coefficients<double>;
    return jsonObject({
        {"lumaRed", jsonNumber(C::kRed)},
        {"lumaBlue", jsonNumber(C::kBlue)},
        {"redFromV", jsonNumber(C::kRedFromV)},
        {"greenFromV", jsonNumber(C::kGreenFromV)},
        {"greenFromU", jsonNumber(C::kGreenFromU)},
        {"blueFromU", jsonNumber(C::kBlueFromU)},
    });
}

// The matrices by their index in the catalogue, and the rule for a picture of no stated matrix.
std::string scopeMatrices() {
    // Takes every catalogue entry in order, since high and low are positions in this array;
    // leaving one out would shift the indices after it.
    std::vector<std::string> matrices;
    // Both stay at 0, the first matrix, if no entry matches. If several match, the last one wins.
    int high = 0, low = 0;
    const auto& catalogue = looks::colourMatrices();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        matrices.push_back(jsonObject({{"name", jsonString(catalogue[i].name)},
                                       {"displayName", jsonString(catalogue[i].displayName)}}));
        // The rule is sampled on either side of its threshold instead of being written out again.
        // Were the threshold 720 lines, this line would ask for the default at 720 and the next
        // one at 719.
        if (catalogue[i].matrix == looks::defaultMatrixFor(looks::kHighDefinitionLines)) high = static_cast<int>(i);
        if (catalogue[i].matrix == looks::defaultMatrixFor(looks::kHighDefinitionLines - 1)) low = static_cast<int>(i);
    }
    return jsonObject({
        {"matrices", jsonArray(matrices)},
        {"highDefinitionLines", jsonNumber(looks::kHighDefinitionLines)},
        {"highDefinition", jsonNumber(high)},
        {"standardDefinition", jsonNumber(low)},
    });
}

// Keeps the order of scopeKinds(), because a scope is chosen by its position in this array.
std::string scopeKindList() {
    std::vector<std::string> kinds;
    for (const scopes::ScopeKind& kind : scopes::scopeKinds()) {
        kinds.push_back(jsonObject({{"id", jsonString(kind.id)}, {"name", jsonString(kind.name)}}));
    }
    return jsonArray(kinds);
}

}  // namespace

std::string pageDescription(looks::EffectControls& controls) {
    const looks::ParamCatalogue& catalogue = controls.catalogue();
    std::vector<std::string> described;
    for (const looks::ParamEntry& entry : catalogue.entries()) {
        // Entries that cannot be set are left out, so a control's place in the array may differ
        // from its parameter index. If entry 0 is not settable and entry 1 is, the first control
        // described carries index 1.
        if (entry.settable) described.push_back(controlOf(controls, entry));
    }
    const TonalVocabulary tonal = tonalVocabulary();
    std::vector<std::string> ranges;
    for (const TonalRangeWords& range : tonal.ranges) ranges.push_back(rangeOf(range));
    std::vector<std::string> limits;
    for (const int limit : tonal.limits) limits.push_back(jsonNumber(limit));
    // The page looks these members up by key, so renaming one means changing its scripts too.
    // paramCount is the full parameter count, not the length of controls.
    return jsonObject({
        {"paramCount", jsonNumber(ovfx::ParamCount)},
        {"angleOne", jsonNumber(ovfx::kAngleOne)},
        {"disabledFlag", jsonNumber(ovfx::kParamUiFlagDisabled)},
        {"controls", jsonArray(described)},
        {"tonalPreview", jsonNumber(ovfx::PreviewTonalRanges)},
        {"ranges", jsonArray(ranges)},
        {"tonalLimits", jsonArray(limits)},
        {"bt601", bt601Matrix()},
        {"scopeMatrices", scopeMatrices()},
        {"scopes", scopeKindList()},
        {"y4mSignature", jsonString(y4m::kY4mSignature)},
    });
}

}  // namespace designer
