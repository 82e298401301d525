/*
 * Registers the Recorder component with the engine in one source file.
 */
#include "tests/support/Recorder.h"

PEL_REGISTER_COMPONENT(Recorder);
