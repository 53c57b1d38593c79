# The third-party libraries of the web build, as the targets the desktop gets from find_package:
# Bullet and SQLite compiled to wasm by cmake/web/build-third-party.sh into POURBALL_WEB_DEPS, and the
# header-only ones (fmt in its header-only form, nlohmann_json, stb) from the machine's Debian -dev
# packages. Each missing piece stops the configure with one line saying what and where.
set(POURBALL_WEB_DEPS "" CACHE PATH "Where build-third-party.sh installed the wasm libraries")

function(pourball_web_require path what)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "web build: ${what} is missing (${path}); ./dev web fetches and builds it")
  endif()
endfunction()

pourball_web_require("${POURBALL_WEB_DEPS}/lib/libsqlite3.a" "SQLite for wasm")
pourball_web_require("${POURBALL_WEB_DEPS}/lib/libBulletDynamics.a" "Bullet for wasm")
pourball_web_require("/usr/include/fmt/format-inl.h" "fmt's headers (libfmt-dev)")
pourball_web_require("/usr/include/nlohmann/json.hpp" "nlohmann_json's headers (nlohmann-json3-dev)")
pourball_web_require("/usr/include/stb/stb_truetype.h" "stb's headers (libstb-dev)")

# Only these folders of the machine's include tree may be seen by the wasm compiler, never /usr/include
# itself (its C library is not emscripten's).
set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(folder fmt nlohmann stb)
  file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}"
                                          INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${POURBALL_WEB_DEPS}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${POURBALL_WEB_DEPS}/include")

# Named as the desktop's module-mode find_package(Bullet) names them.
set(BULLET_INCLUDE_DIRS "${POURBALL_WEB_DEPS}/include/bullet")
foreach(lib BulletDynamics BulletCollision LinearMath)
  add_library(${lib} STATIC IMPORTED)
  set_target_properties(${lib} PROPERTIES IMPORTED_LOCATION "${POURBALL_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
set_target_properties(BulletDynamics PROPERTIES INTERFACE_LINK_LIBRARIES "BulletCollision;LinearMath")
set_target_properties(BulletCollision PROPERTIES INTERFACE_LINK_LIBRARIES LinearMath)

# emscripten's own OpenAL, a JavaScript library.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# stb's implementations are compiled into the renderer from the headers (see engine/render/gl).
set(STB_INCLUDE_DIR "${web_headers}/stb")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/stb_implementation.c" CONTENT
  "#define STB_TRUETYPE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_truetype.h>\n#include <stb_image_write.h>\n")
add_library(stb_wasm STATIC "${CMAKE_BINARY_DIR}/stb_implementation.c")
target_include_directories(stb_wasm SYSTEM PRIVATE "${STB_INCLUDE_DIR}")
set(STB_INCLUDE_DIR "${STB_INCLUDE_DIR}" CACHE PATH "stb's headers" FORCE)
set(STB_LIBRARY stb_wasm CACHE STRING "stb's implementations" FORCE)

# What emscripten 3.1.6's C++ library lacks of C++20 and the code uses: <coroutine> (see compat/).
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
