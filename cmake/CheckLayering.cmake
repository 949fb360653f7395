cmake_minimum_required(VERSION 3.25)
# Fails when a module includes a module it must not see, or any Qt header.
#   domain       -> standard library only
#   application  -> domain
#   engine       -> domain, application
#   infrastructure -> domain, application
# Run with: cmake -DSOURCE_DIR=<repo> -P CheckLayering.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(allowed_OrvikDomain "OrvikDomain")
set(allowed_OrvikApplication "OrvikDomain;OrvikApplication")
set(allowed_OrvikEngine "OrvikDomain;OrvikApplication;OrvikEngine")
set(allowed_OrvikInfrastructure "OrvikDomain;OrvikApplication;OrvikInfrastructure")
set(modules OrvikDomain OrvikApplication OrvikEngine OrvikInfrastructure Lumidor)

set(violations "")
foreach(module OrvikDomain OrvikApplication OrvikEngine OrvikInfrastructure)
    file(GLOB_RECURSE files "${SOURCE_DIR}/Sources/${module}/*.h" "${SOURCE_DIR}/Sources/${module}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
                list(APPEND violations "${file}: Qt header <${CMAKE_MATCH_1}>")
            endif()
            if(line MATCHES "#[ \t]*include[ \t]*[\"<]([A-Za-z]+)/")
                set(target "${CMAKE_MATCH_1}")
                if(target IN_LIST modules AND NOT target IN_LIST allowed_${module})
                    list(APPEND violations "${file}: includes ${target}")
                endif()
            endif()
            # The domain sees nothing of ours: every quoted include must stay inside it.
            if(module STREQUAL "OrvikDomain" AND line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                set(header "${CMAKE_MATCH_1}")
                if(NOT header MATCHES "^OrvikDomain/")
                    list(APPEND violations "${file}: domain includes \"${header}\"")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Layering violations:\n  ${text}")
endif()
message(STATUS "Layering: ok")
