#pragma once

// The platform services' ids and keys, set at build time (CMake cache variables
// PELMORA_ADS_GAME_ID, PELMORA_ATTRIBUTION_DEV_KEY, PELMORA_STATS_API_KEY,
// PELMORA_STATS_OTHER_API_KEY). They belong to
// the publisher's accounts: pass them to the services and nowhere else — never into a log
// line, a state dump or the analytics file.
struct ServiceSettings {
  static constexpr const char* adsGameId = PELMORA_ADS_GAME_ID;
  static constexpr const char* attributionDevKey = PELMORA_ATTRIBUTION_DEV_KEY;
  static constexpr const char* statsApiKey = PELMORA_STATS_API_KEY;
  static constexpr const char* statsOtherApiKey = PELMORA_STATS_OTHER_API_KEY;  // the other platform's build
};
