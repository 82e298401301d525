/*
 * Passes the key straight to Localization::Get and returns its result.
 */
#include "game/state/StringExtensions.h"

#include "engine/platform/Localization.h"

std::string StringExtensions::Localize(const std::string& key) { return Localization::Get(key); }
