// The game state in --dump-state: every saved value of the save table under its own name at the
// top level (the record's members in record order, then the extras under their names or key
// prefixes), and the main player's world position.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/json/JsonValues.h"
#include "engine/scenefile/StateDump.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/state/SaveTable.h"

namespace {

using nlohmann::ordered_json;

template <class T>
ordered_json Json(const SaveList<T>& list) {
  ordered_json out = ordered_json::array();
  for (const T& v : list) out.push_back(v);
  return out;
}

// Keys as text, in the dictionary's own order.
template <class K>
ordered_json Json(const SaveDictionary<K, int32_t>& dictionary) {
  ordered_json out = ordered_json::object();
  for (const auto& [key, value] : dictionary) {
    if constexpr (std::is_same_v<K, std::string>) out[key] = value;
    else out[std::to_string(key)] = value;
  }
  return out;
}

ordered_json Json(int32_t value) { return value; }
ordered_json Json(bool value) { return value; }
ordered_json Json(const nrbf::DateTime& value) { return value.ToIso(); }

// One section per table row, read when the dump is written.
bool AddGameState() {
  auto add = [](const auto& row) {
    const auto* field = row.field;
    StateDump::AddSection(row.name, [field] { return Json(*field); });
  };
  SaveTable::ForEachMember(add);
  SaveTable::ForEachExtra(add);
  return true;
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
