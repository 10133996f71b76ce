// The options of ovhost's command line, one row each: its name, its argument, the commands
// that take it, its check and its help. The parser, the wrong-command check and the usage
// text all read this one table.
#pragma once

#include <string>
#include <vector>

#include "ovhost/command_line.h"

namespace ovhost {

// A set of commands, one bit per Invocation::Command.
using CommandSet = unsigned;
constexpr CommandSet commandBit(Invocation::Command command) { return 1u << command; }
inline constexpr CommandSet kEveryCommand = ~0u;

// Where an option appears in the usage text. The render command's options are shown in two
// blocks, each aligned on its own column: the changes written inline, then the rest.
enum class HelpBlock { None, InlineChanges, OtherOptions };

struct OptionHelp {
    std::string argument;  // as shown; empty: the option's own argument
    std::string text;      // broken into lines where written ('\n')
    bool filled = false;   // text that holds a derived list: broken to fit the usage's width instead
};

struct OptionRow {
    std::string name;
    std::string argument;  // the value's name in the usage text; empty: a flag, which takes no value
    CommandSet commands;   // the commands that take it; it is refused in any other
    // Checks the value (empty for a flag) and stores it; throws a usage error naming it.
    void (*take)(const std::string& value, Invocation& invocation);
    HelpBlock block = HelpBlock::None;  // None: shown in its command's own line instead
    std::vector<OptionHelp> help = {};  // one entry per form that the usage text explains
    bool alignedWithAbove = false;      // its help starts in the column of the option above

    bool takesValue() const { return !argument.empty(); }
    // The option with its argument, as the usage text and the messages write it.
    std::string synopsis() const { return argument.empty() ? name : name + " " + argument; }
};

// Every option, in the order of the usage text.
const std::vector<OptionRow>& optionTable();

// Null for a name that is not an option.
const OptionRow* findOption(const std::string& name);

// The row of `name`, which the table holds.
const OptionRow& option(const std::string& name);

}  // namespace ovhost
