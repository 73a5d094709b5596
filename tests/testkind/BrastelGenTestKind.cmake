# SPDX-License-Identifier: GPL-3.0-or-later
# brastel-gen takes the tests' fifth kind from the table alone: its name in the usage, its
# defaults, its settings JSON with their errors, its plugin, its check and its menu preview.
# Run by ctest: cmake -DGEN=<brastel-gen-test-kind> -DWORK=<folder> -P BrastelGenTestKind.cmake

set(failures 0)

# Runs brastel-gen with the arguments and the standard input; sets out, err and status.
function(run_gen input)
    file(WRITE "${WORK}/input.json" "${input}")
    execute_process(COMMAND "${GEN}" ${ARGN} INPUT_FILE "${WORK}/input.json"
        OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
    set(out "${output}" PARENT_SCOPE)
    set(err "${error}" PARENT_SCOPE)
    set(status "${result}" PARENT_SCOPE)
endfunction()

function(expect what unused haystack needle)
    string(FIND "${haystack}" "${needle}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "${what}: \"${needle}\" not in:\n${haystack}")
    endif()
endfunction()

function(expect_status what expected)
    if(NOT status EQUAL expected)
        message(SEND_ERROR "${what}: exit ${status}, expected ${expected}\n${err}")
    endif()
endfunction()

file(MAKE_DIRECTORY "${WORK}")

run_gen("" --help)
expect("the usage names the kind" "" "${out}" "KIND (menu, vip, deathrun, jailbreak, greeting)")
expect("the usage offers its preview" "" "${out}" "brastel-gen menu|vip|greeting [SETTINGS] --preview")

run_gen("" greeting --print-defaults)
expect_status("--print-defaults" 0)
expect("the defaults in field order" "" "${out}" "\"title\": \"Hello\",\n  \"repeat\": 1,\n  \"rows\": [")

run_gen("{\"kind\": \"greeting\", \"title\": \"Hi all\"}" greeting --codepage UTF-8)
expect_status("generation" 0)
expect("the plugin from the settings" "" "${out}" "menu_create(\"Hi all\", \"greeting_handler\")")

run_gen("{\"repeat\": 5}" greeting)
expect_status("a number out of range" 2)
expect("the range error" "" "${err}" "standard input: value out of range for repeat: 5 is outside 1..3")

run_gen("{\"rows\": [{}, {\"colour\": 1}]}" greeting)
expect_status("an unknown key" 2)
expect("the unknown key's path" "" "${err}" "unknown key rows[1].colour")

run_gen("{\"title\": \"say \\\"hi\\\"\"}" greeting --check --codepage UTF-8)
expect_status("the check's error" 3)
expect("the check names the field" "" "${out}" "error unescaped-quote title:")

run_gen("{\"rows\": [{\"answer\": \"Lights\", \"toggle\": true}]}" greeting --preview --codepage UTF-8)
expect_status("the preview" 0)
expect("the preview's pages" "" "${out}" "\\r1.\\w Lights\\r[Off]\n\\r2.\\w Bye")
