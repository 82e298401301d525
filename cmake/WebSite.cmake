# cmake -DPAGE_DIR=... -DOUT_DIR=... -DFONT_LICENSE=... -P WebSite.cmake
# Fills the page's and the service worker's templates with this build's sizes, file list and
# version (a hash of every file, so any change to the build gives the offline copy a new
# version), and writes site-files.txt.
set(GAME_FILES pelmora.js pelmora.wasm pelmora.data icon-192.png icon-512.png favicon.png)
configure_file(${PAGE_DIR}/manifest.webmanifest ${OUT_DIR}/manifest.webmanifest COPYONLY)
configure_file(${FONT_LICENSE} ${OUT_DIR}/fonts-LICENSE.txt COPYONLY)

foreach(name js wasm data)
  file(SIZE ${OUT_DIR}/pelmora.${name} size)
  string(TOUPPER ${name} upper)
  set(PELMORA_${upper}_BYTES ${size})
endforeach()
configure_file(${PAGE_DIR}/index.html ${OUT_DIR}/index.html @ONLY)

set(SITE_FILES index.html manifest.webmanifest fonts-LICENSE.txt ${GAME_FILES})
set(hashes "")
foreach(name ${SITE_FILES})
  file(SHA256 ${OUT_DIR}/${name} hash)
  string(APPEND hashes "${hash}")
endforeach()
file(READ ${PAGE_DIR}/sw.js worker)
string(SHA256 hash "${hashes}${worker}")
string(SUBSTRING ${hash} 0 16 PELMORA_VERSION)
list(TRANSFORM SITE_FILES PREPEND "'" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "'")
list(JOIN quoted ", " PELMORA_FILES)
configure_file(${PAGE_DIR}/sw.js ${OUT_DIR}/sw.js @ONLY)

list(APPEND SITE_FILES sw.js)
list(JOIN SITE_FILES "\n" listing)
file(WRITE ${OUT_DIR}/site-files.txt "${listing}\n")
