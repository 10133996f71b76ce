/*
 * Creates a folder and its missing parents when a PictureFolder is constructed, then writes each
 * picture through an OutputFile. commit() comes after writePng, so a regular file whose encoding
 * throws is never put in place.
 */
#include "ovhost/media/picture_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ovhost/media/output_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// Makes each prefix in turn: "a/b" gives "a", then "a/b". A leading slash gives an empty prefix,
// which is skipped.
void makeFolders(const std::string& folder) {
    std::string path;
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        path = folder.substr(0, slash);
        if (!path.empty() && ::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
            fail(kExitOutput, "cannot create the folder '" + path + "': " + std::strerror(errno));
        }
        start = slash + 1;
    }
    // EEXIST is accepted above even when a regular file holds the name, so the end result is
    // checked here.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        fail(kExitOutput, "cannot write into '" + folder + "': not a folder");
    }
}

}  // namespace

PictureFolder::PictureFolder(std::string folder) : folder_(std::move(folder)) { makeFolders(folder_); }

std::string PictureFolder::write(const std::string& name, const Frame& frame) const {
    const std::string path = folder_ + "/" + name;
    OutputFile file(path);
    writePng(frame, false, file.file(), file.displayName());
    file.commit();
    return path;
}

}  // namespace ovhost
