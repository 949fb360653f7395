# Warning flags for hand-written sources; linked privately by every Orvik target.
add_library(orvik_warnings INTERFACE)
target_compile_options(orvik_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wswitch-enum -Wnon-virtual-dtor)
if(ORVIK_WARNINGS_AS_ERRORS)
    target_compile_options(orvik_warnings INTERFACE -Werror)
endif()
