#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes pawn/IncludeTables.cpp: what the include files of AMX Mod X 1.10 and 1.8.2 declare, read
# from the include folders beside the compilers (pawn/IncludeReader.h), for the plugin check's
# names. Run it when a plugin kind starts to include another file: name it in ROOTS below.
# tst_include_tables holds the table to the files.
#
#     BRASTEL_AMXXPC_1_10=.../amxxpc BRASTEL_AMXXPC_1_8_2=.../amxxpc scripts/include-tables.sh
#
# Both variables name the compilers (their folders hold include/); by default those of
# ../shared/pawn-compiler.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every include file that a plugin kind's emitter writes.
ROOTS=amxmodx,amxmisc,cstrike,engine,fun,hamsandwich,dhudmessage

amxxpc_1_10=${BRASTEL_AMXXPC_1_10:-../shared/pawn-compiler/amxxpc-1.10/amxxpc}
amxxpc_1_8_2=${BRASTEL_AMXXPC_1_8_2:-../shared/pawn-compiler/amxxpc-1.8.2/amxxpc}
for compiler in "$amxxpc_1_10" "$amxxpc_1_8_2"; do
    if [ ! -d "$(dirname "$compiler")/include" ]; then
        echo "include-tables.sh: no include folder beside $compiler" >&2
        exit 1
    fi
done

scripts/setup.sh build
cmake --preset default > /dev/null
cmake --build --preset default --target brastel-include-tables
build/default/pawn/brastel-include-tables pawn/IncludeTables.cpp "$ROOTS" \
    "1.10:1100:$(dirname "$amxxpc_1_10")/include" \
    "1.8.2:182:$(dirname "$amxxpc_1_8_2")/include"
echo "include-tables.sh: wrote pawn/IncludeTables.cpp"
