// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every portable suite: doctest's own, with its command line (--test-case=NAME,
// --success, --help).
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
