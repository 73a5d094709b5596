// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The compile's own part of the message catalogue (core/Messages.h), beside its code as a kind's
// part lies beside its kind, so that the page's module, which compiles nothing, carries none of
// it. Contexts:
//   "Compile"             what the compile says itself (the compiler missing, a time limit, …)
//   "Compiler"            the AMX Mod X compiler's message texts, its %s and %d written %1, %2
//   "CompilerExplanation" plain words for the messages that admins meet most

#include "core/Messages.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace brastel {

// The compile's part of the catalogue, for the tests and the compiler's messages.
std::span<const CatalogueMessage> CompileMessageCatalogue();

// A message of context "Compile" in the chosen language, its %1, %2, … filled in.
std::string CompileMessage(std::string_view text, std::initializer_list<std::string_view> arguments = {});

// A count with its noun in the chosen language, context "Compile" (CountedMessage).
std::string CountedCompileMessage(std::string_view forms, std::size_t count);

} // namespace brastel
