# lexivane_add_test(NAME [WEBENGINE] SOURCES ... LIBRARIES ... ENVIRONMENT ...)
# One Qt Test program registered with CTest, run headless. WEBENGINE marks a test
# whose windows hold web panes: the engine then runs offscreen without a GPU, and
# without its sandbox, which cannot start as root.
function(lexivane_add_test name)
    cmake_parse_arguments(ARG "WEBENGINE" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test lexivane_test_support ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    # A test that aborts must end at once. Qt Test's crash handler would start a
    # debugger for a stack trace from inside the signal handler, and the fork() that
    # needs takes the allocator's locks: after an abort raised inside malloc (a
    # corrupted heap) one of them is held already, and the test hangs until its
    # timeout instead of failing.
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "QTEST_DISABLE_STACK_DUMP=1"
        ${ARG_ENVIRONMENT})
    if(ARG_WEBENGINE)
        list(APPEND environment
             "QTWEBENGINE_DISABLE_SANDBOX=1"
             "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox --disable-background-networking --disable-component-update")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()
