# The web build's output in build-web/: the site (index.html, the service worker, the manifest
# and the icons) beside pelmora.js, pelmora.wasm and pelmora.data (the content folder, preloaded
# before main runs, where an installed game keeps it beside bin/). site-files.txt names every
# file of the site: what `make serve` serves and what a static host needs.
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/app/pelmora/web)
set(WEB_OUT_DIR ${CMAKE_BINARY_DIR})
set_target_properties(pelmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT_DIR})
target_link_options(pelmora PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_pelmora_state,_pelmora_audio_mix,_pelmora_suspend,_pelmora_download_recording,_pelmora_dump,_pelmora_probe,_pelmora_hide,_pelmora_ad_ended,_pelmora_ad_show
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  --pre-js ${WEB_PAGE_DIR}/pre.js
  --preload-file ${CMAKE_SOURCE_DIR}/content@/share/pelmora
  --exclude-file "*.LICENSE")
set_property(TARGET pelmora APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE_DIR}/pre.js)
# Content changes must repack the data file.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET pelmora APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT})

set(WEB_ICONS ${WEB_OUT_DIR}/icon-192.png ${WEB_OUT_DIR}/icon-512.png ${WEB_OUT_DIR}/favicon.png)
add_custom_command(OUTPUT ${WEB_ICONS}
  COMMAND node $<TARGET_FILE:pelmora-icons> ${WEB_OUT_DIR}
  DEPENDS pelmora-icons
  COMMENT "Drawing the icons")
set(WEB_SITE_FILES ${WEB_OUT_DIR}/index.html ${WEB_OUT_DIR}/sw.js ${WEB_OUT_DIR}/manifest.webmanifest
  ${WEB_OUT_DIR}/fonts-LICENSE.txt ${WEB_OUT_DIR}/site-files.txt)
add_custom_command(OUTPUT ${WEB_SITE_FILES}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${WEB_PAGE_DIR} -DOUT_DIR=${WEB_OUT_DIR}
    -DFONT_LICENSE=${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans-Bold.LICENSE -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  DEPENDS pelmora ${WEB_ICONS} ${WEB_PAGE_DIR}/index.html ${WEB_PAGE_DIR}/sw.js ${WEB_PAGE_DIR}/manifest.webmanifest
    ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Assembling the site")
add_custom_target(pelmora_site ALL DEPENDS ${WEB_SITE_FILES})
