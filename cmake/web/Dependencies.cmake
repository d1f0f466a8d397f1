# The web build's libraries: built by tools/web/deps.sh from Debian's source packages into a cache
# outside the tree (TESSERA_WEB_PREFIX). The same target names as the desktop build, so the module
# list in src/ is shared.
if(NOT TESSERA_WEB_PREFIX)
  if(DEFINED ENV{TESSERA_WEB_CACHE})
    set(_cache "$ENV{TESSERA_WEB_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_cache "$ENV{XDG_CACHE_HOME}/tessera-web")
  else()
    set(_cache "$ENV{HOME}/.cache/tessera-web")
  endif()
  set(TESSERA_WEB_PREFIX "${_cache}/prefix" CACHE PATH "Libraries built for the web by tools/web/deps.sh")
endif()
set(_inc "${TESSERA_WEB_PREFIX}/include")
set(_lib "${TESSERA_WEB_PREFIX}/lib")
if(NOT EXISTS "${_lib}/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing from ${TESSERA_WEB_PREFIX}: run ./dev web")
endif()

# No threads in the page: it runs on any static server, without cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)

function(tessera_web_lib target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs "${_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_inc};${L_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${libs};${L_LINK}")
endfunction()

tessera_web_lib(SDL2::SDL2 LIBS SDL2 INCLUDES "${_inc}/SDL2")
tessera_web_lib(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES "${_inc}/SDL2" LINK SDL2::SDL2)
tessera_web_lib(pugixml::pugixml LIBS pugixml)
tessera_web_lib(SQLite::SQLite3 LIBS sqlite3)
tessera_web_lib(glm::glm)
tessera_web_lib(fmt::fmt DEFINES FMT_HEADER_ONLY)
tessera_web_lib(nlohmann_json::nlohmann_json)
tessera_web_lib(CLI11::CLI11)
tessera_web_lib(ZLIB::ZLIB LIBS z)
tessera_web_lib(PkgConfig::SPNG LIBS spng z DEFINES SPNG_STATIC)
tessera_web_lib(PkgConfig::SODIUM LIBS sodium)
# The GL headers: WebGL 2 through emscripten's GLES 3 headers, behind the loader's include name.
tessera_web_lib(PkgConfig::EPOXY
                LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
tessera_web_lib(CURL::libcurl)
tessera_web_lib(PkgConfig::EGL)
set(EGL_FOUND FALSE)

add_library(tessera_bullet INTERFACE)
target_include_directories(tessera_bullet SYSTEM INTERFACE "${_inc}/bullet")
target_link_libraries(tessera_bullet INTERFACE "${_lib}/libBulletDynamics.a" "${_lib}/libBulletCollision.a"
                                               "${_lib}/libLinearMath.a")

# Platform backends the page replaces with those in src/engine/platform/web (file names, regexes).
set(TESSERA_PLATFORM_EXCLUDE http/CurlHttpClient.cpp platform/MainLoop.cpp sdl/WindowPlatform.cpp
                             sdl/DeviceNetwork.cpp local/RemoteConfigWorker.cpp
                             platform/LogKeeper.cpp)

# Stand-ins for headers this toolchain lacks (src/engine/platform/web/include): the GL loader's
# include name over WebGL 2, and <coroutine> over libc++'s std::experimental coroutines.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/src/engine/platform/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The routines' coroutines hand over to each other by symmetric transfer, which this compiler emits
# as WebAssembly tail calls (every current browser engine runs them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Only those: this compiler also turns ordinary calls in tail position into tail calls, and for an
# argument passed by value through memory (a struct such as a NumberRange) it frees the caller's
# frame, where the copy lives, before the call, so the callee reads its own stack as the argument.
# The game then refused its own play.json ("from 0.01 to 8.8e-307"). The coroutines' transfers are
# required tail calls and stay.
add_compile_options(-fno-optimize-sibling-calls)

# C++ exceptions abort in this emscripten unless they are WebAssembly exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
