// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check as the page redraws it: what changed since the last look. A keystroke mostly
// changes one field's findings, and the page redraws the marks of those fields alone.

#include <map>
#include <string>
#include <vector>

namespace brastel::page {

struct FindingEntry {
    std::string severity;
    std::string code;
    std::string path;
    std::string message;

    bool operator==(const FindingEntry&) const = default;
};

// The findings of one field, in the check's order; none where the field has none any more.
struct FieldFindingsEntry {
    std::string path;
    std::vector<FindingEntry> findings;
};

// The counts of the whole check and the fields whose findings are not the same.
struct CheckChangesEntry {
    int errors = 0;
    int warnings = 0;
    std::vector<FieldFindingsEntry> changed;
};

// Remembers the findings of the last look, by field.
class CheckChangeTracker {
public:
    // The whole check now, against the last call (every field with findings, the first time).
    CheckChangesEntry Changes(std::vector<FindingEntry> findings);

private:
    std::map<std::string, std::vector<FindingEntry>> checked_; // by path, at the last look
};

} // namespace brastel::page
