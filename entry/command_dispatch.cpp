/*
 * Maps a host command number to the function that carries it out and returns that function's
 * result unchanged. Handlers receive just the arguments they need; extra goes to the
 * parameter-change handler alone.
 */
#include "entry/commands.h"
#include "params/define_parameters.h"
#include "params/param_changed.h"
#include "params/render_command.h"

namespace ovfx {

std::int32_t dispatchCommand(std::int32_t command, InputRecord* input, OutputRecord* output, ParamRecord** params,
                             ImageRecord* outputImage, void* extra) {
    // Compared as unsigned, so every negative code falls through to "nothing to do".
    switch (static_cast<std::uint32_t>(command)) {
        case GlobalSetup: return globalSetup(input, output);
        case GlobalShutdown: return globalShutdown(input, output);
        case DefineParameters: return defineParameters(input, output, params, outputImage);
        case SequenceSetup: return sequenceSetup(input, output);
        case SequenceRestore: return sequenceRestore(input, output);
        case Render: return renderCommand(input, output, params, outputImage);
        case ParamChanged: return handleParamChanged(input, output, params, outputImage, extra);
        // globalSetup also returns 0 when it succeeds, so a command without a case here is not
        // reported as an error.
        default: return 0;
    }
}

}  // namespace ovfx
