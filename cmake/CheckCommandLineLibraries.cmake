cmake_minimum_required(VERSION 3.25)
# Fails when the `lumidor` command line would load a library of the window (a Qt module, a
# graphics or display library) or Qt at all: the command line needs the standard library, the
# libraries of the Qt-free modules and nothing else. Reads the program's dependencies (and
# theirs) from its ELF headers, without running it.
# Run with: cmake -DPROGRAM=<path of lumidor> -P CheckCommandLineLibraries.cmake
if(NOT PROGRAM)
    message(FATAL_ERROR "PROGRAM is not set")
endif()

file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES "${PROGRAM}"
     RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(window_libraries "")
foreach(library IN LISTS resolved unresolved)
    get_filename_component(name "${library}" NAME)
    if(name MATCHES "^lib(Qt6|icu)")
        list(APPEND window_libraries "${name}")
    elseif(name MATCHES "^lib(GL|EGL|GLX|OpenGL|X11|xcb|wayland|xkbcommon|fontconfig|freetype|dbus)[-.]")
        list(APPEND window_libraries "${name}")
    endif()
endforeach()
if(window_libraries)
    list(JOIN window_libraries ", " text)
    message(FATAL_ERROR "lumidor loads libraries it must not: ${text}")
endif()
list(LENGTH resolved count)
message(STATUS "lumidor loads ${count} libraries, neither Qt nor any of the window's")
