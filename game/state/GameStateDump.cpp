// The game state in --dump-state: every class-wide field of GameMaster under its own name at
// the top level, and the main player's world position.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/scenefile/JsonValues.h"
#include "engine/scenefile/StateDump.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

namespace {

using nlohmann::ordered_json;

template <class T>
ordered_json ListJson(const SaveList<T>& list) {
  // Starting from array() makes an empty list dump as [] rather than null.
  ordered_json out = ordered_json::array();
  for (const T& v : list) out.push_back(v);
  return out;
}

// Keys as text, in the dictionary's own order.
template <class K>
ordered_json DictionaryJson(const SaveDictionary<K, int32_t>& dictionary) {
  // An empty dictionary likewise dumps as {}. ordered_json keeps insertion order, where plain json
  // would sort the keys.
  ordered_json out = ordered_json::object();
  for (const auto& [key, value] : dictionary) {
    // JSON object keys must be strings, so integer keys are converted: corn kind 3 with count 12
    // becomes "3": 12.
    if constexpr (std::is_same_v<K, std::string>) out[key] = value;
    else out[std::to_string(key)] = value;
  }
  return out;
}

// Registers a section for a field that converts to JSON directly. The lambda holds a reference, so
// it yields the field's value at the time it runs, not at registration. Pass only objects that
// live as long as the program, as GameMaster's static fields do; a temporary would dangle.
template <class T>
bool Add(const char* name, const T& field) {
  return StateDump::AddSection(name, [&field] { return ordered_json(field); });
}

// Lists, dictionaries and the date need a conversion first, so they get their own lambdas instead
// of going through Add. The result is that of the last registration and serves to initialise a
// variable below.
bool AddGameState() {
  Add("world", GameMaster::world);
  StateDump::AddSection("unlockWorld", [] { return ListJson(GameMaster::unlockWorld); });
  StateDump::AddSection("unlockMaster", [] { return ListJson(GameMaster::unlockMaster); });
  Add("rank", GameMaster::rank);
  Add("rankProgress", GameMaster::rankProgress);
  Add("money", GameMaster::money);
  Add("masterMove", GameMaster::masterMove);
  Add("lvl_PunchPower", GameMaster::lvl_PunchPower);
  Add("lvl_PlayerSpeed", GameMaster::lvl_PlayerSpeed);
  Add("lvl_IdleCornSpeed", GameMaster::lvl_IdleCornSpeed);
  Add("lvl_IdleCornMax", GameMaster::lvl_IdleCornMax);
  Add("lvl_workerSpeed", GameMaster::lvl_workerSpeed);
  Add("lvl_workerMax", GameMaster::lvl_workerMax);
  Add("lvl_workerHouseMax", GameMaster::lvl_workerHouseMax);
  Add("lvl_workerPower", GameMaster::lvl_workerPower);
  Add("lvl_magnet", GameMaster::lvl_magnet);
  Add("isWorkerUnlocked", GameMaster::isWorkerUnlocked);
  Add("isIdleCornUnlocked", GameMaster::isIdleCornUnlocked);
  StateDump::AddSection("buildings", [] { return DictionaryJson(GameMaster::buildings); });
  StateDump::AddSection("collectdCorns", [] { return DictionaryJson(GameMaster::collectdCorns); });
  Add("vibration", GameMaster::vibration);
  Add("sfx", GameMaster::sfx);
  Add("tutorial", GameMaster::tutorial);
  return StateDump::AddSection("lastSaveDate", [] { return ordered_json(GameMaster::lastSaveDate.ToIso()); });
}

// Dumps as null while no controller is registered or it has no main player, so the section is
// present either way.
ordered_json PlayerJson() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return ordered_json{{"position", JsonValues::FromVec(controller->mainPlayer->Position())}};
}

// These initialisers run the registrations during static initialisation, with no explicit call.
// Within one file they run top to bottom, so the state sections are registered before the
// player's.
[[maybe_unused]] const bool gameStateSections = AddGameState();
[[maybe_unused]] const bool playerSection = StateDump::AddSection("player", PlayerJson);

}  // namespace
