# The documents beside the program: the AppStream metainfo that software centres show, with the
# picture of the window it names, the manual page, and the copyright. The version, the release
# date and the metainfo's releases come from debian/changelog (cmake/Changelog.cmake), the
# project's addresses from the settings in the top CMakeLists.txt, so the same source gives the
# same files.
set(DRAVENHOLT_METAINFO_ID io.github.dravenholt.dravenholt)

set(documents_dir ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${DRAVENHOLT_METAINFO_ID}.metainfo.xml.in
               ${documents_dir}/${DRAVENHOLT_METAINFO_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/dravenholt.1.in ${documents_dir}/dravenholt.1 @ONLY)

# Compressed as Debian wants it: the most, and without the file's name and time inside.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${documents_dir}/dravenholt.1.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${documents_dir}/dravenholt.1
    DEPENDS ${documents_dir}/dravenholt.1
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(dravenholt_documents ALL DEPENDS ${documents_dir}/dravenholt.1.gz)

install(FILES ${documents_dir}/${DRAVENHOLT_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${documents_dir}/dravenholt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The metainfo's screenshot, as it is published at DRAVENHOLT_SCREENSHOT_URL.
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${CMAKE_SOURCE_DIR}/docs/window.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dravenholt)
