# The web build's output in build-web/: our own index.html beside pelmora.js, pelmora.wasm
# and pelmora.data (the content folder, preloaded before main runs, where an installed
# game keeps it beside bin/).
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/app/pelmora/web)
set(WEB_OUT_DIR ${CMAKE_BINARY_DIR})
set_target_properties(pelmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT_DIR})
target_link_options(pelmora PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_pelmora_state,_pelmora_audio_mix,_pelmora_suspend,_pelmora_probe,_pelmora_hide
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -lidbfs.js
  --pre-js ${WEB_PAGE_DIR}/pre.js
  --preload-file ${CMAKE_SOURCE_DIR}/content@/share/pelmora
  --exclude-file "*.LICENSE")
set_property(TARGET pelmora APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE_DIR}/pre.js)
# Content changes must repack the data file.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET pelmora APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT})
add_custom_command(TARGET pelmora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_DIR}/index.html ${WEB_OUT_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans-Bold.LICENSE ${WEB_OUT_DIR}/fonts-LICENSE.txt
  VERBATIM)
