// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace brastel {

// Scheme, host and optional port of the update server, e.g. "http://127.0.0.1:8080".
// The environment variable BRASTEL_UPDATE_SERVER wins when it is set, even to an empty
// value; otherwise the address given to CMake as BRASTEL_UPDATE_SERVER at build time.
// Empty means: make no request at all.
QString UpdateServer();

} // namespace brastel
