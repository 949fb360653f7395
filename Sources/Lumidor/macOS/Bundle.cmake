# The macOS application bundle:
#
#   Lumidor.app/Contents/Info.plist          from Info.plist.in
#   Lumidor.app/Contents/MacOS/Lumidor       the window (the bundle's executable)
#   Lumidor.app/Contents/Helpers/lumidor     the command line, which opens the window beside it
#   Lumidor.app/Contents/Resources/Lumidor.icns
#
# `cmake --install build --prefix /Applications` puts the bundle there; with
# LUMIDOR_DEPLOY_QT=ON (the default) the install step then runs Qt's macdeployqt on it, which
# copies the Qt frameworks, plugins and QML modules the window uses into the bundle, so that it
# runs on a Mac without Qt installed. Signing and notarisation come after that (README: "Building
# on macOS").
#
# The minimum system version is the deployment target, macOS 13 unless set otherwise: the Qt that
# Homebrew provides (6.10 and later) supports macOS 13 and later, and folders are opened
# search-only (O_SEARCH), which macOS offers from 13 on.

if(NOT CMAKE_OSX_DEPLOYMENT_TARGET)
    message(FATAL_ERROR "Set CMAKE_OSX_DEPLOYMENT_TARGET before project() (the top-level CMakeLists does)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/BundleIdentifier.cmake)
lumidor_bundle_identifier("${LUMIDOR_ORGANIZATION_DOMAIN}" LUMIDOR_BUNDLE_IDENTIFIER)

set(lumidor_icns "${CMAKE_CURRENT_SOURCE_DIR}/macOS/Lumidor.icns")
set_source_files_properties(${lumidor_icns} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
target_sources(LumidorWindowProgram PRIVATE ${lumidor_icns})
configure_file(macOS/Info.plist.in "${CMAKE_CURRENT_BINARY_DIR}/Info.plist" @ONLY)
set_target_properties(LumidorWindowProgram PROPERTIES
    MACOSX_BUNDLE TRUE
    OUTPUT_NAME ${LUMIDOR_WINDOW_PROGRAM}
    MACOSX_BUNDLE_INFO_PLIST "${CMAKE_CURRENT_BINARY_DIR}/Info.plist")
# The command line inside the bundle, in the build folder as once installed.
set_target_properties(Lumidor PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Lumidor.app/Contents/Helpers")

install(TARGETS LumidorWindowProgram BUNDLE DESTINATION .)
install(TARGETS Lumidor RUNTIME DESTINATION Lumidor.app/Contents/Helpers)

option(LUMIDOR_DEPLOY_QT "Copy Qt into the installed bundle with macdeployqt" ON)
if(LUMIDOR_DEPLOY_QT)
    get_target_property(lumidor_qmake Qt6::qmake IMPORTED_LOCATION)
    get_filename_component(lumidor_qt_bin "${lumidor_qmake}" DIRECTORY)
    find_program(LUMIDOR_MACDEPLOYQT macdeployqt HINTS "${lumidor_qt_bin}" REQUIRED)
    # -qmldir: the QML sources, so that every QML module they import is deployed.
    install(CODE "
        execute_process(
            COMMAND \"${LUMIDOR_MACDEPLOYQT}\" \"\${CMAKE_INSTALL_PREFIX}/Lumidor.app\"
                    \"-qmldir=${CMAKE_CURRENT_SOURCE_DIR}/qml\"
                    \"-executable=\${CMAKE_INSTALL_PREFIX}/Lumidor.app/Contents/Helpers/lumidor\"
            COMMAND_ERROR_IS_FATAL ANY)
    ")
endif()
