/*
 * Plays the host for defineParameters with static callbacks, and keeps the records it adds as the
 * defaults. The callbacks reach the instance through two thread-local pointers, set just for the
 * definition call. The labels are then repointed, the live records are filled from the defaults,
 * and the catalogue is built last. Later changes pass through paramChanged, which hands
 * handleParamChanged pointers to those live records.
 */
#include "fuzz/in_process_controls.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "params/define_parameters.h"
#include "params/param_changed.h"
#include "params/param_index.h"
#include "params/string_table.h"
#include "protocol/host_interface.h"

namespace ovfx::fuzz {

namespace {

// The callbacks carry no instance: the definitions in progress on this thread collect here.
thread_local std::vector<ParamRecord>* collecting = nullptr;
thread_local std::vector<std::string>* collectingLabels = nullptr;

std::int32_t OVFX_CDECL addParam(EffectRef, std::int32_t, ParamRecord* record) {
    collecting->push_back(*record);
    const char* label = record->type == CheckBox ? record->u.checkBox.label
                        : record->type == Button ? record->u.button.label
                                                 : nullptr;
    // Every record adds one label, empty for types without one, so that labels_[i] belongs to
    // defined_[i]; the constructor relies on this pairing.
    collectingLabels->emplace_back(label != nullptr ? label : "");
    return 0;
}

const char* OVFX_CDECL defaultString(StringRegistration, std::int32_t entry, std::int32_t, std::int32_t) {
    return entry >= 0 && entry < kStringTextCount ? defaultText(static_cast<StringId>(entry)) : "";
}

std::int32_t OVFX_CDECL acceptGroup(EffectRef, std::int32_t, std::int32_t) { return 0; }
std::int32_t OVFX_CDECL acceptParamUI(EffectRef, std::int32_t, const ParamRecord*) { return 0; }

const GroupParamSuite kGroups{acceptGroup};
const ParamUtilsSuite kParamUtils{acceptParamUI};

std::int32_t OVFX_CDECL acquire(const char* name, std::int32_t, const void** suite) {
    *suite = std::strcmp(name, kGroupParamSuiteName) == 0       ? static_cast<const void*>(&kGroups)
             : std::strcmp(name, kParamUtilsSuiteName) == 0 ? static_cast<const void*>(&kParamUtils)
                                                                : nullptr;
    return *suite != nullptr ? 0 : 1;
}

std::int32_t OVFX_CDECL release(const char*, std::int32_t) { return 0; }

SuiteRegistry kRegistry{acquire, release};

void OVFX_CDECL copyMessage(char* destination, const char* text) {
    // strncpy writes no terminator when the text fills the space, so a long text is cut to
    // capacity minus one and ended by hand.
    std::strncpy(destination, text, kOutputMessageCapacity - 1);
    destination[kOutputMessageCapacity - 1] = '\0';
}

UtilityTable utilityTable() {
    UtilityTable table{};
    table.printText = copyMessage;
    table.copyText = copyMessage;
    return table;
}

UtilityTable kUtilities = utilityTable();

}  // namespace

InProcessControls::InProcessControls()
    : input_(std::make_unique<InputRecord>()), output_(std::make_unique<OutputRecord>()) {
    std::memset(input_.get(), 0, sizeof *input_);
    std::memset(output_.get(), 0, sizeof *output_);
    input_->addParam = addParam;
    input_->lookupString = defaultString;
    input_->utilities = &kUtilities;
    input_->effectRef = 1;
    input_->suiteRegistry = &kRegistry;

    collecting = &defined_;
    collectingLabels = &labels_;
    const std::int32_t result = defineParameters(input_.get(), output_.get(), nullptr, nullptr);
    // Cleared before the result is checked, so that the throw below leaves no pointers to members
    // of an instance that is being destroyed.
    collecting = nullptr;
    collectingLabels = nullptr;
    // The count includes the input layer, which does not come through addParam, so one record
    // fewer is collected.
    if (result != 0 || output_->paramCount != ParamCount || defined_.size() != ParamCount - 1) {
        throw std::runtime_error("the parameter definitions failed (code " + std::to_string(result) + ")");
    }
    for (std::size_t i = 0; i < defined_.size(); ++i) {
        // Done only once labels_ has stopped growing: growth moves the strings, and the characters
        // of a short one move with it.
        if (defined_[i].type == CheckBox) defined_[i].u.checkBox.label = labels_[i].c_str();
        if (defined_[i].type == Button) defined_[i].u.button.label = labels_[i].c_str();
    }
    records_.resize(ParamCount);
    reset();
    // params_ keeps addresses inside records_, so records_ must not be resized after this; reset()
    // overwrites it in place.
    for (ParamRecord& record : records_) params_.push_back(&record);
    catalogue_ = std::make_unique<looks::ParamCatalogue>(defined_, labels_);
}

InProcessControls::~InProcessControls() = default;

// at() throws std::out_of_range for a bad index, also a negative one, as -1 becomes the largest
// size_t.
ParamRecord& InProcessControls::param(int index) { return records_.at(static_cast<std::size_t>(index)); }

void InProcessControls::paramChanged(int index) {
    ChangedParamInfo changed{index};
    const std::int32_t result = handleParamChanged(input_.get(), output_.get(), params_.data(), nullptr, &changed);
    if (result != 0 || (output_->outFlags & kOutFlagShowMessage) != 0) {
        throw std::runtime_error("the change handler failed for parameter " + std::to_string(index) + ": " +
                                 output_->message);
    }
}

void InProcessControls::reset() {
    std::memset(records_.data(), 0, sizeof(ParamRecord) * records_.size());
    // Index 0 has no definition and stays zero; defined_[i] goes to records_[i + 1].
    std::copy(defined_.begin(), defined_.end(), records_.begin() + 1);
}

}  // namespace ovfx::fuzz
