# The binary Debian package, made by CPack from the install rules above (./build.sh package, or
# cpack in the build folder): everything under /usr, the dependencies dpkg-shlibdeps finds in the
# executable and the office module, and what the program starts or loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME dravenholt)
set(CPACK_PACKAGE_VENDOR "Dravenholt maintainers")
set(CPACK_PACKAGE_CONTACT ${DRAVENHOLT_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch printer for spreadsheet files through LibreOffice Calc")
set(CPACK_PACKAGE_DESCRIPTION [[
Dravenholt prints a list of spreadsheet files (anything LibreOffice Calc
opens) in one run on the printer you pick. The list is built from a file
chooser, from every matching file of a folder tree, or by dragging files
onto it, and prints in the order it shows.

Each file is opened hidden and read-only in an office of the program's own,
printed with every sheet and the page set-up stored in it, and closed: no
macro runs and nothing a file links to is fetched. After each file the
program asks CUPS for the file's job and reports any file that did not
reach the printer. A record of each run is kept.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Started or loaded at run time, so no library link names them: Calc to load and print the files,
# the CUPS client, the X11 platform plugin of Qt, and the metric twin of Arial that the samples
# and most workbooks from other offices are laid out in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-calc, libreoffice-core, cups-client, qt6-qpa-plugins, fonts-liberation")
# The print server, usually on the same machine, and xdg-open for the office's download page
# and the samples' folder.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WithoutLdconfig.cmake)
include(CPack)
