/*
 * Sets the class-wide state by running one visitor over every row of the save table, members first
 * and then extras; the overload picked by row type decides what is assigned.
 */
#include "game/state/GameState.h"

#include "game/state/SaveTable.h"

namespace {

struct Initial {
  void operator()(const SaveTable::Int& row) const { *row.field = row.initial; }
  void operator()(const SaveTable::Bool& row) const { *row.field = row.initial; }
  void operator()(const SaveTable::Date& row) const { *row.field = {}; }
  // Assigning a new list, unlike clear(), also returns capacity and version to 0.
  void operator()(const SaveTable::List& row) const { *row.field = {}; }
  template <class K>
  void operator()(const SaveTable::Dictionary<K>& row) const {
    *row.field = {};
  }
  void operator()(const SaveTable::Extra& row) const { *row.field = row.initial; }
  void operator()(const SaveTable::ExtraFamily& row) const { *row.field = {}; }
};

}  // namespace

bool GameState::SetInitialValues() {
  SaveTable::ForEachMember(Initial{});
  SaveTable::ForEachExtra(Initial{});
  return true;
}
