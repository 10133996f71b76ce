#include "ovhost/bash_completion.h"

#include "ovhost/command_table.h"
#include "ovhost/option_table.h"
#include "ovhost/text_lists.h"

namespace ovhost {

namespace {

// A word in single quotes, as bash reads it back.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string wordList(const std::vector<std::string>& words) {
    std::vector<std::string> quotedWords;
    for (const std::string& word : words) quotedWords.push_back(quoted(word));
    return joined(quotedWords, " ");
}

// What an option's value completes to, by the form of its argument: "a|b|c" the choices,
// "a|b=R,G,B" the choices with "=", a FILE, DIR or PATH a file name, NAME=VALUE a control name.
std::string valueCase(const OptionRow& row) {
    const std::string& argument = row.argument;
    if (argument.find("NAME=") != std::string::npos) return "names";
    if (argument.find("FILE") != std::string::npos || argument.find("PATH") != std::string::npos) return "files";
    if (argument.find("DIR") != std::string::npos) return "folders";
    if (argument.find('|') == std::string::npos) return "";
    const std::size_t equals = argument.find('=');
    const std::string choices = argument.substr(0, equals);
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        const std::size_t bar = choices.find('|', start);
        words.push_back(choices.substr(start, bar - start) + (equals == std::string::npos ? "" : "="));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return "choices " + wordList(words);
}

}  // namespace

std::string bashCompletionText(const std::vector<std::string>& controlNames) {
    std::vector<std::string> commands;
    for (const CommandRow& row : commandTable()) commands.push_back(row.name);
    std::vector<std::string> everyOption{"--help"};
    for (const OptionRow& row : optionTable()) everyOption.push_back(row.name);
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
        if (!row.takesValue()) continue;
        const std::string how = valueCase(row);
        out += "        " + row.name + ") ";
        if (how == "names") {
            // The name may be typed after a quote and holds spaces: each reply is the whole word.
            out += "local quote=${cur:0:1} name typed; [[ $quote == [\\\"\\'] ]] || quote=\n"
                   "            typed=${cur#\"$quote\"}; typed=${typed//\\\\/}\n"
                   "            compopt -o nospace; COMPREPLY=()\n"
                   "            for name in \"${names[@]}\"; do\n"
                   "                [[ ${name,,} == \"${typed,,}\"* ]] || continue\n"
                   "                if [ -n \"$quote\" ]; then COMPREPLY+=(\"$quote$name=\"); else COMPREPLY+=(\"$(printf '%q' \"$name\")=\"); fi\n"
                   "            done\n"
                   "            return ;;\n";
        } else if (how == "files") {
            out += "compopt -o filenames; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
        } else if (how == "folders") {
            out += "compopt -o filenames; COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
        } else if (how.rfind("choices ", 0) == 0) {
            out += "compopt -o nospace; COMPREPLY=($(compgen -W \"" + how.substr(8) + "\" -- \"$cur\")); return ;;\n";
        } else {
            out += "COMPREPLY=(); return ;;\n";
        }
    }
    out += "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        case $command in\n";
    for (const CommandRow& command : commandTable()) {
        std::vector<std::string> options;
        for (const OptionRow& row : optionTable()) {
            if ((row.commands & commandBit(command.command)) != 0) options.push_back(row.name);
        }
        out += "            " + command.name + ") COMPREPLY=($(compgen -W " + quoted(joined(options, " ")) +
               " -- \"$cur\")) ;;\n";
    }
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
