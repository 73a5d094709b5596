// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace brastel_fuzz {

// The append rule in its plainest form, written out again for comparison: if the text ends
// with CR LF the fragment goes in front of that final CR LF, otherwise it goes at the end.
// (In place: a copy of the whole text for every fragment made the fuzzer crawl.)
inline void ReferenceAppend(std::string& text, const std::string& fragment)
{
    const bool endsWithLineBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    text.insert(endsWithLineBreak ? text.size() - 2 : text.size(), fragment);
}

// Every fragment the emitters appended since the buffer was last cleared, in order.
std::vector<std::string>& RecordedFragments();

} // namespace brastel_fuzz
