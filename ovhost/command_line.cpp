/*
 * Turns argv into an Invocation in one pass from left to right, with the option and command tables
 * deciding what each word means. Options act on the Invocation as they are met, which keeps the
 * order of the look changes. Since a command may come after its options, whether they belong to it
 * is checked only at the end, by checkCommand.
 */
#include "ovhost/command_line.h"

#include <algorithm>

#include "ovhost/command_table.h"
#include "ovhost/option_table.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

bool asksForHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

// A lone "-" is an operand, standing for standard input or output.
bool looksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && arg != "-"; }

// The operands after the command, then the options given that the command does not take.
void checkCommand(const CommandRow& command, const std::vector<std::string>& operands,
                  const std::vector<const OptionRow*>& given, Invocation& invocation) {
    if (operands.size() != command.operands.size()) {
        // With no operands expected, a mismatch means at least one was given, so front() is valid.
        if (command.operands.empty()) fail(kExitUsage, "unexpected argument '" + operands.front() + "'");
        fail(kExitUsage, command.name + " needs " + command.operandsNeeded + ": " + commandSynopsis(command));
    }
    // The count has been checked by now, so the row's function may index its operands directly.
    if (command.takeOperands) command.takeOperands(operands, invocation);
    for (const OptionRow& row : optionTable()) {
        if ((row.commands & commandBit(command.command)) != 0) continue;
        // Compares addresses, not names: given must hold pointers into optionTable() itself. The
        // error then names the first command in table order that takes the option.
        if (std::find(given.begin(), given.end(), &row) == given.end()) continue;
        for (const CommandRow& taker : commandTable()) {
            if ((row.commands & commandBit(taker.command)) == 0) continue;
            fail(kExitUsage, row.synopsis() + " is an option of " + taker.name + ": ovhost " + taker.name + " " +
                                 row.synopsis() + " " + taker.moreOptions);
        }
    }
}

}  // namespace

Invocation parseCommandLine(int argc, char** argv) {
    Invocation invocation;
    const CommandRow* command = nullptr;
    std::vector<std::string> operands;
    std::vector<const OptionRow*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help wins at once, even without a command, but an error in an earlier argument is
        // reported first.
        if (asksForHelp(arg)) {
            invocation.command = Invocation::Help;
            return invocation;
        }
        if (const OptionRow* row = findOption(arg)) {
            std::string value;
            if (row->takesValue()) {
                if (i + 1 >= argc) fail(kExitUsage, row->name + " needs a value");
                // The next argument is taken as it is, even if it begins with a dash or reads
                // --help.
                value = argv[++i];
            }
            row->take(value, invocation);
            given.push_back(row);
        } else if (looksLikeOption(arg)) {
            fail(kExitUsage, "unknown option '" + arg + "' (ovhost --help lists them)");
        } else if (!command) {
            // The first word that is no option names the command; later ones are its operands.
            command = &commandNamed(arg);
            invocation.command = command->command;
        } else {
            operands.push_back(arg);
        }
    }
    if (!command) fail(kExitUsage, "no command given: expected " + commandNameList() + " (ovhost --help)");
    checkCommand(*command, operands, given, invocation);
    return invocation;
}

}  // namespace ovhost
