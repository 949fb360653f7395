# utf8proc (UTF-8 decoding, simple case mapping, grapheme clusters, general categories) as one
# imported target, Orvik::utf8proc: the libutf8proc pkg-config module when there is one, else the
# header and library found on the usual search paths. Included once, from the top-level
# CMakeLists, so every folder links the same target.
if(TARGET Orvik::utf8proc)
    return()
endif()

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(UTF8PROC QUIET IMPORTED_TARGET GLOBAL libutf8proc)
endif()

add_library(Orvik::utf8proc INTERFACE IMPORTED GLOBAL)
if(TARGET PkgConfig::UTF8PROC)
    target_link_libraries(Orvik::utf8proc INTERFACE PkgConfig::UTF8PROC)
else()
    find_path(UTF8PROC_INCLUDE_DIR NAMES utf8proc.h REQUIRED)
    find_library(UTF8PROC_LIBRARY NAMES utf8proc REQUIRED)
    target_include_directories(Orvik::utf8proc INTERFACE ${UTF8PROC_INCLUDE_DIR})
    target_link_libraries(Orvik::utf8proc INTERFACE ${UTF8PROC_LIBRARY})
endif()
