# lexivane_test_home(NAME OUT_VAR)
# A home of the test's own under the build folder, so that tests run side by side
# (ctest -j) never share a settings file, a data folder, the browser's profile or
# the runtime folder that holds the single-instance lock, and never touch the
# user's own.
function(lexivane_test_home name out_var)
    set(home ${PROJECT_BINARY_DIR}/test-homes/${name})
    file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/cache ${home}/runtime)
    # The program refuses a runtime folder that others may enter.
    file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(${out_var}
        "HOME=${home}"
        "XDG_CONFIG_HOME=${home}/config"
        "XDG_DATA_HOME=${home}/data"
        "XDG_CACHE_HOME=${home}/cache"
        "XDG_RUNTIME_DIR=${home}/runtime"
        PARENT_SCOPE)
endfunction()

# lexivane_add_test(NAME [WEBENGINE] [GUI] [COST SECONDS] SOURCES ... LIBRARIES ... ENVIRONMENT ...)
# One Qt Test program registered with CTest, run headless. WEBENGINE marks a test
# whose windows hold web panes: the engine then runs offscreen without a GPU, and
# without its sandbox, which cannot start as root. COST is about how long the test
# takes: ctest -j starts the longest first, also in a fresh clone, which has no
# times of an earlier run; started last, one of them would run on alone at the end.
function(lexivane_add_test name)
    cmake_parse_arguments(ARG "WEBENGINE;GUI" "COST" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test lexivane_test_support ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    lexivane_test_home(${name} home_environment)
    # A test that aborts must end at once. Qt Test's crash handler would start a
    # debugger for a stack trace from inside the signal handler, and the fork() that
    # needs takes the allocator's locks: after an abort raised inside malloc (a
    # corrupted heap) one of them is held already, and the test hangs until its
    # timeout instead of failing.
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "QTEST_DISABLE_STACK_DUMP=1"
        ${home_environment}
        ${ARG_ENVIRONMENT})
    if(ARG_WEBENGINE)
        list(APPEND environment
             "QTWEBENGINE_DISABLE_SANDBOX=1"
             "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox --disable-background-networking --disable-component-update")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
    if(ARG_COST)
        set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
    endif()
    # The tests with windows (every one holding web panes has some) are the ones
    # that wait on events; scripts/stress-test.sh repeats them.
    if(ARG_WEBENGINE OR ARG_GUI)
        set_tests_properties(${name} PROPERTIES LABELS gui)
    endif()
endfunction()
