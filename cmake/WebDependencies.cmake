# The web build's libraries. Debian's header-only libraries serve it through a folder of
# symlinks to just their directories (the host's whole include directory must never reach
# emscripten); each becomes an imported target of the name the desktop build finds.
set(WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${WEB_INCLUDE_DIR})
foreach(dir glm nlohmann CLI fmt)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${WEB_INCLUDE_DIR}/${dir} SYMBOLIC)
endforeach()
foreach(header stb_truetype.h stb_image_write.h)
  file(CREATE_LINK /usr/include/stb/${header} ${WEB_INCLUDE_DIR}/${header} SYMBOLIC)
endforeach()

function(pelmora_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${WEB_INCLUDE_DIR})
endfunction()
pelmora_header_library(glm::glm)
pelmora_header_library(nlohmann_json::nlohmann_json)
pelmora_header_library(CLI11::CLI11)
pelmora_header_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
pelmora_header_library(PkgConfig::STB)  # compiled in engine/web/StbImplementation.cpp

# C++ exceptions are caught (scene loading reports a broken file through them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ offers coroutines only as std::experimental (see engine/routine/Coroutine.h),
# which clang 14 marks deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
