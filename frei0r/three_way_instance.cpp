/*
 * Keeps one instance's control values in the effect's encodings and renders frames with them.
 * setValue converts a host value, drops it if it repeats the last accepted one or if a preview
 * disables the control, and otherwise stores it; a balance colour also rewrites its range's angle
 * and magnitude. getValue converts the other way, and update renders from what is stored at that
 * moment. Rendering uses values_, while given_ remembers what the host last had accepted; after a
 * colour pick the two can differ.
 */
#include "frei0r/three_way_instance.h"

#include <cstring>
#include <limits>

#include "frei0r/frei0r_api.h"
#include "frei0r/unit_mapping.h"
#include "params/balance_pick.h"
#include "renderer/image_descriptor.h"
#include "pixels/pixel_formats.h"

namespace ovfx::frei0r {

namespace {

constexpr unsigned int kBytesPerPixel = 4;

// Rows are taken to follow each other without padding: 1920 pixels make a row of 7680 bytes. The
// descriptor has one pointer type for source and destination, hence the const_cast; update passes
// the input as the source.
OvFilter::ImageDescriptor describe(std::int32_t width, std::int32_t height, const std::uint32_t* data) {
    return OvFilter::ImageDescriptor{width * static_cast<std::int32_t>(kBytesPerPixel), width, height,
                                     const_cast<std::uint32_t*>(data), ovfx::pixels::kFormat_bgra};
}

}  // namespace

bool ThreeWayInstance::acceptsSize(unsigned int width, unsigned int height) {
    // This keeps the row size in describe within 32 bits: 536870911 pixels make 2147483644 bytes,
    // and one pixel more would overflow a signed integer.
    constexpr unsigned int kMaxRowPixels = std::numeric_limits<std::int32_t>::max() / kBytesPerPixel;
    return width <= kMaxRowPixels && height <= static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max());
}

// Both sizes must have passed acceptsSize, or the casts could turn them negative.
ThreeWayInstance::ThreeWayInstance(unsigned int width, unsigned int height)
    : width_(static_cast<std::int32_t>(width)),
      height_(static_cast<std::int32_t>(height)),
      values_(defaultEffectValues()),
      given_(),
      histogram_() {
    // given_ starts at the defaults, so a host that begins by sending the defaults back changes
    // nothing.
    for (int i = 0; i < kFrei0rControlCount; ++i) given_[static_cast<std::size_t>(i)] = currentValue(*frei0rControl(i));
}

// Converts a host value to the stored encoding. An empty result means that the value is refused,
// and setValue then leaves everything as it was.
std::optional<ThreeWayInstance::ControlValue> ThreeWayInstance::fromHost(const Frei0rControl& control,
                                                                         const void* value) {
    if (control.kind == ControlKind::BalanceColor) {
        const auto* color = static_cast<const f0r_param_color_t*>(value);
        const std::optional<double> r = unitValue(color->r);
        const std::optional<double> g = unitValue(color->g);
        const std::optional<double> b = unitValue(color->b);
        // One unusable channel refuses the whole colour, so a stored colour never mixes old and
        // new channels.
        if (!r || !g || !b) return std::nullopt;
        return ControlValue{0.0, BalanceColor{channelFromUnit(*r), channelFromUnit(*g), channelFromUnit(*b)}};
    }
    const std::optional<double> unit = unitValue(*static_cast<const double*>(value));
    if (!unit) return std::nullopt;
    switch (control.kind) {
        case ControlKind::PreviewBox: return ControlValue{static_cast<double>(checkBoxFromUnit(*unit)), {}};
        // The fixed-point angle travels as a double, which holds every 32-bit integer exactly, so
        // the cast back in store loses nothing.
        case ControlKind::HueAngle:
        case ControlKind::BalanceAngle: return ControlValue{static_cast<double>(angleFromUnit(*unit)), {}};
        default: return ControlValue{percentFromUnit(*unit, sliderDefinition(control.valueKind)), {}};
    }
}

// Exact comparison is enough, because both sides went through the same conversions. The half that
// a control does not use is zero on both sides: the number for a colour, the colour for the rest.
bool ThreeWayInstance::sameValue(const ControlValue& a, const ControlValue& b) {
    return a.number == b.number && a.color.red == b.color.red && a.color.green == b.color.green &&
           a.color.blue == b.color.blue;
}

RangeValues& ThreeWayInstance::rangeValues(ControlRange range) {
    // Removing const is valid here because this overload runs on a non-const instance; the choice
    // of range stays in one place.
    return const_cast<RangeValues&>(static_cast<const ThreeWayInstance*>(this)->rangeValues(range));
}

const RangeValues& ThreeWayInstance::rangeValues(ControlRange range) const {
    switch (range) {
        case ControlRange::Highlights: return values_.highlights;
        case ControlRange::Shadows: return values_.shadows;
        // None would end up here as well, so currentValue and store deal with the tonal-range
        // preview before they call this.
        default: return values_.midtones;
    }
}

// The counterpart of store: a kind added to one needs its case in the other, or a value would be
// kept and not reported.
ThreeWayInstance::ControlValue ThreeWayInstance::currentValue(const Frei0rControl& control) const {
    if (control.range == ControlRange::None) return ControlValue{static_cast<double>(values_.previewTonalRanges), {}};
    const RangeValues& range = rangeValues(control.range);
    switch (control.kind) {
        case ControlKind::PreviewBox: return ControlValue{static_cast<double>(range.showImpactArea), {}};
        case ControlKind::BalanceColor: return ControlValue{0.0, range.balanceColor};
        case ControlKind::HueAngle: return ControlValue{static_cast<double>(range.hueAngle), {}};
        case ControlKind::BalanceMagnitude: return ControlValue{range.balanceMagnitude, {}};
        case ControlKind::BalanceGain: return ControlValue{range.balanceGain, {}};
        case ControlKind::BalanceAngle: return ControlValue{static_cast<double>(range.balanceAngle), {}};
        case ControlKind::Saturation: return ControlValue{range.saturation, {}};
    }
    return ControlValue{};
}

void ThreeWayInstance::store(const Frei0rControl& control, const ControlValue& value) {
    if (control.range == ControlRange::None) {
        values_.previewTonalRanges = static_cast<std::int32_t>(value.number);
        return;
    }
    // Only controls that belong to a range get this far; the tonal-range preview has returned
    // above.
    RangeValues& range = rangeValues(control.range);
    switch (control.kind) {
        case ControlKind::PreviewBox: range.showImpactArea = static_cast<std::int32_t>(value.number); break;
        case ControlKind::BalanceColor: range.balanceColor = value.color; break;
        case ControlKind::HueAngle: range.hueAngle = static_cast<std::int32_t>(value.number); break;
        case ControlKind::BalanceMagnitude: range.balanceMagnitude = value.number; break;
        case ControlKind::BalanceGain: range.balanceGain = value.number; break;
        case ControlKind::BalanceAngle: range.balanceAngle = static_cast<std::int32_t>(value.number); break;
        case ControlKind::Saturation: range.saturation = value.number; break;
    }
}

// As the module's colour pick: the angle in its fixed-point steps, the magnitude widened
// as it stands, also above the slider's valid range.
void ThreeWayInstance::pickBalance(ControlRange which) {
    // Takes the colour from values_, so it has to be stored there first. The new angle and
    // magnitude go into values_ but not into given_, which is how setValue recognises a host that
    // merely repeats its old ones.
    RangeValues& range = rangeValues(which);
    const BalancePick pick = balanceFromColor(range.balanceColor.red, range.balanceColor.green, range.balanceColor.blue);
    range.balanceAngle = pick.angleValue;
    range.balanceMagnitude = pick.magnitude;
}

void ThreeWayInstance::setValue(int index, const void* value) {
    const Frei0rControl* control = frei0rControl(index);
    if (control == nullptr || value == nullptr) return;
    const std::optional<ControlValue> given = fromHost(*control, value);
    if (!given) return;

    // Hosts such as MLT send every value again before each frame: a value that did not
    // change must not undo a colour pick.
    ControlValue& last = given_[static_cast<std::size_t>(index)];
    // The comparison is with the host's last value, not with the current one. If the host gave
    // angle 0 and a pick then moved the angle to 90 degrees, a repeated 0 equals the remembered 0
    // and stops here, so the pick stands; a different angle goes on and replaces it.
    if (sameValue(*given, last)) return;
    // A running preview disables the other controls, as in the effect. The refused value is
    // not remembered, so a host that sends it again after the preview has it taken then.
    if (disabledByPreview(control->control, previewBoxesOf(values_))) return;

    // Reached only when the value is accepted, so given_ and values_ change together.
    last = *given;
    store(*control, *given);
    // Follows store because pickBalance reads the colour back from values_.
    if (control->kind == ControlKind::BalanceColor) pickBalance(control->range);
}

void ThreeWayInstance::getValue(int index, void* value) const {
    const Frei0rControl* control = frei0rControl(index);
    if (control == nullptr || value == nullptr) return;
    // Read from values_, so after a colour pick the host is told the picked angle and magnitude,
    // not the ones it sent.
    const ControlValue current = currentValue(*control);
    switch (control->kind) {
        case ControlKind::BalanceColor: {
            auto* color = static_cast<f0r_param_color_t*>(value);
            color->r = unitFromChannel(current.color.red);
            color->g = unitFromChannel(current.color.green);
            color->b = unitFromChannel(current.color.blue);
            return;
        }
        // The stored integer is reported as it stands, without a mapping to the unit range.
        case ControlKind::PreviewBox: *static_cast<double*>(value) = current.number; return;
        case ControlKind::HueAngle:
        case ControlKind::BalanceAngle:
            *static_cast<double*>(value) = unitFromAngle(static_cast<std::int32_t>(current.number));
            return;
        default:
            *static_cast<double*>(value) = unitFromPercent(current.number, sliderDefinition(control->valueKind));
            return;
    }
}

// Renders one frame with the current values, passing along the instance's own histogram block.
// Without both buffers nothing is done.
void ThreeWayInstance::update(const std::uint32_t* input, std::uint32_t* output) {
    if (input == nullptr || output == nullptr) return;
    const OvFilter::ImageDescriptor source = describe(width_, height_, input);
    const OvFilter::ImageDescriptor destination = describe(width_, height_, output);
    // A frame the render path could not process (no memory for its work rows, or a row too
    // wide for one) passes unchanged, so the host never shows what its output buffer held.
    if (!renderFrame(renderParametersOf(values_), source, destination, &histogram_) && input != output) {
        // The first cast makes the product size_t throughout: 50000 x 50000 pixels would already
        // exceed a 32-bit integer. memmove also copes with buffers that partly overlap; identical
        // ones need no copy and were ruled out above.
        std::memmove(output, input, static_cast<std::size_t>(width_) * height_ * kBytesPerPixel);
    }
}

}  // namespace ovfx::frei0r
