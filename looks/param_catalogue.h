// The effect's parameters as the module defined them, with the names by which the command
// line addresses them: a parameter's own name, a button's label, case-insensitive and with
// "gray" taken for "grey"; a name that several groups share ("Preview Impact Area") is
// qualified by its range group, "Midtones/Preview Impact Area".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/host_records.h"

namespace looks {

struct ParamEntry {
    int index = 0;
    std::int32_t type = 0;
    std::uint32_t flags = 0;
    std::string name;        // as defined; a button's is a single space
    std::string label;       // check boxes and buttons
    int depth = 0;           // number of groups it lies in
    std::string rangeGroup;  // the outermost group it lies in, "" at top level
    std::string closes;      // a group end: the name of the group start it pairs with
    bool settable = false;   // not a group start or end

    // The name the command line uses: the label of a button, else the name.
    std::string commandName() const;
};

class ParamCatalogue {
public:
    // `records[i]` and `labels[i]` describe parameter index i + 1, in the order of definition.
    ParamCatalogue(const std::vector<ovfx::ParamRecord>& records, const std::vector<std::string>& labels);

    const std::vector<ParamEntry>& entries() const { return entries_; }
    const ParamEntry& at(int index) const { return entries_.at(static_cast<std::size_t>(index - 1)); }

    // The index that `text` names; throws a usage error that suggests the closest name.
    int resolve(const std::string& text) const;
    // The shortest name that resolve() takes for the parameter: qualified only when needed.
    std::string uniqueName(int index) const;

private:
    std::vector<int> matches(const std::string& text) const;
    std::vector<ParamEntry> entries_;
};

}  // namespace looks
