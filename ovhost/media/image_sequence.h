// A numbered series of picture files, named by a printf-style pattern as ffmpeg's image2 names
// them ("shot/frame-%04d.png"). The pattern is never handed to printf: it is split once into
// the text before and after its one conversion, and every name is put together from those, so
// no pattern can reach a format function.
#pragma once

#include <string>

namespace ovhost {

class FrameNumberPattern {
public:
    // A path is a pattern when it holds a frame-number conversion, %d or %<digits>d, as ffmpeg
    // tells them; any other path is a file name, '%' and all.
    static bool isPattern(const std::string& path);
    // Throws a usage error naming `what` unless the file name (after the last '/') holds exactly
    // one %d or %0Nd (N from 1 to 20) and every other '%' of the path is doubled ("%%").
    FrameNumberPattern(const std::string& pattern, const std::string& what);

    const std::string& text() const { return text_; }
    // The file of frame `number` (0 or more), zero-padded to the pattern's width.
    std::string pathOf(long long number) const;
    // The number of a file name in the pattern's folder (without the folder), when `name` is
    // exactly what pathOf() makes for it; else -1.
    long long numberOf(const std::string& name) const;
    // The folder of the files, "." when the pattern names none.
    std::string folder() const;

private:
    std::string text_;
    std::string folder_;      // with its final '/', or empty
    std::string namePrefix_;  // the file name before the number, '%%' undone
    std::string suffix_;
    int width_ = 0;           // 0: as many digits as the number has
};

// The files of a series that exists: frames numbered from 0 if that file exists, else from 1
// (the start numbers that ffmpeg's image2 reader tries first), up to the first number that has
// no file. Throws an input error when neither the first file nor the second exists, or when a
// file of the series is found beyond a missing number, so that no frame is passed over.
struct ImageSequence {
    long long first = 0;
    long long count = 0;
};
ImageSequence findImageSequence(const FrameNumberPattern& pattern);

}  // namespace ovhost
