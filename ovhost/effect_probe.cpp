/*
 * Packs float pixels into a one-row frame, renders it through a session and unpacks the result, so
 * a caller deals only in pixel lists. renderWorking chains workingRow, renderCopy and
 * readWorkingRow. setControl and resetRanges change the session's parameters, so they are called
 * before the render that should show them.
 */
#include "ovhost/effect_probe.h"

#include <cstring>

#include "ovhost/param_actions.h"
#include "protocol/tonal_ranges.h"

namespace ovhost {

Frame workingRow(const std::vector<WorkingPixel>& pixels) {
    Frame frame(static_cast<int>(pixels.size()), 1, ovfx::pixels::kFormat_VUya);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const float values[4] = {pixels[i].v, pixels[i].u, pixels[i].y, 1.0f};
        // A pixel takes four floats, 16 bytes, in the order v, u, y, alpha: pixel 2 starts at byte
        // 32.
        std::memcpy(frame.row(0) + 16 * i, values, sizeof values);
    }
    return frame;
}

std::vector<WorkingPixel> readWorkingRow(const Frame& frame) {
    std::vector<WorkingPixel> pixels(static_cast<std::size_t>(frame.width));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        float values[4];
        std::memcpy(values, frame.row(0) + 16 * i, sizeof values);
        // The fourth float, alpha, is dropped, as WorkingPixel has no place for it.
        pixels[i] = WorkingPixel{values[0], values[1], values[2]};
    }
    return pixels;
}

Frame renderCopy(ModuleSession& session, Frame& input) {
    Frame output(input.width, input.height, input.format);
    session.render(input, output);
    return output;
}

std::vector<WorkingPixel> renderWorking(ModuleSession& session, const std::vector<WorkingPixel>& pixels) {
    Frame input = workingRow(pixels);
    return readWorkingRow(renderCopy(session, input));
}

void setControl(ModuleSession& session, const std::string& name, const std::string& value) {
    setParamFromText(session, session.catalogue().resolve(name), value, "--set \"" + name + "=" + value + "\"");
}

void resetRanges(ModuleSession& session) {
    for (const ovfx::TonalRangeRow& range : ovfx::kTonalRanges) {
        ParamAction reset;
        reset.kind = ParamAction::Reset;
        reset.target = range.word;
        reset.option = std::string("--reset ") + range.word;
        applyParamAction(session, reset, nullptr);
    }
}

}  // namespace ovhost
