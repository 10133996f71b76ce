// One picture that shows several pictures side by side, each with its label.
#pragma once

#include <string>
#include <vector>

#include "looks/frame.h"
#include "ovhost/shared_names.h"

namespace ovhost {

struct SheetTile {
    const Frame* picture = nullptr;  // 8-bit "bgra"; null leaves the cell for `notes`
    std::string label;
    std::vector<std::string> notes;  // lines of text drawn in the cell (under the picture, if any)
};

// Cells of cellWidth x cellHeight in rows of `columns`; each picture is scaled to fit its cell
// with its proportions kept. An 8-bit "bgra" frame.
Frame composeContactSheet(const std::string& title, const std::vector<SheetTile>& tiles, int columns, int cellWidth,
                          int cellHeight);

}  // namespace ovhost
