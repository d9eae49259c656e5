# brevik_add_translations(TARGET name [PREFIX prefix] TS file.ts ...)
# Builds each .ts with lrelease into <build>/translations/<prefix><base name>.qm; the custom
# target `name` makes them. The programs read them from "./Resource/" of the working directory,
# where "./make.sh run" copies them.
find_program(BREVIK_LRELEASE NAMES lrelease lrelease-qt5 HINTS /usr/lib/qt5/bin REQUIRED)
set(BREVIK_TRANSLATION_DIR ${CMAKE_BINARY_DIR}/translations CACHE INTERNAL "")

function(brevik_add_translations)
    cmake_parse_arguments(T "" "TARGET;PREFIX" "TS" ${ARGN})
    set(qm_files)
    foreach(ts IN LISTS T_TS)
        get_filename_component(base ${ts} NAME_WE)
        set(qm ${BREVIK_TRANSLATION_DIR}/${T_PREFIX}${base}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${BREVIK_TRANSLATION_DIR}
            COMMAND ${BREVIK_LRELEASE} -silent ${ts} -qm ${qm}
            DEPENDS ${ts}
            COMMENT "Translation ${T_PREFIX}${base}.qm")
        list(APPEND qm_files ${qm})
    endforeach()
    add_custom_target(${T_TARGET} ALL DEPENDS ${qm_files})
endfunction()
