// The commands of ovhost's command line, one row each: its name, its operands, the options that
// its usage line shows and its description. The parser and the usage text both read this table.
#pragma once

#include <string>
#include <vector>

#include "ovhost/command_line.h"

namespace ovhost {

struct CommandRow {
    Invocation::Command command;
    std::string name;
    std::vector<std::string> operands;  // the arguments after the command, as the usage text names them
    std::string operandsNeeded;         // what a wrong number of operands is told it needs
    void (*takeOperands)(const std::vector<std::string>& operands, Invocation& invocation);  // null: none
    std::vector<std::string> shownOptions;  // options written in its usage line, by name
    std::string moreOptions;                // what else its usage line says it takes, as "[options]"
    std::string description;                // lines below its usage line ('\n' between them)
    std::string notes = {};                    // lines below the options that the usage text lists for it
    std::string footnote = {};                // a line of its own after the command's lines
    bool listsOptions = false;              // the usage text lists the options' help under it
};

// Every command, in the order of the usage text.
const std::vector<CommandRow>& commandTable();

// The names of the commands as a message lists them: "params, render, ... or guide-pictures".
std::string commandNameList();

// Throws a usage error for a word that names no command.
const CommandRow& commandNamed(const std::string& name);

const CommandRow& commandRow(Invocation::Command command);

// The command as its usage line writes it: "ovhost render IN OUT".
std::string commandSynopsis(const CommandRow& row);

}  // namespace ovhost
