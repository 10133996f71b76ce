/*
 * Keeps one constant table of matrices and looks rows up by enum value or by name; a clip's height
 * chooses between two of them.
 */
#include "looks/colour_matrix.h"

#include "conversion/bt601.h"

namespace looks {

namespace {

using Bt601 = ovfx::conversion::bt601::Coefficients<double>;

// BT.601's weights are the conversion service's own. BT.2020 is its non-constant-luminance
// form, whose Y'CbCr is formed like BT.709's.
const std::vector<ColourMatrixInfo> kMatrices = {
    {ColourMatrix::Bt601, "bt601", "BT.601", "smpte170m", "smpte170m", "smpte170m", Bt601::kRed, Bt601::kBlue},
    {ColourMatrix::Bt709, "bt709", "BT.709", "bt709", "bt709", "bt709", 0.2126, 0.0722},
    {ColourMatrix::Bt2020, "bt2020", "BT.2020", "bt2020nc", "bt2020", "bt2020-10", 0.2627, 0.0593},
};

}  // namespace

const std::vector<ColourMatrixInfo>& colourMatrices() { return kMatrices; }

const ColourMatrixInfo& colourMatrixInfo(ColourMatrix matrix) {
    for (const ColourMatrixInfo& info : kMatrices) {
        if (info.matrix == matrix) return info;
    }
    // Reached only for a value without a row: the first row, BT.601, is returned so that the
    // reference refers to a real entry.
    return kMatrices[0];
}

// The comparison is exact, case included, and a miss leaves `matrix` as the caller set it.
bool findColourMatrix(const std::string& name, ColourMatrix& matrix) {
    for (const ColourMatrixInfo& info : kMatrices) {
        if (name == info.name) {
            matrix = info.matrix;
            return true;
        }
    }
    return false;
}

ColourMatrix defaultMatrixFor(int height) {
    // The limit itself counts as high definition: 719 lines give BT.601 and 720 give BT.709.
    // BT.2020 is never chosen by height.
    return height >= kHighDefinitionLines ? ColourMatrix::Bt709 : ColourMatrix::Bt601;
}

}  // namespace looks
