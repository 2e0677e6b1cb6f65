# Tests of the commands a user, a packager and CI type (shell scripts below tests/scripts/), each
# run with the source root and this build tree. Exit code 77 means skipped, with the reason printed.
set(ZURI_SCRIPT_TESTS
    # name              serial  script
    "rebuild_no_work   ON      rebuild.sh"
    "run_keeps_folder  ON      run_keeps_folder.sh"
    "install           OFF     install.sh"
    "configure_minimal OFF     configure_minimal.sh")
foreach(entry ${ZURI_SCRIPT_TESTS})
    string(REGEX REPLACE " +" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 serial)
    list(GET fields 2 script)
    add_test(NAME script.${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/${script} ${CMAKE_SOURCE_DIR}
                                         ${CMAKE_BINARY_DIR})
    # The serial ones run the build tool on this tree, which must not happen while other tests use it.
    set_tests_properties(script.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ${serial})
endforeach()
