#include "ovhost/engine/frame_render.h"

#include <utility>

#include "ovhost/media/y4m_planes.h"
#include "ovhost/reports/frame_digest.h"
#include "ovhost/reports/frame_stats.h"

namespace ovhost {

namespace {

// Gives the frame's buffer back on every way out, failures included.
class LentFrame {
public:
    LentFrame(BufferPool& buffers, Frame& frame) : buffers_(buffers), frame_(frame) {}
    ~LentFrame() { buffers_.give(frame_.bytes); }
    LentFrame(const LentFrame&) = delete;
    LentFrame& operator=(const LentFrame&) = delete;

private:
    BufferPool& buffers_;
    Frame& frame_;
};

}  // namespace

void renderFrame(ModuleSession& session, const FrameRecipe& recipe, SourceFrame& source, BufferPool& buffers,
                 RenderedFrame& result) {
    Frame& input = source.picture;
    const LentFrame inputBack(buffers, input);
    if (!source.y4mPlanes.empty()) {
        input = buffers.takeFrame(recipe.y4mInput->width, recipe.y4mInput->height, recipe.y4mInput->pixelFormat());
        unpackY4mPlanes(*recipe.y4mInput, source.y4mPlanes, input);
        buffers.give(source.y4mPlanes);
    } else if (source.planesOffset >= 0) {
        input = buffers.takeFrame(recipe.y4mInput->width, recipe.y4mInput->height, recipe.y4mInput->pixelFormat());
        readY4mPlanesAt(*recipe.y4mInput, *recipe.planesInput, source.planesOffset, result.number, input);
    }
    if (input.format != recipe.renderIn) input = convertFrame(input, recipe.renderIn);

    Frame rendered = buffers.takeFrame(input.width, input.height, recipe.renderOut);
    const LentFrame renderedBack(buffers, rendered);
    session.render(input, rendered);
    result.histogram = FrameHistogram::fromBlock(session.histogram());

    Frame converted;
    const LentFrame convertedBack(buffers, converted);
    if (rendered.format != recipe.fileFormat) converted = convertFrame(rendered, recipe.fileFormat);
    Frame& picture = rendered.format == recipe.fileFormat ? rendered : converted;
    if (recipe.countClipped) result.clippedPixels = countClippedPixels(picture);
    if (recipe.digest) result.digest = frameDigest(picture);
    result.hasAlpha = source.hasAlpha;
    result.pngMetadata = std::move(source.pngMetadata);
    if (recipe.y4mOutput && !recipe.packedByWriter) {
        result.y4mPlanes = buffers.take(recipe.y4mOutput->planeBytes());
        packY4mPlanes(*recipe.y4mOutput, picture, result.y4mPlanes);
    } else {
        result.picture = std::move(picture);
    }
}

}  // namespace ovhost
