// The containers that ovhost reads and writes, one row each: its name, the file names that
// choose it for an output, and the depths that a picture in it can have. Every list of
// formats (the messages, the output names, the depth fallback) is derived from this table.
#pragma once

#include <array>
#include <string>

namespace ovhost {

enum class Container { Png, Jpeg, Y4m, Exr, Tiff };

struct ContainerRow {
    Container container;
    const char* name;                     // in messages
    std::array<const char*, 2> extensions;  // the first is the usual one; nullptr for none
    std::array<int, 3> depths;            // the sample depths it holds, deepest first; 0 for none
    bool still;                           // a picture per file: it can be a numbered series
};

inline constexpr std::array<ContainerRow, 5> kContainers = {{
    {Container::Png, "PNG", {".png", nullptr}, {16, 8, 0}, true},
    {Container::Jpeg, "JPEG", {".jpg", ".jpeg"}, {8, 0, 0}, true},
    {Container::Y4m, "Y4M", {".y4m", nullptr}, {16, 8, 0}, false},
    {Container::Exr, "OpenEXR", {".exr", nullptr}, {32, 0, 0}, true},
    {Container::Tiff, "TIFF", {".tif", ".tiff"}, {32, 16, 8}, true},
}};

const ContainerRow& containerRow(Container container);
// The row whose extension ends `path`, ignoring case; null for none.
const ContainerRow* containerNamedBy(const std::string& path);
// "PNG, JPEG, Y4M, OpenEXR or TIFF", of the rows that are `stills` or of all.
std::string containerNames(bool onlyStills = false);
// Every extension that names an output: ".png, .jpg, ...".
std::string containerExtensions(bool onlyStills = false);
// The depth that a picture of `bits` is written in: the shallowest one the container holds that
// keeps every bit (a 10-bit clip's frames as 16-bit PNG), or its deepest when none does.
int depthHeldBy(Container container, int bits);

}  // namespace ovhost
