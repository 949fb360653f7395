cmake_minimum_required(VERSION 3.25)
# Fails when a C++ file of the tree differs from the project's .clang-format (clang-format 14).
# Run with: cmake -DSOURCE_DIR=<repo> -P CheckFormatting.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format is not installed (Debian: apt-get install clang-format)")
endif()

set(files "")
foreach(folder Sources Tests Benchmarks Tools Fuzz)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(APPEND files ${found})
endforeach()
list(SORT files)

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result
                ERROR_VARIABLE diagnostics)
if(NOT result EQUAL 0)
    message("${diagnostics}")
    message(FATAL_ERROR "Formatting differs from .clang-format; fix with: clang-format -i <file>")
endif()
list(LENGTH files count)
message(STATUS "${count} files match .clang-format")
