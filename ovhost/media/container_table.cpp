/*
 * Answers questions about containers by walking kContainers, so a new row there reaches each
 * lookup and list here.
 */
#include "ovhost/media/container_table.h"

#include <vector>

#include "looks/text_matching.h"
#include "ovhost/shared_names.h"
#include "ovhost/text_lists.h"

namespace ovhost {

const ContainerRow& containerRow(Container container) {
    for (const ContainerRow& row : kContainers) {
        if (row.container == container) return row;
    }
    // A value without a row gets the first one, so callers always have a valid reference.
    return kContainers[0];
}

const ContainerRow* containerNamedBy(const std::string& path) {
    for (const ContainerRow& row : kContainers) {
        for (const char* extension : row.extensions) {
            // Unused extension slots are null and must be skipped before the comparison.
            if (extension && endsWithIgnoringCase(path, extension)) return &row;
        }
    }
    return nullptr;
}

std::string containerNames(bool onlyStills) {
    std::vector<std::string> names;
    for (const ContainerRow& row : kContainers) {
        if (row.still || !onlyStills) names.push_back(row.name);
    }
    return joined(names, ", ", " or ");
}

std::string containerExtensions(bool onlyStills) {
    std::vector<std::string> names;
    for (const ContainerRow& row : kContainers) {
        if (!row.still && onlyStills) continue;
        for (const char* extension : row.extensions) {
            if (extension) names.push_back(extension);
        }
    }
    return joined(names, ", ", " or ");
}

int depthHeldBy(Container container, int bits) {
    const ContainerRow& row = containerRow(container);
    // Starts at the deepest and moves down while the depth still suffices. For 12 bits TIFF goes
    // 32, 16 and stops short of 8, giving 16; JPEG stays at 8.
    int held = row.depths[0];
    for (int depth : row.depths) {
        if (depth == 0) break;
        if (depth >= bits) held = depth;
    }
    return held;
}

}  // namespace ovhost
