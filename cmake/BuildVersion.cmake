# Run at build time (cmake -P): writes OUT, a header with the version line the tools print, naming the
# commit when the source is a git checkout. The header is rewritten only when its text changes, so a
# build without a new commit recompiles nothing.
#   -DSOURCE_DIR=... -DVERSION=... -DOUT=...
set(line "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12 --exclude=*
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit)
    set(line "${VERSION} (commit ${commit})")
  endif()
endif()
set(text "// Made by cmake/BuildVersion.cmake at build time.\n#pragma once\n#define BUILD_VERSION_LINE \"${line}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
