#pragma once
// The OpenGL ES 3.0 subset the renderer draws with, from the header of the platform: WebGL2
// through emscripten's GLES3 header in the browser, libepoxy's loader on the desktop.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
