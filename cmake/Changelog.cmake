# The release history lives in debian/changelog alone: the project's version, the release date of
# the manual page and the metainfo, and the metainfo's list of releases are read from it, so a
# release is one new entry there. Read before project(), which takes the version.
#
# Sets DRAVENHOLT_CHANGELOG_VERSION (the newest entry's version), DRAVENHOLT_RELEASE_DATE (its
# date, YYYY-MM-DD) and DRAVENHOLT_METAINFO_RELEASES (every entry as an AppStream <release>).
set(changelog_file ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_file})
file(STRINGS ${changelog_file} changelog_lines)

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(DRAVENHOLT_CHANGELOG_VERSION "")
set(DRAVENHOLT_RELEASE_DATE "")
set(DRAVENHOLT_METAINFO_RELEASES "")
set(entry_version "")
set(entry_items "")
set(item "")

# An item's text as XML character data.
function(dravenholt_xml_text text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

macro(dravenholt_end_item)
    if(NOT item STREQUAL "")
        dravenholt_xml_text("${item}" item)
        string(APPEND entry_items "          <li>${item}</li>\n")
        set(item "")
    endif()
endmacro()

foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^dravenholt \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) [a-z-]+; urgency=[a-z]+$")
        set(entry_version ${CMAKE_MATCH_1})
        set(entry_items "")
        if(DRAVENHOLT_CHANGELOG_VERSION STREQUAL "")
            set(DRAVENHOLT_CHANGELOG_VERSION ${entry_version})
        endif()
    elseif(line MATCHES "^  \\* (.*)$")
        dravenholt_end_item()
        set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    ([^ ].*)$")
        string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .+  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        dravenholt_end_item()
        list(FIND months ${CMAKE_MATCH_2} month)
        if(entry_version STREQUAL "" OR month LESS 0)
            message(FATAL_ERROR "debian/changelog: a trailer without its entry, or a date CMake cannot read: ${line}")
        endif()
        math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
        if(month LESS 10)
            set(month 0${month})
        endif()
        set(date ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1})
        if(DRAVENHOLT_RELEASE_DATE STREQUAL "")
            set(DRAVENHOLT_RELEASE_DATE ${date})
        endif()
        string(APPEND DRAVENHOLT_METAINFO_RELEASES
            "    <release version=\"${entry_version}\" date=\"${date}\">\n"
            "      <description>\n        <ul>\n${entry_items}        </ul>\n      </description>\n"
            "    </release>\n")
        set(entry_version "")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "debian/changelog: a line CMake cannot read: ${line}")
    endif()
endforeach()
if(DRAVENHOLT_CHANGELOG_VERSION STREQUAL "" OR DRAVENHOLT_RELEASE_DATE STREQUAL "")
    message(FATAL_ERROR "debian/changelog names no release")
endif()
string(REGEX REPLACE "\n$" "" DRAVENHOLT_METAINFO_RELEASES "${DRAVENHOLT_METAINFO_RELEASES}")
