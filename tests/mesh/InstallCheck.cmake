# Installs meshx from BUILD_DIR into a scratch prefix, then configures, builds and runs the consumer
# project against it through find_package(meshx).
file(REMOVE_RECURSE ${WORK_DIR})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --component meshx --prefix ${WORK_DIR}/prefix)
# The package names its version and refuses a caller that asks for a newer one.
string(REGEX MATCH "^[0-9]+\\.[0-9]+" major_minor ${VERSION})
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G Ninja -DCMAKE_BUILD_TYPE=Debug
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    -DMESHX_MIN_VERSION=${major_minor})
if(NOT out MATCHES "found meshx ${VERSION}\n")
  message(FATAL_ERROR "the package did not say version ${VERSION}:\n${out}")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
string(REGEX MATCH "^[0-9]+" major ${VERSION})
math(EXPR newer "${major} + 1")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/newer -G Ninja
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_CXX_COMPILER=${CXX} -DMESHX_MIN_VERSION=${newer}.0
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result)
  message(FATAL_ERROR "find_package(meshx ${newer}.0) accepted version ${VERSION}")
endif()
execute_process(COMMAND ${WORK_DIR}/build/meshx_consumer WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "the consumer failed: ${result}")
endif()
# The library on its own, configured without a build type, builds optimised code.
run(${CMAKE_COMMAND} -S ${MESH_DIR} -B ${WORK_DIR}/standalone -G Ninja -DCMAKE_CXX_COMPILER=${CXX})
file(STRINGS ${WORK_DIR}/standalone/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type MATCHES "=Release$")
  message(FATAL_ERROR "a build without a build type is not Release: ${build_type}")
endif()
file(STRINGS ${WORK_DIR}/standalone/CMakeCache.txt standalone_version REGEX "^CMAKE_PROJECT_VERSION:")
if(NOT standalone_version MATCHES "=${VERSION}$")
  message(FATAL_ERROR "the library on its own has another version: ${standalone_version}")
endif()
