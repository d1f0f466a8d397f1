# The page: build/web/ holds index.html (ours), tessera.js, tessera.wasm and tessera.data (the
# assets and the font, packed), and nothing else, so any static web server can serve the folder.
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
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${_font}@${_font}")
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS "${_web}/page/pre.js")
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS ${_assets})

add_custom_command(OUTPUT "${TESSERA_WEB_OUT}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${_web}/page/index.html" "${TESSERA_WEB_OUT}/index.html"
  DEPENDS "${_web}/page/index.html")
add_custom_target(tessera_page ALL DEPENDS "${TESSERA_WEB_OUT}/index.html")
