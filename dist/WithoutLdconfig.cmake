# Run by cpack once the package is made (CPACK_POST_BUILD_SCRIPTS). CPack adds maintainer
# scripts that run ldconfig for any shared object one folder below /usr/lib, and so for the
# office module in the program's private folder, which ldconfig never looks at. The package is
# unpacked and packed again without them.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        file(READ ${tree}/DEBIAN/${script} text)
        if(text MATCHES "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n?$")
            file(REMOVE ${tree}/DEBIAN/${script})
        else()
            message(FATAL_ERROR "${script} of ${package} is not CPack's ldconfig call:\n${text}")
        endif()
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
