// A folder of PNG pictures that a command writes: created with its parents when missing, each
// picture complete or not there at all.
#pragma once

#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"

namespace ovhost {

class PictureFolder {
public:
    // Throws an output error when the folder cannot be made or is not a folder.
    explicit PictureFolder(std::string folder);
    // `frame` as an 8-bit PNG without alpha at folder/name; returns that path.
    std::string write(const std::string& name, const Frame& frame) const;
    const std::string& path() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace ovhost
