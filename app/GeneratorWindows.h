// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every generator window, so that code iterating the table of plugin kinds can use
// `typename Kind::Window`.

#include "menu/Unit3.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "vip/Unit4.h"
