# Compiler flags for every target of ours: linked by all of them through link_libraries() in the
# top CMakeLists.txt.
option(BREVIK_WERROR "Turn compiler warnings into errors" OFF)
option(BREVIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(brevik_warnings INTERFACE)
target_compile_options(brevik_warnings INTERFACE
    -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${BREVIK_WERROR}>:-Werror>)

add_library(brevik_sanitize INTERFACE)
if(BREVIK_SANITIZE)
    target_compile_options(brevik_sanitize INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(brevik_sanitize INTERFACE -fsanitize=address,undefined)
    # The tests' settings (cmake/BrevikTesting.cmake); the programs they start inherit them.
    # Leak detection is off: what it reports comes from Qt (the offscreen platform's screen,
    # QtWebKit, fontconfig), and suppressing those libraries would hide ours with them.
    set(BREVIK_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
