/*
 * Builds a flat list of parameters from the host's records and finds entries in it by typed name.
 * The constructor keeps a stack of open groups to give each entry its depth and outermost group.
 * matches() does the comparing of names: uniqueName() asks it whether a plain name is enough, and
 * resolve() takes the index from it, or spells the choices in its errors with uniqueName().
 */
#include "looks/param_catalogue.h"

#include <cstring>

#include "looks/colour_text.h"
#include "looks/looks_error.h"
#include "looks/quoted_text.h"
#include "looks/text_matching.h"

namespace looks {

namespace {

// "Midtones (Greys)" is also reached as "Midtones".
bool groupMatches(const std::string& group, const std::string& text) {
    if (equalsIgnoringCase(group, text)) return true;
    const std::size_t space = group.find(' ');
    return space != std::string::npos && equalsIgnoringCase(group.substr(0, space), text);
}

std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace

std::string ParamEntry::commandName() const { return type == ovfx::Button ? label : name; }

ParamCatalogue::ParamCatalogue(const std::vector<ovfx::ParamRecord>& records, const std::vector<std::string>& labels) {
    std::vector<std::string> open;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ovfx::ParamRecord& record = records[i];
        ParamEntry entry;
        entry.index = static_cast<int>(i) + 1;
        entry.type = record.type;
        entry.flags = record.flags;
        // strnlen stops at the capacity, for a name that fills its array with no terminating zero.
        entry.name.assign(record.name, strnlen(record.name, ovfx::kParamNameCapacity));
        entry.label = i < labels.size() ? labels[i] : "";
        // An end pops its group before the depth is taken and a start is pushed after it, so both
        // get the depth of the level around them: a top-level group has 0, its members 1, its end
        // 0. An end with no open group leaves closes empty.
        if (record.type == ovfx::GroupEnd && !open.empty()) {
            entry.closes = open.back();
            open.pop_back();
        }
        entry.depth = static_cast<int>(open.size());
        entry.rangeGroup = open.empty() ? "" : open.front();
        entry.settable = record.type != ovfx::GroupStart && record.type != ovfx::GroupEnd;
        if (record.type == ovfx::GroupStart) open.push_back(entry.name);
        entries_.push_back(entry);
    }
}

std::vector<int> ParamCatalogue::matches(const std::string& typed) const {
    std::vector<int> found;
    // The effect's names spell the colour "grey"; "gray" in a name is taken as the same word.
    const std::string text = greySpelled(typed);
    // The last slash splits group from name; with no slash the group is not tested. An empty
    // group, as in "/Name", fits entries outside all groups.
    const std::size_t slash = text.rfind('/');
    const std::string group = slash == std::string::npos ? "" : trimmed(text.substr(0, slash));
    const std::string name = trimmed(slash == std::string::npos ? text : text.substr(slash + 1));
    for (const ParamEntry& entry : entries_) {
        if (!entry.settable || !equalsIgnoringCase(trimmed(entry.commandName()), name)) continue;
        if (slash != std::string::npos && !groupMatches(entry.rangeGroup, group)) continue;
        found.push_back(entry.index);
    }
    return found;
}

std::string ParamCatalogue::uniqueName(int index) const {
    const ParamEntry& entry = at(index);
    const std::string plain = trimmed(entry.commandName());
    if (matches(plain).size() <= 1) return plain;
    // For a shared name at top level rangeGroup is empty and the result is "/Name", which
    // matches() reads as top level again.
    return firstWord(entry.rangeGroup) + "/" + plain;
}

int ParamCatalogue::resolve(const std::string& text) const {
    const std::vector<int> found = matches(text);
    if (found.size() == 1) return found.front();
    if (found.size() > 1) {
        std::string choices;
        for (int index : found) choices += (choices.empty() ? "'" : ", '") + uniqueName(index) + "'";
        fail(ErrorKind::BadChange, "parameter name '" + quotedText(trimmed(text)) + "' is ambiguous: use one of " + choices);
    }
    std::vector<std::string> names;
    for (const ParamEntry& entry : entries_) {
        if (entry.settable) names.push_back(uniqueName(entry.index));
    }
    const std::string suggestion = closestName(trimmed(text), names);
    // fail() does not return, so this path needs no index.
    fail(ErrorKind::BadChange, "unknown parameter '" + quotedText(trimmed(text)) + "'" +
                         (suggestion.empty() ? std::string("; `ovhost params` lists them")
                                             : "; did you mean '" + suggestion + "'?"));
}

}  // namespace looks
