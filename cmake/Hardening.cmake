# Every Linux build carries the hardening flags the Debian package is built with, so the program the
# tests run is the one that ships: dpkg-buildflags is asked for them with all hardening on, as
# debian/rules asks. Optimisation, debugging and path flags stay the build type's; the sanitizer
# build keeps its own instrumentation instead.
find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)

function(dravenholt_hardening_flags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

dravenholt_hardening_flags(CPPFLAGS hardening_cppflags)
dravenholt_hardening_flags(CXXFLAGS hardening_cxxflags)
dravenholt_hardening_flags(LDFLAGS hardening_ldflags)
# Beyond Debian 12's dpkg-buildflags (its later versions add them to hardening=+all): checks on
# stack growth and on indirect branches, and glibc's checked calls at level 3, which also checks
# the calls whose buffer sizes are only known at run time (the level 2 the package's flags carry
# is undefined first, so the two do not clash).
list(TRANSFORM hardening_cppflags REPLACE "^-D_FORTIFY_SOURCE=[0-9]$" "-D_FORTIFY_SOURCE=3")
list(APPEND hardening_cxxflags -fstack-clash-protection -fcf-protection)
foreach(flag IN LISTS hardening_cppflags hardening_cxxflags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=")
        # glibc's checked calls need optimisation; without it the header warns (an error here).
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                            $<$<NOT:$<CONFIG:Debug>>:${flag}>)
    else()
        add_compile_options(${flag})
    endif()
endforeach()
add_link_options(${hardening_ldflags})
# Position-independent executables, as Debian's compiler makes them by default.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
list(JOIN hardening_cppflags " " cppflags)
list(JOIN hardening_cxxflags " " cxxflags)
list(JOIN hardening_ldflags " " ldflags)
message(STATUS "Hardening: ${cppflags} ${cxxflags} ${ldflags}")
