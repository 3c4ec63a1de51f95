# The build's Windows programs (the drawing tool of the cursors, the tests) run here under wine:
# in a wine prefix of the build's own, so the user's is never touched, with the DLLs of the
# cross-built Qt and of MinGW's runtime on their path.
find_program(DRAVENHOLT_WINE wine REQUIRED)

set(DRAVENHOLT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_dll_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(runtime_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "MinGW's ${runtime_dll} was not found")
    endif()
    get_filename_component(runtime_dir ${runtime_path} DIRECTORY)
    list(APPEND wine_dll_dirs ${runtime_dir})
    list(APPEND DRAVENHOLT_MINGW_RUNTIME ${runtime_path})
endforeach()
list(REMOVE_DUPLICATES wine_dll_dirs)
# wine sees the Unix root as drive Z:
set(wine_path)
foreach(dir IN LISTS wine_dll_dirs)
    string(REPLACE "/" "\\\\" dir "Z:${dir}")
    list(APPEND wine_path "${dir}")
endforeach()
list(JOIN wine_path "\\;" DRAVENHOLT_WINE_PATH)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
