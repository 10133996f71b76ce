/*
 * Takes one source frame through unpacking, conversion to the module's input format, the render,
 * conversion to the file's format and packing. Statistics and digest are taken from the converted
 * picture, just before it is packed or moved into the result. Working buffers return to the shared
 * pool through scope guards.
 */
#include "ovhost/engine/frame_render.h"

#include <utility>

#include "y4m/planes.h"
#include "ovhost/reports/frame_digest.h"
#include "ovhost/reports/frame_stats.h"

namespace ovhost {

namespace {

// Gives the frame's buffer back on every way out, failures included.
class LentFrame {
public:
    // Holds a reference, so what goes back is the buffer the frame has at the end of the scope,
    // which a conversion may have replaced since.
    LentFrame(BufferPool& buffers, Frame& frame) : buffers_(buffers), frame_(frame) {}
    ~LentFrame() { buffers_.give(frame_.bytes); }
    LentFrame(const LentFrame&) = delete;
    LentFrame& operator=(const LentFrame&) = delete;

private:
    BufferPool& buffers_;
    Frame& frame_;
};

// `frame` in `format`, its old buffer given back.
void convertLent(Frame& frame, ovfx::pixels::PixelFormat format, BufferPool& buffers) {
    // The old pixels are read here, so their buffer goes back only afterwards.
    Frame converted = convertFrame(frame, format);
    buffers.give(frame.bytes);
    frame = std::move(converted);
}

}  // namespace

bool rendersInPlace(const FrameRecipe& recipe) {
    return recipe.renderIn == recipe.renderOut && recipe.renderIn != ovfx::pixels::kFormat_VUya;
}

void renderFrame(ModuleSession& session, const FrameRecipe& recipe, SourceFrame& source, BufferPool& buffers,
                 RenderedFrame& result) {
    Frame& input = source.picture;
    const LentFrame inputBack(buffers, input);
    // The reader is given the frame number, so the caller sets result.number before this call.
    if (recipe.reader) recipe.reader->unpack(source, buffers, result.number);
    if (input.format != recipe.renderIn) convertLent(input, recipe.renderIn, buffers);

    Frame output;
    const LentFrame outputBack(buffers, output);
    // When rendering in place, output stays empty and rendered refers to input.
    if (!rendersInPlace(recipe)) output = buffers.takeFrame(input.width, input.height, recipe.renderOut);
    Frame& rendered = rendersInPlace(recipe) ? input : output;
    session.render(input, rendered);
    result.histogram = FrameHistogram::fromBlock(session.histogram());

    if (rendered.format != recipe.fileFormat) convertLent(rendered, recipe.fileFormat, buffers);
    if (recipe.countClipped) result.clippedPixels = countClippedPixels(rendered);
    if (recipe.digest) result.digest = frameDigest(rendered);
    result.hasAlpha = source.hasAlpha;
    result.metadata = std::move(source.metadata);
    if (recipe.y4mOutput) {
        result.y4mPlanes = buffers.take(recipe.y4mOutput->planeBytes());
        packY4mPlanes(*recipe.y4mOutput, rendered, result.y4mPlanes);
    } else {
        // The pixels leave with the result, so the guards no longer hold them when they run.
        result.picture = std::move(rendered);
    }
}

}  // namespace ovhost
