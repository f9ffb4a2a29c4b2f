# Settings of the web build (the `web` preset: Emscripten's toolchain, WebAssembly out). It
# builds the game only: the tests, tools and benchmarks run in the desktop build, the SQLite and
# SDL2 front ends give way to platform/web, and the task pool runs its work on the frame thread
# (no threads: the page then needs no cross-origin isolation headers to load).
set(PEBBLIX_FRONTEND OFF CACHE BOOL "" FORCE)
set(PEBBLIX_BENCH OFF CACHE BOOL "" FORCE)
set(PEBBLIX_THREADS OFF CACHE BOOL "" FORCE)

# Headers the toolchain's C++ library lacks or names differently (<coroutine>), and the few
# SDL2 / SDL2_image / SDL2_ttf calls of the GLES2 renderer, answered by the browser.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
# Coroutines hand over to each other with tail calls (every current browser has them).
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call)
add_link_options(-mtail-call)

# nlohmann-json is header only: the host's copy (Debian's nlohmann-json3-dev), seen through a
# folder of its own so no other host header leaks into the WebAssembly build.
find_path(PEBBLIX_HOST_NLOHMANN nlohmann/json.hpp PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT PEBBLIX_HOST_NLOHMANN)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/web does)")
endif()
set(PEBBLIX_WEB_JSON_DIR ${CMAKE_BINARY_DIR}/host-json)
file(MAKE_DIRECTORY ${PEBBLIX_WEB_JSON_DIR})
file(CREATE_LINK ${PEBBLIX_HOST_NLOHMANN}/nlohmann ${PEBBLIX_WEB_JSON_DIR}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PEBBLIX_WEB_JSON_DIR})
set(nlohmann_json_FOUND TRUE)
