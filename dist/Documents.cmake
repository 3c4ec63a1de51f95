# The documents beside the program: the AppStream metainfo that software centres show, the
# manual page, and the copyright and changelog files of the Debian package. The version comes
# from project(); the release date is the date of the commit built (or SOURCE_DATE_EPOCH), so
# the same commit gives the same files.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE commit_time_result ERROR_QUIET)
    if(commit_time_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
endif()
string(TIMESTAMP DRAVENHOLT_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP DRAVENHOLT_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(DRAVENHOLT_MAINTAINER "Dravenholt maintainers <maintainers@dravenholt.example>")
set(DRAVENHOLT_METAINFO_ID io.github.dravenholt.dravenholt)

set(documents_dir ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${DRAVENHOLT_METAINFO_ID}.metainfo.xml.in
               ${documents_dir}/${DRAVENHOLT_METAINFO_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${documents_dir}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/dravenholt.1.in ${documents_dir}/dravenholt.1 @ONLY)

# Compressed as Debian wants them: the most, and without the file's name and time inside.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${documents_dir}/dravenholt.1.gz ${documents_dir}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${documents_dir}/dravenholt.1 ${documents_dir}/changelog
    DEPENDS ${documents_dir}/dravenholt.1 ${documents_dir}/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)
add_custom_target(dravenholt_documents ALL
    DEPENDS ${documents_dir}/dravenholt.1.gz ${documents_dir}/changelog.gz)

install(FILES ${documents_dir}/${DRAVENHOLT_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${documents_dir}/dravenholt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${documents_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dravenholt)
