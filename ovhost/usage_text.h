// The usage text of ovhost (`ovhost --help`), drawn from the tables of commands and options.
#pragma once

#include <vector>

namespace ovhost {

const char* usageText();

struct ExitCodeMeaning {
    int code;
    const char* meaning;  // "bad command line"
};
// Every exit code of ovhost with what it means, in the order of the usage text.
const std::vector<ExitCodeMeaning>& exitCodeMeanings();

}  // namespace ovhost
