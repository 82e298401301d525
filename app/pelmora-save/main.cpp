// pelmora-save: looks into and writes save files.
//   dump FILE            the record as JSON, members in record order
//   write IN.json OUT    a save file from such JSON (a durable write)
//   check FILE           exit 0 for a readable save, 1 with the reason on stderr
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/pelmora-save/SaveJsonReader.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/JsonFile.h"
#include "game/state/GameMaster.h"
#include "game/state/PlayerData.h"
#include "game/state/SaveRecordCodec.h"
#include "game/state/SaveTable.h"

using Json = nlohmann::ordered_json;  // dumps keep the record's member order

namespace {

// The JSON a record is written from: larger than any record the game reads, by far.
constexpr size_t maxJsonBytes = 256u << 20;

// Printed by --help on stdout with exit code 0, and by Usage() on stderr for a wrong command line.
constexpr const char* usage =
    "usage: pelmora-save dump FILE           print a save file as JSON\n"
    "       pelmora-save write IN.json OUT   write a save file from JSON\n"
    "       pelmora-save check FILE          exit 0 if FILE is a readable save, 1 with the reason\n";

// Returns 2, so a script can tell a wrong command line from a file that failed, for which Fail
// returns 1.
int Usage() {
  std::cerr << usage;
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "pelmora-save: " << message << "\n";
  return 1;
}

// Shared by dump and check, so both accept the same files. On failure the reason is in `why`:
// ReadAll fills it when the file cannot be read within the game's size limit, and a decoding fault
// is given the path in front here.
std::optional<PlayerData> ReadSave(const std::string& path, std::string& why) {
  auto bytes = FileStore::ReadAll(path, GameMaster::maxFileBytes, &why);
  if (!bytes) return std::nullopt;
  auto record = SaveRecordCodec::Decode(*bytes);
  if (!record) {
    why = path + ": " + record.error.Describe();
    return std::nullopt;
  }
  // Moves the record out of the local result, which ends here anyway, instead of copying its lists
  // and dictionaries.
  return std::move(*record);
}

// --- record to JSON --------------------------------------------------------------------

Json ListJson(const std::optional<SaveList<int32_t>>& list) {
  // An absent list becomes null and an empty one []. JsonRecord reads null back as absent, so dump
  // followed by write keeps the two apart.
  if (!list) return nullptr;
  Json out = Json::array();
  for (int32_t v : *list) out.push_back(v);
  return out;
}

template <class K>
Json DictionaryJson(const std::optional<SaveDictionary<K, int32_t>>& dict) {
  if (!dict) return nullptr;
  Json out = Json::object();
  for (const auto& [key, value] : *dict) {
    // JSON keys are strings, so an integer key 7 is written as "7"; JsonRecord parses it back to
    // the number.
    if constexpr (std::is_same_v<K, std::string>) out[key] = value;
    else out[std::to_string(key)] = value;
  }
  return out;
}

// One overload for each member type in the record. RecordJson calls them by one name and the
// compiler picks by the member's type, so a member of a new type needs an overload here and a Read
// in JsonRecord.
Json ValueJson(int32_t value) { return value; }
Json ValueJson(bool value) { return value; }
Json ValueJson(const nrbf::DateTime& value) { return value.ToIso(); }
Json ValueJson(const std::optional<SaveList<int32_t>>& list) { return ListJson(list); }
template <class K>
Json ValueJson(const std::optional<SaveDictionary<K, int32_t>>& dict) {
  return DictionaryJson(dict);
}

Json RecordJson(const PlayerData& d) {
  Json j = Json::object();
  // SaveTable gives each member's name and its pointer to member. The order of these calls is the
  // order of the output, because ordered_json keeps insertion order.
  SaveTable::ForEachMember([&](const auto& row) { j[row.name] = ValueJson(d.*row.member); });
  return j;
}

// --- JSON to record --------------------------------------------------------------------

// Reads the members of a JSON object into a record, remembering the first fault. The
// dictionaries keep the order their keys had in the file.
class JsonRecord {
 public:
  using Value = nlohmann::json;
  // Keeps references into the reader's result, which must outlive this object.
  explicit JsonRecord(const SaveJsonReader::Result& r) : json(r.value), keyOrder(r.keyOrder) {}
  std::string error;

  // The Read overloads share one contract: true with `out` set, or false with the fault noted in
  // `error`. A missing member is a fault, not a default.
  bool Read(const char* name, int32_t& out) {
    const Value* v = Get(name);
    if (!v) return false;
    if (!IntValue(*v, out)) return Wrong(name, "an integer from -2147483648 to 2147483647");
    return true;
  }
  bool Read(const char* name, bool& out) {
    const Value* v = Get(name);
    if (!v) return false;
    // Nothing is converted: 0, 1 and "true" are refused.
    if (!v->is_boolean()) return Wrong(name, "true or false");
    out = v->get<bool>();
    return true;
  }
  bool Read(const char* name, nrbf::DateTime& out) {
    const Value* v = Get(name);
    if (!v) return false;
    // The string test comes first because get<std::string>() throws on any other type.
    auto date = v->is_string() ? nrbf::DateTime::ParseIso(v->get<std::string>()) : std::nullopt;
    if (!date) return Wrong(name, "a local time \"YYYY-MM-DDTHH:MM:SS.fffffff\"");
    out = *date;
    return true;
  }
  bool Read(const char* name, std::optional<SaveList<int32_t>>& out) {
    const Value* v = Get(name);
    if (!v) return false;
    if (v->is_null()) {
      out.reset();
      return true;
    }
    if (!v->is_array()) return Wrong(name, "an array of integers or null");
    // Makes the list present before the loop, so [] gives an empty list and not an absent one. A
    // bad item leaves it partly filled, which is harmless as RecordFromJson then drops the whole
    // record.
    out.emplace();
    for (const Value& item : *v) {
      int32_t x;
      if (!IntValue(item, x)) return Wrong(name, "an array of integers from -2147483648 to 2147483647");
      out->push_back(x);
    }
    return true;
  }
  template <class K>
  bool Read(const char* name, std::optional<SaveDictionary<K, int32_t>>& out) {
    const Value* v = Get(name);
    if (!v) return false;
    if (v->is_null()) {
      out.reset();
      return true;
    }
    if (!v->is_object()) return Wrong(name, "an object of integers or null");
    out.emplace();
    const auto order = keyOrder.find(name);
    // With no key order noted for this member, the dictionary stays present but empty.
    if (order == keyOrder.end()) return true;
    // Goes by the noted order because nlohmann::json sorts its keys: "10" would come before "2",
    // and the record would lose the file's order.
    for (const std::string& key : order->second) {
      int32_t value;
      // Relies on the reader noting only keys that are in the object; find is not checked against
      // end.
      if (!IntValue(*v->find(key), value)) return Wrong(name, "integer values (at key \"" + key + "\")");
      if constexpr (std::is_same_v<K, std::string>) {
        out->Add(key, value);  // the reader has refused repeated keys
      } else {
        int32_t kind;
        const char* end = key.data() + key.size();
        auto [p, ec] = std::from_chars(key.data(), end, kind);
        // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without
        // the test of p against end. A number too large for int32_t sets ec.
        if (key.empty() || ec != std::errc() || p != end) return Wrong(name, "keys that are decimal integers, not \"" + key + "\"");
        // Different texts can name one number: "7" and "07" both parse to 7. The reader sees two
        // keys there, so the repeat shows up only when Add refuses the second.
        if (!out->Add(kind, value)) return Wrong(name, "distinct keys (\"" + key + "\" repeats)");
      }
    }
    return true;
  }
  // Runs after the members are read, so a misspelt member is reported first as the right name
  // missing, not as an unknown one.
  bool NoOtherMembers() {
    for (const auto& [key, value] : json.items()) {
      bool known = false;
      for (const char* name : PlayerData::memberNames) known |= key == name;
      if (!known) return Fault("unknown member \"" + key + "\"");
    }
    return true;
  }

 private:
  const Value& json;
  const std::map<std::string, std::vector<std::string>>& keyOrder;

  // Keeps the first message and returns false, so a caller can note a fault and fail in one
  // statement.
  bool Fault(const std::string& message) {
    if (error.empty()) error = message;
    return false;
  }
  bool Wrong(const char* name, const std::string& expected) {
    return Fault(std::string("member \"") + name + "\" must be " + expected);
  }
  // Null means the fault is already noted, so callers just return false. The pointer is into the
  // parsed JSON and lives as long as it does.
  const Value* Get(const char* name) {
    auto it = json.find(name);
    if (it == json.end()) {
      Fault(std::string("member \"") + name + "\" is missing");
      return nullptr;
    }
    return &*it;
  }
  static bool IntValue(const Value& v, int32_t& out) {
    // Unsigned values are tested on their own, since is_number_integer() is true for them as well:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range test below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > INT32_MAX) return false;
      out = static_cast<int32_t>(u);
      return true;
    }
    // Leaves the negative integers; 1.0 and 1e3 are floating point to the parser and are refused.
    if (!v.is_number_integer()) return false;
    const auto i = v.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
};

std::optional<PlayerData> RecordFromJson(const SaveJsonReader::Result& j, std::string& why) {
  if (!j.value.is_object()) {
    why = "the JSON must be one object of the record's members";
    return std::nullopt;
  }
  PlayerData d;
  JsonRecord r(j);
  bool ok = true;
  // The && stops reading at the first fault, so `why` names the first bad member in record order.
  SaveTable::ForEachMember([&](const auto& row) { ok = ok && r.Read(row.name, d.*row.member); });
  ok = ok && r.NoOtherMembers();
  if (!ok) {
    why = r.error;
    return std::nullopt;
  }
  return d;
}

// --- commands --------------------------------------------------------------------------

int Dump(const std::string& path) {
  std::string why;
  auto record = ReadSave(path, why);
  if (!record) return Fail(why);
  // Text in the save that is not valid UTF-8 comes out with replacement characters; the default
  // handler would throw and end the dump.
  std::cout << RecordJson(*record).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  return 0;
}

int Check(const std::string& path) {
  std::string why;
  if (!ReadSave(path, why)) return Fail(why);
  return 0;
}

// OUT is replaced only by a record the game will read back: nothing is written when the
// JSON repeats a member or a key, or when the record passes the game's size limit.
int Write(const std::string& in, const std::string& out) {
  std::string why;
  const auto text = JsonFile::ReadText(in, maxJsonBytes, why);
  if (!text) return Fail(in + ": cannot be read (" + why + ")");
  const auto json = SaveJsonReader::Read(*text, why);
  if (!json) return Fail(in + ": " + why);
  auto record = RecordFromJson(*json, why);
  if (!record) return Fail(in + ": " + why);
  const std::vector<uint8_t> bytes = SaveRecordCodec::Encode(*record);
  // The size is known only after encoding, and the test must come before WriteDurably for OUT to
  // stay untouched.
  if (bytes.size() > GameMaster::maxFileBytes)
    return Fail(in + ": the record takes " + std::to_string(bytes.size()) + " bytes, more than the " +
                std::to_string(GameMaster::maxFileBytes) + " the game reads; " + out + " is left as it was");
  if (!FileStore::WriteDurably(out, bytes, &why)) return Fail(out + ": cannot be written (" + why + ")");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // The count must match exactly, so a missing or extra argument falls through to the usage text.
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  if (command == "check" && argc == 3) return Check(argv[2]);
  if (command == "write" && argc == 4) return Write(argv[2], argv[3]);
  return Usage();
}
