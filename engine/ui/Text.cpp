/*
 * Registers Text as a component; its members are defined inline.
 */
#include "engine/ui/Text.h"

PEL_REGISTER_COMPONENT(Text);
