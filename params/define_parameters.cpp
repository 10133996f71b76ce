#include "params/define_parameters.h"

#include <cstring>
#include <string>

#include "protocol/host_interface.h"
#include "params/host_suite_lease.h"
#include "params/parameter_table.h"

namespace ovfx {

namespace {

// addParam: append after the last parameter; configureGroup: the parameter added last.
constexpr std::int32_t kLastParameter = -1;
constexpr std::int32_t kConfigureGroupValue = 1;
constexpr float kCurveTolerance = 0.05f;
constexpr float kExponent = 1.0f;

StringRegistration registrationOf(const InputRecord* input) {
    // Without global data no registration exists; 0 stands for it.
    if (input->globalData == nullptr || *input->globalData == nullptr) return 0;
    return *static_cast<const StringRegistration*>(*input->globalData);
}

// The host's text stays valid only until the next lookup.
const char* lookUp(const InputRecord* input, StringRegistration registration, StringId entry) {
    const char* text = input->lookupString(registration, entry, 0, 0);
    return text != nullptr ? text : "";
}

// Nothing is written past the name field: a longer text keeps its first 31 characters.
void copyName(char (&name)[kParamNameCapacity], const char* text) {
    std::size_t length = 0;
    while (length < kParamNameCapacity - 1 && text[length] != '\0') ++length;
    std::memcpy(name, text, length);
    name[length] = '\0';
}

// The texts that several parameters show, looked up once and kept until every
// parameter has been added: the host reads a label only while addParam runs.
class KeptTexts {
public:
    KeptTexts(const InputRecord* input, StringRegistration registration)
        : space_(lookUp(input, registration, kStrSpaceLabelText)),
          affectedArea_(lookUp(input, registration, kStrAffectedAreaText)) {}

    // Null for an entry that is not kept.
    const char* find(StringId entry) const {
        if (entry == kStrSpaceLabelText) return space_.c_str();
        if (entry == kStrAffectedAreaText) return affectedArea_.c_str();
        return nullptr;
    }

private:
    std::string space_;
    std::string affectedArea_;
};

void fillSlider(FloatSliderValue& slider, const SliderDefinition& definition) {
    slider.value = definition.value;
    slider.validMin = definition.validMin;
    slider.validMax = definition.validMax;
    slider.sliderMin = definition.sliderMin;
    slider.sliderMax = definition.sliderMax;
    slider.defaultValue = definition.defaultValue;
    slider.precision = definition.precision;
    slider.displayFlags = 0;
    slider.sliderFlags = 0;
    slider.curveTolerance = kCurveTolerance;
    slider.exponentEnabled = 0;
    slider.exponent = kExponent;
}

// `buttonLabel` must outlive the addParam call of this record.
void fillValue(ParamRecord& record, const ValueDefinition& value, const KeptTexts& kept, const std::string& buttonLabel) {
    switch (value.kind) {
        case ValueKind::None: break;
        case ValueKind::Angle:
            record.u.angle.value = 0;
            record.u.angle.defaultValue = 0;
            break;
        case ValueKind::CheckBox:
            record.u.checkBox.value = 0;
            record.u.checkBox.defaultValue = 0;
            record.u.checkBox.label = kept.find(value.label);
            break;
        case ValueKind::Color:
            record.u.color.value = value.color;
            record.u.color.defaultValue = value.color;
            break;
        case ValueKind::MagnitudeSlider:
        case ValueKind::GainSlider:
        case ValueKind::SaturationSlider: fillSlider(record.u.slider, sliderDefinition(value.kind)); break;
        case ValueKind::Button:
            record.u.button.value = 0;
            record.u.button.label = buttonLabel.c_str();
            break;
    }
}

}  // namespace

std::int32_t defineParameters(InputRecord* input, OutputRecord* output, ParamRecord**, ImageRecord*) {
    HostSuiteLease<GroupParamSuite> groups(input, output, kGroupParamSuiteName, kGroupParamSuiteVersion);
    if (groups.suite() == nullptr) return groups.acquireResult();

    const StringRegistration registration = registrationOf(input);
    const KeptTexts kept(input, registration);

    ParamRecord record;
    for (const ParameterRow& row : kParameterTable) {
        std::memset(&record, 0, sizeof record);
        record.id = row.id;
        record.uiFlags = row.uiFlags;
        record.type = row.type;
        record.flags = row.flags;

        // A button's label is looked up before its name, which is always a kept text.
        std::string buttonLabel;
        if (row.value.kind == ValueKind::Button) buttonLabel = lookUp(input, registration, row.value.label);
        if (row.name != kNoText) {
            const char* keptName = kept.find(row.name);
            copyName(record.name, keptName != nullptr ? keptName : lookUp(input, registration, row.name));
        }
        fillValue(record, row.value, kept, buttonLabel);

        const std::int32_t added = input->addParam(input->effectRef, kLastParameter, &record);
        if (added != 0) return added;
        if (row.configureGroup) {
            const std::int32_t configured =
                groups.suite()->configureGroup(input->effectRef, kLastParameter, kConfigureGroupValue);
            if (configured != 0) return configured;
        }
    }

    output->paramCount = ParamCount;
    groups.release();
    return 0;
}

}  // namespace ovfx
