/*
 * Registers the component type; its behaviour is in the header.
 */
#include "engine/ui/WorldText.h"

PEL_REGISTER_COMPONENT(WorldText);
