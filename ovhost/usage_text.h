// The usage text of ovhost (`ovhost --help`), drawn from the tables of commands and options.
#pragma once

namespace ovhost {

const char* usageText();

}  // namespace ovhost
