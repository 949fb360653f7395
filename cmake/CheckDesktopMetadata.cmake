cmake_minimum_required(VERSION 3.25)
# Fails unless the desktop entry passes desktop-file-validate, the AppStream description passes
# `appstreamcli validate` (offline: the screenshots' addresses are not fetched), and the newest
# release of the description and of the package's changelog is the project's version.
# Run with: cmake -DDESKTOP_ENTRY=<file> -DMETAINFO=<file> -DCHANGELOG=<file> -DVERSION=<x.y.z>
#           -P CheckDesktopMetadata.cmake
foreach(variable DESKTOP_ENTRY METAINFO CHANGELOG VERSION)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} must be set")
    endif()
endforeach()

foreach(tool desktop-file-validate appstreamcli)
    find_program(tool_path_${tool} ${tool})
    if(NOT tool_path_${tool})
        message(FATAL_ERROR "${tool} is not installed (scripts/ensure-packages.sh installs it)")
    endif()
endforeach()

execute_process(COMMAND "${tool_path_desktop-file-validate}" "${DESKTOP_ENTRY}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
# It exits with 0 on hints and warnings too: anything it says is a finding.
if(NOT result EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${DESKTOP_ENTRY}:\n${out}${err}")
endif()

execute_process(COMMAND "${tool_path_appstreamcli}" validate --no-net --no-color "${METAINFO}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate ${METAINFO}:\n${out}${err}")
endif()

file(READ "${METAINFO}" metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" newest "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the newest release of ${METAINFO} is \"${CMAKE_MATCH_1}\", not the project's version ${VERSION}: add a <release> for it")
endif()
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^lumidor \\(${VERSION}\\) ")
    message(FATAL_ERROR "the newest entry of ${CHANGELOG} is \"${first}\", not the project's version ${VERSION}")
endif()
