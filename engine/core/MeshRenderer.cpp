/*
 * Registers the MeshRenderer component; the class itself is in its header.
 */
#include "engine/core/MeshRenderer.h"

PEL_REGISTER_COMPONENT(MeshRenderer);
