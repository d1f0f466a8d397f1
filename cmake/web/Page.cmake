# The page: build/web/ holds index.html and its small scripts (ours), tessera.js, tessera.wasm,
# tessera.data (the assets the first frame needs, and the font cut down, packed), tessera-late.data
# (the rest of the assets, the sounds as IMA ADPCM, fetched after the first frame), the app
# manifest with its icons, the service worker sw.js and gzipped copies (FILE.gz); any static web
# server can serve the folder as it is.
set(TESSERA_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Folder of the served page")
set(_web "${PROJECT_SOURCE_DIR}/src/engine/platform/web")
set(_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${_font})
  message(FATAL_ERROR "${_font} is missing (./dev setup installs fonts-dejavu-core)")
endif()

# Small pieces of the page shell, each with one concern, run before main() after pre.js.
set(_page_js tabs.js options.js log.js context.js layout.js)
set(_page_pieces)
foreach(_js ${_page_js})
  list(APPEND _page_pieces "SHELL:--pre-js ${_web}/page/${_js}")
  set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS "${_web}/page/${_js}")
endforeach()

# fontTools is Debian's, for Debian's python (./dev setup installs python3-fonttools).
find_program(TESSERA_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# zopflipng packs the page's pictures tighter, pixels unchanged (./dev setup installs zopfli).
find_program(TESSERA_ZOPFLIPNG zopflipng REQUIRED)
set(_page_font "${PROJECT_BINARY_DIR}/page-font/DejaVuSans.ttf")
file(GLOB _texts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/data/*.json")
add_custom_command(OUTPUT "${_page_font}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/page-font"
  COMMAND ${TESSERA_DEBIAN_PYTHON} "${PROJECT_SOURCE_DIR}/tools/web/page-font.py" "${_font}"
          "${PROJECT_SOURCE_DIR}/assets" "${_page_font}"
  DEPENDS "${_font}" "${PROJECT_SOURCE_DIR}/tools/web/page-font.py" ${_texts}
  COMMENT "The page's font: the game's, cut down to the scripts of its texts"
  VERBATIM)
add_custom_target(tessera_page_font DEPENDS "${_page_font}")
add_dependencies(tessera tessera_page_font)
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS "${_page_font}")

# The assets as the page packs them: the sounds as IMA ADPCM (tools/web/page-assets.py). What the
# first frame never shows (the sounds, the collection's pictures) is a second download,
# tessera-late.data, that the page fetches after the first frame (page/late.js).
set(_page_assets "${PROJECT_BINARY_DIR}/page-assets")
set(_page_late "${PROJECT_BINARY_DIR}/tessera-late.data")
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/page-assets.stamp"
  COMMAND ${TESSERA_DEBIAN_PYTHON} "${PROJECT_SOURCE_DIR}/tools/web/page-assets.py"
          "${PROJECT_SOURCE_DIR}/assets" "${_page_assets}" "${_page_late}" "${TESSERA_ZOPFLIPNG}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TESSERA_WEB_OUT}"
  COMMAND ${CMAKE_COMMAND} -E copy "${_page_late}" "${TESSERA_WEB_OUT}/tessera-late.data"
  COMMAND ${CMAKE_COMMAND} -E touch "${PROJECT_BINARY_DIR}/page-assets.stamp"
  DEPENDS ${_assets} "${PROJECT_SOURCE_DIR}/tools/web/page-assets.py"
  COMMENT "The page's assets: the sounds as IMA ADPCM"
  VERBATIM)
add_custom_target(tessera_page_assets DEPENDS "${PROJECT_BINARY_DIR}/page-assets.stamp")
add_dependencies(tessera tessera_page_assets)
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS "${PROJECT_BINARY_DIR}/page-assets.stamp")

# What the page never or hardly runs is built for size: the command line, the bot, the recordings,
# and the services with the engine's platform layers under them (ads, analytics, remote values,
# notifications, storage: called now and then, never per cube or per pixel). Of those layers the
# main loops, the window and the platform's overlay run every frame and keep -O2, as does the rest:
# the game's scene builders and components run in the first frame's half second, and with them at
# -Os it came 0.1–0.18 s later on two cores.
file(GLOB_RECURSE _cold CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/src/app/cli/*.cpp" "${PROJECT_SOURCE_DIR}/src/app/bot/*.cpp"
     "${PROJECT_SOURCE_DIR}/src/app/recording/*.cpp" "${PROJECT_SOURCE_DIR}/src/services/*.cpp"
     "${PROJECT_SOURCE_DIR}/src/engine/platform/*.cpp")
list(FILTER _cold EXCLUDE REGEX "/platform/(MainLoop|web/WebMainLoop|web/WebWindowPlatform|sdl/|local/PlatformOverlay)")
set_source_files_properties(${_cold} DIRECTORY "${PROJECT_SOURCE_DIR}/src" PROPERTIES COMPILE_OPTIONS -Os)

set_target_properties(tessera PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TESSERA_WEB_OUT}" SUFFIX ".js")
target_link_options(tessera PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # htons/ntohs: this emscripten's socket emulation needs them kept, or it fails to link.
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']"
  # SDL's Web Audio driver calls these JavaScript helpers from its inline JavaScript.
  # (listed in a file: ninja would take their '$' for its own)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/page/library-funcs.json"
  "SHELL:--pre-js ${_web}/page/pre.js"
  ${_page_pieces}
  "SHELL:--preload-file ${_page_assets}@/assets"
  # The font cut down to the scripts of the game's texts, where the game looks for the whole one.
  "SHELL:--preload-file ${_page_font}@${_font}")
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS "${_web}/page/pre.js")

# The page's shell (ours), the app manifest and its icons (drawn by `tessera icons`), copied as
# they are; then every file is listed with its content hash into the service worker, and gzipped
# copies are written beside them.
set(_shell index.html loading.js first-touch.js offline.js late.js)
set(_app "${PROJECT_SOURCE_DIR}/src/app/web")
set(_icons icon-192.png icon-512.png icon-maskable-512.png)
set(_copies)
foreach(f ${_shell})
  list(APPEND _copies COMMAND ${CMAKE_COMMAND} -E copy "${_web}/page/${f}" "${TESSERA_WEB_OUT}/${f}")
  list(APPEND _inputs "${_web}/page/${f}")
endforeach()
list(APPEND _copies COMMAND ${CMAKE_COMMAND} -E copy "${_app}/manifest.webmanifest" "${TESSERA_WEB_OUT}/"
                    COMMAND ${CMAKE_COMMAND} -E make_directory "${TESSERA_WEB_OUT}/icons")
list(APPEND _inputs "${_app}/manifest.webmanifest")
foreach(f ${_icons})
  list(APPEND _copies COMMAND ${TESSERA_ZOPFLIPNG} -y -q "${_app}/icons/${f}" "${TESSERA_WEB_OUT}/icons/${f}")
  list(APPEND _inputs "${_app}/icons/${f}")
endforeach()
find_program(TESSERA_NODE node REQUIRED)
set(_stamp "${PROJECT_BINARY_DIR}/page-files.stamp")
add_custom_command(OUTPUT "${_stamp}"
  ${_copies}
  COMMAND ${TESSERA_NODE} "${PROJECT_SOURCE_DIR}/tools/web/page-files.mjs" "${TESSERA_WEB_OUT}" "${_web}/page/sw.js"
  COMMAND ${CMAKE_COMMAND} -E touch "${_stamp}"
  DEPENDS tessera "$<TARGET_FILE:tessera>" ${_inputs} "${_web}/page/sw.js"
          "${PROJECT_SOURCE_DIR}/tools/web/page-files.mjs"
  COMMENT "The page's files, their hashes in the service worker, gzipped copies"
  VERBATIM)
add_custom_target(tessera_page ALL DEPENDS "${_stamp}")
