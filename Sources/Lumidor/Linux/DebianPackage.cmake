# The Debian package, lumidor_<version>_<architecture>.deb: what the install rules put in place,
# under /usr (`cmake --preset package && cmake --build --preset package && cpack --preset package`;
# the preset installs to /usr, so the folders the programs and the manual page name are the
# package's). Its documentation folder holds the copyright file and the changelog Debian expects.

set(lumidor_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/lumidor)
configure_file(Linux/copyright "${CMAKE_CURRENT_BINARY_DIR}/package/copyright" @ONLY)
configure_file(Linux/changelog "${CMAKE_CURRENT_BINARY_DIR}/package/changelog" @ONLY)
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz"
    COMMAND "${LUMIDOR_GZIP}" -9nf --keep "${CMAKE_CURRENT_BINARY_DIR}/package/changelog"
    DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/package/changelog"
    COMMENT "Compressing the changelog")
add_custom_target(LumidorPackageChangelog ALL DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/package/copyright" "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz"
        DESTINATION ${lumidor_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumidor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumidor developers")
set(CPACK_PACKAGE_CONTACT "The Lumidor developers <${LUMIDOR_SUPPORT_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${LUMIDOR_ORGANIZATION_DOMAIN}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read-only explainer of what is using your storage")
set(CPACK_PACKAGE_DESCRIPTION [=[
Lumidor walks the hidden storage locations of the computer (caches, app data,
package-manager and developer-tool folders, logs, virtual machines, system
areas), measures every entry it can read and recognises what each entry is.
For each item it explains what it is, what removing it would cost, how to get
it back, what to do next and, where the owning tool has one, that tool's own
command to see or reclaim the space (shown, never run).

Lumidor is strictly read-only: it never deletes, moves or changes a file, and
it sends nothing off the machine. It has a window and a command, lumidor
report, for the terminal.]=])
# Programs in the package are stripped, and folders and control files have the modes Debian's
# tools give them, whatever the umask of the build.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries the two programs link (Qt, utf8proc, expat, the C++ library) are found by
# dpkg-shlibdeps in the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The QML modules the window loads at run time are plug-ins Qt opens by name, which dpkg-shlibdeps
# cannot see in the binaries: they are named here. The package test starts the installed window
# with every loaded module traced and fails when one comes from a package not named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qt-labs-qmlmodels")
include(CPack)
