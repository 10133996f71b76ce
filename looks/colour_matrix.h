// The Y'CbCr matrices of the clips that the front ends read and write and of the scopes, one
// catalogue from which the option's names, the messages, the reports and ffmpeg's names are
// derived. Y4M carries no matrix: a clip's is given on the command line or follows the players'
// rule for untagged video (defaultMatrixFor()).
#pragma once

#include <string>
#include <vector>

namespace looks {

enum class ColourMatrix { Bt601, Bt709, Bt2020 };

struct ColourMatrixInfo {
    ColourMatrix matrix;
    const char* name;          // the option's value and ffmpeg's scale filter's name ("bt709")
    const char* displayName;   // in the summary line and the reports ("BT.709")
    const char* ffmpegTag;     // ffmpeg's -colorspace of a clip of this matrix ("bt2020nc")
    const char* ffmpegPrimaries;  // ffmpeg's -color_primaries and -color_trc of its usual footage
    const char* ffmpegTransfer;
    double kr;                 // the luma weights of red and blue; green's is the rest
    double kb;
};

// Every matrix, in the order of the option's help.
const std::vector<ColourMatrixInfo>& colourMatrices();
const ColourMatrixInfo& colourMatrixInfo(ColourMatrix matrix);
// The matrix called `name`; false for a name that is none.
bool findColourMatrix(const std::string& name, ColourMatrix& matrix);

// Players take untagged video of this many lines or more as high definition.
inline constexpr int kHighDefinitionLines = 720;

// The matrix that players take for untagged video `height` lines high.
ColourMatrix defaultMatrixFor(int height);

}  // namespace looks
