# quorvix_add_test(<name> LABEL <core|gui|cli|...> SOURCES <files...> [LIBS <targets...>]
#                  [ARGS <args...>] [COMMAND <cmd...>])
#
# Builds a Qt Test executable (unless COMMAND is given) and registers it with CTest.
# Every test runs hermetically: offscreen Qt platform, its own empty HOME and XDG
# folders (recreated before each run), a fixed locale and a fixed time zone.
set(QUORVIX_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")

function(quorvix_add_test name)
    cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;ARGS;COMMAND" ${ARGN})
    if(NOT T_LABEL)
        message(FATAL_ERROR "quorvix_add_test(${name}): LABEL is required")
    endif()
    if(T_COMMAND)
        set(command ${T_COMMAND})
    else()
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE quorvix_flags quorvix_testsupport Qt6::Test
                              ${T_LIBS})
        set(command $<TARGET_FILE:${name}>)
    endif()
    set(home "${CMAKE_BINARY_DIR}/test-homes/${name}")
    add_test(NAME ${name}
             COMMAND ${QUORVIX_TEST_RUNNER} ${home} ${command} ${T_ARGS}
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES
        LABELS ${T_LABEL}
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=Europe/Berlin;QUORVIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUORVIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;QUORVIX_BIN_DIR=${QUORVIX_RUNTIME_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
