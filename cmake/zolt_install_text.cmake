# Run by cmake --install: writes a text file from its template with the places of this
# install (the prefix given now) and installs it, gzipped (-9n, as Debian wants) on request.
# Needs the ZOLT_* values set by zolt_install.cmake.

macro(zolt_install_text template destination name)
  cmake_path(APPEND CMAKE_INSTALL_PREFIX "${ZOLT_BINDIR}" "zolt" OUTPUT_VARIABLE ZOLT_EXEC)
  cmake_path(APPEND CMAKE_INSTALL_PREFIX "${ZOLT_DATADIR}" OUTPUT_VARIABLE ZOLT_FULL_DATADIR)
  configure_file("${template}" "${ZOLT_STAGING}/${name}" @ONLY)
  set(zolt_file "${ZOLT_STAGING}/${name}")
  if("${ARGN}" STREQUAL "GZIP")
    execute_process(COMMAND gzip -9nf "${zolt_file}" COMMAND_ERROR_IS_FATAL ANY)
    set(zolt_file "${zolt_file}.gz")
  endif()
  cmake_path(APPEND CMAKE_INSTALL_PREFIX "${destination}" OUTPUT_VARIABLE zolt_destination)
  file(INSTALL DESTINATION "${zolt_destination}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE
       GROUP_READ WORLD_READ FILES "${zolt_file}")
endmacro()
