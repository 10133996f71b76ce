// 3D LUTs as files: the .cube text format (LUT_3D_SIZE, red varying fastest) that ffmpeg's
// lut3d, OpenColorIO and most grading tools read, and the Academy/ASC Common LUT Format
// (.clf, XML, blue varying fastest). Every value is written with nine significant digits, so
// that it reads back as the same single-precision float.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace looks {

enum class LutFormat { Cube, Clf };

// By the name's extension, .cube or .clf in any case; false for any other.
bool lutFormatOfName(const std::string& path, LutFormat& format);

struct Lut3d {
    int size = 0;              // points on each axis
    std::vector<float> rgb;    // size^3 colours, red varying fastest, then green, then blue
    std::string title;
    std::vector<std::string> notes;  // a line each, written as comments or descriptions
};

// Throws an output error naming `displayName` when the file cannot be written.
void writeLut(const Lut3d& lut, LutFormat format, std::FILE* file, const std::string& displayName);

}  // namespace looks
