/*
 * Builds the whole manual page as one roff string from the command, option and exit code tables,
 * so a new row appears without a change here. Table text passes through roffText() before it joins
 * the page, while the markup around it is written already escaped. Escaping a piece twice would
 * print its backslashes, so each helper returns finished roff that callers only join.
 */
#include "ovhost/manual_page.h"

#include <sstream>
#include <vector>

#include "ovhost/command_table.h"
#include "ovhost/option_table.h"
#include "ovhost/usage_text.h"

namespace ovhost {

namespace {

// Text as roff prints it: a backslash and a minus escaped, no line taken for a request.
std::string roffText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            // A bare minus may be set as a typographic hyphen, which cannot be pasted into a
            // shell: --to becomes \-\-to.
            out += "\\-";
        } else {
            out += c;
        }
    }
    // \& prints nothing but moves the dot or quote off the line's start: .y4m becomes \&.y4m. Only
    // the text's first character is guarded, so text of several lines has to go through
    // paragraph().
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// The lines of a table's text as one paragraph: they were broken for the usage's width.
std::string paragraph(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    // Escaping waits until the lines are joined, so a line that began with a dot inside the text
    // needs no guard.
    for (std::string line; std::getline(lines, line);) out += (out.empty() ? "" : " ") + line;
    return roffText(out);
}

std::string optionSynopsis(const OptionRow& row, const OptionHelp& help) {
    // A help entry's own argument replaces the row's, so one option can be shown with several
    // argument forms.
    const std::string argument = help.argument.empty() ? row.argument : help.argument;
    return "\\fB" + roffText(row.name) + "\\fR" + (argument.empty() ? "" : " \\fI" + roffText(argument) + "\\fR");
}

std::string commandLine(const CommandRow& row) {
    std::string line = "\\fBovhost\\fR [\\fB\\-\\-module\\fR \\fIPATH\\fR] \\fB" + roffText(row.name) + "\\fR";
    for (const std::string& operand : row.operands) line += " \\fI" + roffText(operand) + "\\fR";
    // The blank help entry makes the synopsis fall back on the row's argument.
    for (const std::string& name : row.shownOptions) line += " [" + optionSynopsis(option(name), OptionHelp{}) + "]";
    if (!row.moreOptions.empty()) line += " " + roffText(row.moreOptions);
    return line;
}

}  // namespace

std::string manualPageText(const std::string& version, const std::string& guideFolder) {
    std::string out = ".TH OVHOST 1 \"\" \"ovhost " + roffText(version) + "\" \"User Commands\"\n";
    out += ".SH NAME\novhost \\- the command\\-line host of the Three\\-Way Color Corrector video effect\n";
    out += ".SH SYNOPSIS\n";
    // .br ends the output line; without it roff would run the commands together.
    for (const CommandRow& row : commandTable()) out += commandLine(row) + "\n.br\n";
    out += ".SH DESCRIPTION\n"
           "ovhost loads the effect's module, sets its controls as a video editor would, and renders "
           "pictures and clips through it; it prints a look for ffmpeg, melt and GStreamer, whose "
           "frei0r filter gives the same pixels, and bakes it into 3D LUTs.\n";
    out += ".SH COMMANDS\n";
    for (const CommandRow& row : commandTable()) {
        // .TP takes the next line as the tag and indents what follows, so the command line must
        // stay a single line. .IP below keeps notes at that indent.
        out += ".TP\n" + commandLine(row) + "\n" + paragraph(row.description) + "\n";
        if (!row.notes.empty()) out += ".IP\n" + paragraph(row.notes) + "\n";
        if (!row.footnote.empty()) out += ".IP\n" + paragraph(row.footnote) + "\n";
    }
    out += ".SH OPTIONS\n";
    for (const OptionRow& row : optionTable()) {
        // An option gets one entry for each of its help texts, and none if it has none.
        for (const OptionHelp& help : row.help) out += ".TP\n" + optionSynopsis(row, help) + "\n" + paragraph(help.text) + "\n";
    }
    out += ".SH EXIT STATUS\n";
    for (const ExitCodeMeaning& code : exitCodeMeanings()) {
        out += ".TP\n.B " + std::to_string(code.code) + "\n" + roffText(code.meaning) + "\n";
    }
    out += ".SH SEE ALSO\n"
           ".BR ffmpeg (1),\n.BR melt (1),\n.BR gst\\-launch\\-1.0 (1);\n"
           "the user's guide, with pictures of each control, and the look designer page in " +
           roffText(guideFolder) + ".\n";
    return out;
}

}  // namespace ovhost
