/*
 * Plays the host for the effect module: it supplies the callbacks and suites, collects the
 * parameter definitions, and runs the change handler and the render command on the records kept
 * here. The constructor gathers the definitions through addParam, and reset() copies them into the
 * working records one place up, since entry 0 is the input layer. The callbacks find their data
 * through file-level pointers, which are set just before the module call that needs them and
 * cleared after it. The result of each module call goes through check(), which turns an error code
 * or a flagged message into a refusal.
 */
#include "designer/effect_session.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "designer/page_error.h"
#include "params/define_parameters.h"
#include "params/param_changed.h"
#include "params/render_command.h"
#include "params/string_table.h"
#include "protocol/host_interface.h"

namespace designer {

namespace {

// The page runs one thread per program, and every call into the module happens inside one of
// this instance's methods: the callbacks find their instance here.
std::vector<ovfx::ParamRecord>* definingInto = nullptr;
std::vector<std::string>* labelsInto = nullptr;

// The images of the render in progress and their formats, which the module asks for.
struct RenderedImages {
    // The images are recognised by address, so these must point at the very records that the
    // render command is given.
    const ovfx::ImageRecord* input;
    ovfx::pixels::PixelFormat inputFormat;
    const ovfx::ImageRecord* output;
    ovfx::pixels::PixelFormat outputFormat;
};
const RenderedImages* rendering = nullptr;

// Copies the record, and adds one label for each, empty where the type has none, so that labels
// and definitions share their indexes.
std::int32_t addParam(ovfx::EffectRef, std::int32_t, ovfx::ParamRecord* record) {
    definingInto->push_back(*record);
    const char* label = record->type == ovfx::CheckBox ? record->u.checkBox.label
                        : record->type == ovfx::Button ? record->u.button.label
                                                       : nullptr;
    labelsInto->emplace_back(label != nullptr ? label : "");
    return 0;
}

const char* lookupString(ovfx::StringRegistration, std::int32_t entry, std::int32_t, std::int32_t) {
    if (entry < 0 || entry >= ovfx::kStringTextCount) return "";
    return ovfx::defaultText(static_cast<ovfx::StringId>(entry));
}

std::int32_t configureGroup(ovfx::EffectRef, std::int32_t, std::int32_t) { return 0; }

// An image record as filled here carries no format, so the module asks for it by the record's
// address; outside a render, or for another image, the answer is the error code 1.
std::int32_t getPixelFormat(const ovfx::ImageRecord* image, std::uint32_t* format) {
    if (rendering == nullptr || (image != rendering->input && image != rendering->output)) return 1;
    *format = image == rendering->input ? rendering->inputFormat : rendering->outputFormat;
    return 0;
}

// The preview exclusivity tells the host which controls it disabled; the page reads the
// records' flags itself.
std::int32_t updateParamUI(ovfx::EffectRef, std::int32_t, const ovfx::ParamRecord*) { return 0; }

const ovfx::GroupParamSuite kGroupParamSuite{configureGroup};
// Only getPixelFormat is filled in; a module that comes to use one of the four null entries needs
// it supplied here first.
const ovfx::PixelFormatSuite kPixelFormatSuite{nullptr, nullptr, nullptr, nullptr, getPixelFormat};
const ovfx::ParamUtilsSuite kParamUtilsSuite{updateParamUI};

// The version asked for is ignored; an unknown name leaves the suite null and returns 1.
std::int32_t acquireSuite(const char* name, std::int32_t, const void** suite) {
    *suite = nullptr;
    if (std::strcmp(name, ovfx::kGroupParamSuiteName) == 0) *suite = &kGroupParamSuite;
    if (std::strcmp(name, ovfx::kPixelFormatSuiteName) == 0) *suite = &kPixelFormatSuite;
    if (std::strcmp(name, ovfx::kParamUtilsSuiteName) == 0) *suite = &kParamUtilsSuite;
    return *suite != nullptr ? 0 : 1;
}

std::int32_t releaseSuite(const char*, std::int32_t) { return 0; }

ovfx::SuiteRegistry kSuiteRegistry{acquireSuite, releaseSuite};

// The module writes its failure messages with the host's printText into a buffer of
// kOutputMessageCapacity bytes.
void printText(char* destination, const char* text) {
    // strncpy adds no terminator when the text fills the count, so the last byte is set by hand.
    std::strncpy(destination, text, ovfx::kOutputMessageCapacity - 1);
    destination[ovfx::kOutputMessageCapacity - 1] = '\0';
}

ovfx::UtilityTable makeUtilities() {
    ovfx::UtilityTable table{};
    table.printText = printText;
    table.copyText = printText;
    return table;
}

ovfx::UtilityTable kUtilities = makeUtilities();

// The record borrows the frame's pixels: the frame must outlive its use and keep its buffer.
ovfx::ImageRecord imageOf(looks::Frame& frame) {
    ovfx::ImageRecord image{};
    image.data = frame.bytes.data();
    image.rowBytes = frame.rowBytes();
    image.width = frame.width;
    image.height = frame.height;
    return image;
}

// Red 1, green 2, blue 3 give 65536 + 512 + 3 = 66051, which a double holds exactly.
double packedColour(const ovfx::ColorValue& c) { return c.red * 65536.0 + c.green * 256.0 + c.blue; }

}  // namespace

EffectSession::EffectSession()
    : records_(), input_(std::make_unique<ovfx::InputRecord>()), output_(std::make_unique<ovfx::OutputRecord>()) {
    std::memset(input_.get(), 0, sizeof *input_);
    std::memset(output_.get(), 0, sizeof *output_);
    input_->addParam = addParam;
    input_->lookupString = lookupString;
    input_->utilities = &kUtilities;
    input_->effectRef = 1;
    input_->sequenceData = &sequenceData_;
    input_->suiteRegistry = &kSuiteRegistry;

    std::vector<ovfx::ParamRecord> defined;
    std::vector<std::string> labels;
    definingInto = &defined;
    labelsInto = &labels;
    const std::int32_t result = ovfx::defineParameters(input_.get(), output_.get(), nullptr, nullptr);
    definingInto = nullptr;
    labelsInto = nullptr;
    check(result, "DefineParameters");
    // One definition fewer than the count, because the module's total includes the input layer,
    // which does not come through addParam.
    if (output_->paramCount != ovfx::ParamCount || defined.size() != ovfx::ParamCount - 1) {
        refuse("the effect defined " + std::to_string(defined.size()) + " parameters");
    }

    labels_ = labels;
    defined_ = defined;
    // The labels are pointed at only once labels_ has its final contents; changing that vector
    // later would leave the records with dangling pointers.
    for (std::size_t i = 0; i < defined_.size(); ++i) {
        if (defined_[i].type == ovfx::CheckBox) defined_[i].u.checkBox.label = labels_[i].c_str();
        if (defined_[i].type == ovfx::Button) defined_[i].u.button.label = labels_[i].c_str();
    }
    records_.resize(ovfx::ParamCount);
    reset();
    // params_ holds the addresses of the records, so records_ must not be resized after this;
    // reset() overwrites it in place.
    for (ovfx::ParamRecord& record : records_) params_.push_back(&record);
    catalogue_ = std::make_unique<looks::ParamCatalogue>(defined, labels_);
}

// Clears the input layer's entry too, and does not run the change handler. The label pointers come
// back with the copied definitions.
void EffectSession::reset() {
    std::memset(records_.data(), 0, sizeof(ovfx::ParamRecord) * records_.size());
    std::copy(defined_.begin(), defined_.end(), records_.begin() + 1);
}

EffectSession::~EffectSession() = default;

ovfx::ParamRecord& EffectSession::param(int index) { return records_.at(static_cast<std::size_t>(index)); }

// The message is copied before the flag and text are cleared, so that a failure is not reported
// again by the next command. A flagged message counts as a failure even when the result is 0.
void EffectSession::check(std::int32_t result, const char* command) {
    const bool flagged = (output_->outFlags & ovfx::kOutFlagShowMessage) != 0;
    const std::string message = flagged ? std::string(output_->message) : std::string();
    output_->outFlags = 0;
    output_->message[0] = '\0';
    if (result == 0 && !flagged) return;
    refuse(std::string("the effect failed at ") + command + " (code " +
                                          std::to_string(result) + ")" + (message.empty() ? "" : ": " + message));
}

void EffectSession::paramChanged(int index) {
    ovfx::ChangedParamInfo changed{index};
    check(ovfx::handleParamChanged(input_.get(), output_.get(), params_.data(), nullptr, &changed), "ParamChanged");
}

ParamValues EffectSession::values() const {
    ParamValues values{};
    for (std::size_t i = 1; i < records_.size(); ++i) {
        const ovfx::ParamRecord& record = records_[i];
        switch (record.type) {
            case ovfx::Angle: values[i] = record.u.angle.value; break;
            case ovfx::FloatSlider: values[i] = record.u.slider.value; break;
            case ovfx::CheckBox: values[i] = record.u.checkBox.value; break;
            case ovfx::Color: values[i] = packedColour(record.u.color.value); break;
            default: break;
        }
    }
    return values;
}

void EffectSession::setValues(const ParamValues& values) {
    for (std::size_t i = 1; i < records_.size(); ++i) {
        ovfx::ParamRecord& record = records_[i];
        switch (record.type) {
            case ovfx::Angle: record.u.angle.value = static_cast<std::int32_t>(values[i]); break;
            case ovfx::FloatSlider: record.u.slider.value = values[i]; break;
            case ovfx::CheckBox: record.u.checkBox.value = static_cast<std::int32_t>(values[i]); break;
            case ovfx::Color: {
                // Undoes packedColour, each cast keeping the low 8 bits: 66051 >> 16 is 1, 66051
                // >> 8 is 258 and keeps 2, and 66051 itself keeps 3.
                const auto packed = static_cast<std::uint32_t>(values[i]);
                record.u.color.value.red = static_cast<std::uint8_t>(packed >> 16);
                record.u.color.value.green = static_cast<std::uint8_t>(packed >> 8);
                record.u.color.value.blue = static_cast<std::uint8_t>(packed);
                break;
            }
            default: break;
        }
    }
}

void EffectSession::render(looks::Frame& input, looks::Frame& output) {
    records_[ovfx::Input].u.inputLayer = imageOf(input);
    ovfx::ImageRecord outputImage = imageOf(output);
    const RenderedImages images{&records_[ovfx::Input].u.inputLayer, input.format, &outputImage, output.format};
    rendering = &images;
    const std::int32_t result = ovfx::renderCommand(input_.get(), output_.get(), params_.data(), &outputImage);
    // Cleared before check(), which may leave by an exception while `images` is about to go out of
    // scope.
    rendering = nullptr;
    check(result, "Render");
}

}  // namespace designer
