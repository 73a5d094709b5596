// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/CheckChanges.h"

#include "core/check/PluginCheck.h"

#include <utility>

namespace brastel::page {

// Groups a whole check's findings by path, compares the groups with those kept from the previous
// call, and returns the totals plus the paths whose lists differ.
CheckChangesEntry CheckChangeTracker::Changes(std::vector<FindingEntry> findings)
{
    CheckChangesEntry changes;
    std::map<std::string, std::vector<FindingEntry>> byPath;
    for (FindingEntry& finding : findings) {
        ++(finding.severity == SeverityName(Severity::Error) ? changes.errors : changes.warnings);
        byPath[finding.path].push_back(std::move(finding));
    }
    for (const auto& [path, fieldFindings] : byPath) {
        const auto before = checked_.find(path);
        if (before == checked_.end() || before->second != fieldFindings)
            changes.changed.push_back({path, fieldFindings});
    }
    // A path held last time but absent now goes out with an empty list, so its old marks can be
    // cleared.
    for (const auto& [path, fieldFindings] : checked_)
        if (!byPath.contains(path))
            changes.changed.push_back({path, {}});
    checked_ = std::move(byPath);
    return changes;
}

} // namespace brastel::page
