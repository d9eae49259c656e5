# brevik_add_test(NAME name SOURCES ... LIBS ... [LOCK resource] [TIMEOUT seconds] [NEEDS_MAC])
# A Qt Test executable run in a fresh working directory copied from workdir/. NEEDS_MAC runs
# it through tests/support/with-mac.sh. A test that skips with a message beginning
# "cannot run here:" shows as skipped.
set(BREVIK_WORKDIR_TEMPLATE "${CMAKE_SOURCE_DIR}/workdir" CACHE INTERNAL "")

function(brevik_add_test)
    cmake_parse_arguments(T "NEEDS_MAC" "NAME;LOCK;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} brevik_testsupport Qt5::Test)
    if(T_NEEDS_MAC)
        add_test(NAME ${T_NAME} COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/with-mac.sh $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BREVIK_WORKDIR_TEMPLATE=${BREVIK_WORKDIR_TEMPLATE}"
        SKIP_REGULAR_EXPRESSION "cannot run here:")
    if(BREVIK_SANITIZE)
        set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT ${BREVIK_SANITIZER_ENVIRONMENT})
    endif()
    if(T_LOCK)
        set_property(TEST ${T_NAME} APPEND PROPERTY RESOURCE_LOCK ${T_LOCK})
    endif()
    if(T_TIMEOUT)
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
    elseif(T_LOCK)
        # Time to wait for the ports while other build trees' tests hold them, then to run.
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 1500)
    else()
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
    endif()
endfunction()
