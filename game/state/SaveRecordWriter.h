#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/nrbf/ObjectIds.h"
#include "engine/nrbf/StreamWriter.h"
#include "game/state/PlayerData.h"
#include "game/state/SaveRecordCodec.h"

// Writes PlayerData as the bytes of a save file, record by record into one buffer that it
// keeps from one save to the next. The records come in the order and with the ids .NET's
// serializer gives them: the root; then its lists and dictionaries; then the list arrays,
// comparers and pair arrays, each pair an inline struct with its key string.
class SaveRecordWriter {
 public:
  explicit SaveRecordWriter(SaveRecordCodec::MemberTypes types = SaveRecordCodec::MemberTypes::always);

  std::span<const uint8_t> Write(const PlayerData& data);  // valid until the next Write

  // The record's class: its 24 members and their types, from the save table (library index 0).
  static nrbf::ClassShape RootShape();

 private:
  // Objects that more than one member can reach: looked up by these keys.
  enum Key : uint32_t { rootKey, libraryKey, emptyArrayKey, stringComparerKey, intComparerKey, keyCount };
  struct DictionaryShapes {
    uint32_t withoutPairs, withPairs, comparer, pair;
    nrbf::TypeSpec pairElement;  // the pair array's element type
  };
  // An object met in a member, written once its parent's level is done.
  struct Pending {
    enum class Kind : uint8_t { list, stringDictionary, intDictionary, items, stringComparer, intComparer, stringPairs, intPairs };
    Kind kind;
    int32_t id;
    const void* source;  // the list or dictionary
  };

  nrbf::StreamWriter out;
  nrbf::ObjectIds ids;
  uint32_t rootShape = 0, listShape = 0;
  DictionaryShapes stringShapes{}, intShapes{};
  std::vector<Pending> collections, contents;  // the second and third level of the walk

  void Root(const PlayerData& d);
  // One member's value: a primitive inline, a collection as a reference to what follows.
  void Member(int32_t value);
  void Member(bool value);
  void Member(const nrbf::DateTime& value);
  void Member(const std::optional<SaveList<int32_t>>& list);
  template <class K>
  void Member(const std::optional<SaveDictionary<K, int32_t>>& dict);
  void List(const Pending& p);
  template <class K>
  void Dictionary(const Pending& p);
  void Content(const Pending& p);
  template <class K>
  void Pairs(int32_t id, const SaveDictionary<K, int32_t>& dict);
};
