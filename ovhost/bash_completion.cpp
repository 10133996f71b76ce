/*
 * Builds a bash script as one string from the command and option tables and the control names
 * passed in. The script first finds which command has been typed, then completes the value of the
 * option before the cursor if that option takes one. Otherwise it offers the command's options
 * after a dash, the command names while there is no command, or file names. A new table row
 * therefore reaches the completion without a change here, unless its argument has a form that
 * valueCompletion does not tell apart.
 */
#include "ovhost/bash_completion.h"

#include "ovhost/command_table.h"
#include "ovhost/option_table.h"
#include "ovhost/text_lists.h"

namespace ovhost {

namespace {

// A word in single quotes, as bash reads it back.
std::string quoted(const std::string& word) {
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The quotes keep a name with spaces as one word, both in a bash array and in the word list of
// compgen -W, which honours shell quoting when it splits.
std::string wordList(const std::vector<std::string>& words) {
    std::vector<std::string> quotedWords;
    for (const std::string& word : words) quotedWords.push_back(quoted(word));
    return joined(quotedWords, " ");
}

// The bash that completes an option's value, by the form of its argument: NAME=VALUE a control
// name, a FILE or PATH a file name, a DIR a folder, "a|b|c" the choices, "a|b=R,G,B" the
// choices with "=" (the value goes on after it). The name may follow a quote and holds
// spaces: each reply is the whole word.
std::string valueCompletion(const OptionRow& row) {
    // Each text returned here is the body of one case branch. It ends in "return ;;", so the
    // script never goes on to offer commands or options where a value belongs.
    const std::string& argument = row.argument;
    if (argument.find("NAME=") != std::string::npos) {
        return "local quote=${cur:0:1} name typed; [[ $quote == [\\\"\\'] ]] || quote=\n"
               "            typed=${cur#\"$quote\"}; typed=${typed//\\\\/}\n"
               "            compopt -o nospace; COMPREPLY=()\n"
               "            for name in \"${names[@]}\"; do\n"
               "                [[ ${name,,} == \"${typed,,}\"* ]] || continue\n"
               "                if [ -n \"$quote\" ]; then COMPREPLY+=(\"$quote$name=\"); else COMPREPLY+=(\"$(printf '%q' \"$name\")=\"); fi\n"
               "            done\n"
               "            return ;;\n";
    }
    if (argument.find("FILE") != std::string::npos || argument.find("PATH") != std::string::npos) {
        return "compopt -o filenames; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    }
    if (argument.find("DIR") != std::string::npos) {
        return "compopt -o filenames; COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
    }
    // A free value such as a number gets an empty reply.
    if (argument.find('|') == std::string::npos) return "COMPREPLY=(); return ;;\n";
    const std::size_t equals = argument.find('=');
    // Without "=", substr takes the whole argument, since equals is then npos. "a|b=R,G,B" is cut
    // to "a|b" and yields the words "a=" and "b=".
    const std::string choices = argument.substr(0, equals);
    const std::string after = equals == std::string::npos ? "" : "=";
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        const std::size_t bar = choices.find('|', start);
        // For the last choice bar is npos; the length is then larger than the rest of the string,
        // and substr stops at its end.
        words.push_back(choices.substr(start, bar - start) + after);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return std::string(after.empty() ? "" : "compopt -o nospace; ") + "COMPREPLY=($(compgen -W \"" + wordList(words) +
           "\" -- \"$cur\")); return ;;\n";
}

}  // namespace

std::string bashCompletionText(const std::vector<std::string>& controlNames) {
    std::vector<std::string> commands;
    for (const CommandRow& row : commandTable()) commands.push_back(row.name);
    std::vector<std::string> everyOption{"--help"};
    for (const OptionRow& row : optionTable()) everyOption.push_back(row.name);
    // The loop in the script takes the first earlier word that is a command. The spaces around
    // both the list and the word make it match whole names only, so "look" is not found inside a
    // longer one.
    std::string out =
        "# bash completion for ovhost: its commands, their options and the values those take\n"
        "_ovhost() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command= i\n"
        "    local -a names=(" + wordList(controlNames) + ")\n"
        "    local commands=" + quoted(joined(commands, " ")) + "\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case \" $commands \" in *\" ${COMP_WORDS[i]} \"*) command=${COMP_WORDS[i]}; break ;; esac\n"
        "    done\n"
        "    # The value of the option before the cursor.\n"
        "    case $prev in\n";
    for (const OptionRow& row : optionTable()) {
        // An option without a value gets no branch, so the word after it is completed as if the
        // option were not there.
        if (!row.takesValue()) continue;
        out += "        " + row.name + ") " + valueCompletion(row);
    }
    out += "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        case $command in\n";
    for (const CommandRow& command : commandTable()) {
        std::vector<std::string> options;
        for (const OptionRow& row : optionTable()) {
            // commands is a bit mask with one bit per command, so one option can be offered under
            // several of them.
            if ((row.commands & commandBit(command.command)) != 0) options.push_back(row.name);
        }
        out += "            " + command.name + ") COMPREPLY=($(compgen -W " + quoted(joined(options, " ")) +
               " -- \"$cur\")) ;;\n";
    }
    // This branch serves an option typed before any command, when $command is still empty.
    out += "            *) COMPREPLY=($(compgen -W " + quoted(joined(everyOption, " ")) + " -- \"$cur\")) ;;\n"
           "        esac\n"
           "    elif [ -z \"$command\" ]; then\n"
           "        COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
           "    else\n"
           "        compopt -o filenames; COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -F _ovhost ovhost\n";
    return out;
}

}  // namespace ovhost
