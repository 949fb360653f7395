cmake_minimum_required(VERSION 3.25)
# Installs a build into a scratch prefix and fails unless the executable, the window's program,
# the desktop entry, the icon, the manual page, the shell completions and the software centre's
# description land where desktops, man and the shells look for them, and the installed `lumidor`
# finds the installed window's program.
# Run with: cmake -DBINARY_DIR=<build> -DPREFIX=<scratch folder> -P CheckInstall.cmake
if(NOT BINARY_DIR OR NOT PREFIX)
    message(FATAL_ERROR "BINARY_DIR and PREFIX must be set")
endif()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

include(GNUInstallDirs)
foreach(path "${CMAKE_INSTALL_BINDIR}/lumidor"
             "${CMAKE_INSTALL_LIBEXECDIR}/lumidor/lumidor-window"
             "${CMAKE_INSTALL_DATADIR}/applications/lumidor.desktop"
             "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps/lumidor.png"
             "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps/lumidor.png"
             "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/lumidor.png"
             "${CMAKE_INSTALL_MANDIR}/man1/lumidor.1.gz"
             "${CMAKE_INSTALL_DATADIR}/bash-completion/completions/lumidor"
             "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions/_lumidor"
             "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d/lumidor.fish"
             "${CMAKE_INSTALL_DATADIR}/doc/lumidor/copyright"
             "${CMAKE_INSTALL_DATADIR}/doc/lumidor/changelog.gz")
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# The software centre's description is named by its id, which follows the organisation domain.
file(GLOB metainfo "${PREFIX}/${CMAKE_INSTALL_DATADIR}/metainfo/*.metainfo.xml")
list(LENGTH metainfo count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "not one AppStream description in ${CMAKE_INSTALL_DATADIR}/metainfo: ${metainfo}")
endif()
file(STRINGS "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/lumidor.desktop" entry)
# The entry names the program, its icon by the name the icons are installed under, and the name
# and category the menus show it with.
foreach(key "Exec=lumidor" "Icon=lumidor" "Type=Application" "Name=Lumidor" "Terminal=false")
    if(NOT key IN_LIST entry)
        message(FATAL_ERROR "lumidor.desktop lacks ${key}")
    endif()
endforeach()
if(NOT entry MATCHES "Categories=[^;]*;")
    message(FATAL_ERROR "lumidor.desktop names no menu category")
endif()
if(NOT entry MATCHES "\\[Desktop Entry\\]")
    message(FATAL_ERROR "lumidor.desktop lacks its [Desktop Entry] group")
endif()

# `lumidor` without arguments hands over to the window's program. Given a display plug-in that
# does not exist, the window's program stops at once with Qt's message about it: that message
# shows it was found and started (run in the scratch prefix, which is removed with what it leaves).
execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=lumidor-install-check
                        "${PREFIX}/${CMAKE_INSTALL_BINDIR}/lumidor"
                WORKING_DIRECTORY "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err MATCHES "platform plugin \"lumidor-install-check\"")
    message(FATAL_ERROR "the installed lumidor did not start the installed window's program (${result}):\n${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
