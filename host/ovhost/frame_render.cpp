/*
 * Takes one frame through the module: the input is brought to the format the module receives,
 * rendered into a new frame, and the result is gathered for the reports.
 */
#include "host/ovhost/frame_render.h"

#include <utility>

#include "host/ovhost/frame_digest.h"
#include "host/ovhost/frame_stats.h"

namespace ovhost {

void renderFrame(ModuleSession& session, const FrameRecipe& recipe, Frame& input, RenderedFrame& result) {
    if (input.format != recipe.renderIn) input = convertFrame(input, recipe.renderIn);
    Frame rendered(input.width, input.height, recipe.renderOut);
    session.render(input, rendered);
    result.histogram = FrameHistogram::fromBlock(session.histogram());
    result.picture = rendered.format == recipe.fileFormat ? std::move(rendered) : convertFrame(rendered, recipe.fileFormat);
    // Clipping and digest are taken after the conversion, so they describe the picture in the
    // file's format.
    if (recipe.countClipped) result.clippedPixels = countClippedPixels(result.picture);
    if (recipe.digest) result.digest = frameDigest(result.picture);
}

}  // namespace ovhost
