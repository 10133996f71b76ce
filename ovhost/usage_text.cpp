/*
 * Builds the help text once, on the first request, and hands out the same buffer from then on. The
 * command table drives the output: each row gives a syntax line, then its description, notes and
 * footnote, and a row that asks for it also gets the option table, laid out in aligned columns.
 * Helpers append to one growing string, so the order of calls is the order on screen. The exit
 * codes close the text.
 */
#include "ovhost/usage_text.h"

#include <algorithm>
#include <sstream>

#include "ovhost/command_table.h"
#include "ovhost/option_table.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

const std::string kCommandIndent(2, ' ');
// With a block width of 26, help text starts after 32 columns, which leaves 56 for filled text.
const std::string kTextIndent(6, ' ');
// Filled text ends by this column; text broken by hand keeps its lines as written.
constexpr std::size_t kFilledWidth = 88;

// An option's synopsis is padded to its block's width, or to two spaces past a longer synopsis
// of the options that share its column; later lines start at the block's width.
std::size_t blockWidth(HelpBlock block) { return block == HelpBlock::InlineChanges ? 25 : 26; }

// `help` is borrowed from an option row, so the rows must outlive the writeAligned call that
// prints the entry.
struct HelpLine {
    std::string synopsis;
    const OptionHelp* help;
};

// Empty text gives no lines at all, and a final newline adds none; blank lines in the middle are
// kept.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The words of `text` in lines, the first of them at most `firstRoom` long, the others `room`.
std::vector<std::string> filled(const std::string& text, std::size_t firstRoom, std::size_t room) {
    // Starting with one empty line keeps back() valid and makes empty text return a single empty
    // line.
    std::vector<std::string> lines(1);
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        std::string& line = lines.back();
        const std::size_t limit = lines.size() == 1 ? firstRoom : room;
        // With a limit of 10, "abcd" takes a five-letter word (4 + 1 + 5) but not a six-letter
        // one. A word longer than the limit still gets a line, unbroken.
        if (!line.empty() && line.size() + 1 + word.size() > limit) {
            lines.push_back(word);
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
    }
    return lines;
}

// The help of options that share one column.
void writeAligned(std::string& out, HelpBlock block, const std::vector<HelpLine>& entries) {
    std::size_t width = blockWidth(block);
    // A 30-character synopsis in a block of 26 moves every first line of the group to width 32;
    // continued lines stay at 26.
    for (const HelpLine& entry : entries) width = std::max(width, entry.synopsis.size() + 2);
    const std::size_t continued = kTextIndent.size() + blockWidth(block);
    for (const HelpLine& entry : entries) {
        // The room is unsigned arithmetic, so a synopsis must stay within 80 characters.
        std::vector<std::string> lines =
            entry.help->filled
                ? filled(entry.help->text, kFilledWidth - kTextIndent.size() - width, kFilledWidth - continued)
                : linesOf(entry.help->text);
        // Hand-broken empty text has no lines, yet the synopsis must still be printed with
        // lines[0].
        if (lines.empty()) lines.emplace_back();
        out += kTextIndent + entry.synopsis + std::string(width - entry.synopsis.size(), ' ') + lines[0] + "\n";
        for (std::size_t k = 1; k < lines.size(); ++k) out += std::string(continued, ' ') + lines[k] + "\n";
    }
}

void writeOptions(std::string& out) {
    std::vector<HelpLine> entries;
    HelpBlock block = HelpBlock::None;
    for (const OptionRow& row : optionTable()) {
        if (row.block == HelpBlock::None) continue;
        if (!row.alignedWithAbove) {
            // The finished group is written before `block` changes, because its width depends on
            // the old block.
            if (!entries.empty()) writeAligned(out, block, entries);
            entries.clear();
            block = row.block;
        }
        for (const OptionHelp& help : row.help) {
            entries.push_back({help.argument.empty() ? row.synopsis() : row.name + " " + help.argument, &help});
        }
    }
    // No later row closes the last group.
    if (!entries.empty()) writeAligned(out, block, entries);
}

void writeIndented(std::string& out, const std::string& indent, const std::string& text) {
    for (const std::string& line : linesOf(text)) out += indent + line + "\n";
}

std::string makeUsageText() {
    std::string out = "usage:\n";
    const std::string module = "[" + option("--module").synopsis() + "] ";
    for (const CommandRow& row : commandTable()) {
        std::string line = kCommandIndent + "ovhost " + module + row.name;
        for (const std::string& operand : row.operands) line += " " + operand;
        for (const std::string& name : row.shownOptions) line += " [" + option(name).synopsis() + "]";
        if (!row.moreOptions.empty()) line += " " + row.moreOptions;
        out += line + "\n";
        writeIndented(out, kTextIndent, row.description);
        if (row.listsOptions) writeOptions(out);
        writeIndented(out, kTextIndent, row.notes);
        writeIndented(out, kCommandIndent, row.footnote);
    }
    const std::string heading = "exit codes: ";
    // Four codes on the first line; the rest below them, under the first code.
    constexpr std::size_t kCodesOnFirstLine = 4;
    const std::vector<ExitCodeMeaning>& codes = exitCodeMeanings();
    out += heading;
    // The fifth code, at i = 4, starts a new line indented by the heading's 12 characters.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i != 0) out += i == kCodesOnFirstLine ? ",\n" + std::string(heading.size(), ' ') : ", ";
        out += std::to_string(codes[i].code) + " " + codes[i].meaning;
    }
    return out + "\n";
}

}  // namespace

const std::vector<ExitCodeMeaning>& exitCodeMeanings() {
    static const std::vector<ExitCodeMeaning> codes = {
        {kExitOk, "done"},          {kExitUsage, "bad command line"},  {kExitInput, "bad input"},
        {kExitOutput, "output not written"}, {kExitModule, "module failure"}, {kExitMemory, "out of memory"},
    };
    return codes;
}

// The pointer stays valid until the program's statics are destroyed.
const char* usageText() {
    static const std::string text = makeUsageText();
    return text.c_str();
}

}  // namespace ovhost
