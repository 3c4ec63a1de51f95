# The portable Windows folder: the program folder as the build makes it, with the Qt DLLs and
# plugins and MinGW's runtime beside dravenholt.exe, so that it runs where it is unpacked.
# `cmake --install` writes it; `cpack` zips it with its folder.
install(DIRECTORY ${DRAVENHOLT_PROGRAM_DIR}/ DESTINATION .
        PATTERN "dravenholt.exe" EXCLUDE)
install(TARGETS dravenholt RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${DRAVENHOLT_MINGW_RUNTIME}
        DESTINATION .)
# Qt looks for its plugins in the folders beside the executable.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION imageformats)
# Shipped without their symbols: a third of the size (MinGW's runtime and Qt come with them).
install(CODE "set(dravenholt_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    file(GLOB_RECURSE shipped "${CMAKE_INSTALL_PREFIX}/*.dll" "${CMAKE_INSTALL_PREFIX}/*.exe")
    foreach(binary IN LISTS shipped)
        execute_process(COMMAND "${dravenholt_strip}" --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
]])

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dravenholt)
set(CPACK_PACKAGE_FILE_NAME dravenholt-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
