/*
 * Builds a PlayerData's save record as nodes in an nrbf::Graph, then has nrbf::WriteStream turn
 * the finished graph into bytes. Run collects the root's values in order, and List and Dictionary
 * add the nodes a collection needs and hand back a reference to it, or a null value for an absent
 * one. Shapes, the shared empty array and the comparer nodes are made on first need and kept in
 * the encoder next to the graph. Nothing here resets them, so a second Run would add to the first
 * one's graph: use a new encoder for each record.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/NrbfWriter.h"
#include "game/state/PlayerData.h"
#include "game/state/SaveRecordCodec.h"
#include "game/state/SaveRecordWriter.h"

// The save record written the long way: a graph of every object first, then the generic
// graph writer. SaveRecordWriter streams the same bytes without the graph; tests hold the
// two side by side.
namespace graph_save {

using nrbf::Graph;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;

// A K other than std::string is written as an int32 key, so the two branches chosen by this flag
// cover just those two key types.
template <class K>
constexpr bool stringKeys = std::is_same_v<K, std::string>;

class GraphSaveEncoder {
 public:
  explicit GraphSaveEncoder(SaveRecordCodec::MemberTypes t = SaveRecordCodec::MemberTypes::always) : types(t) {}

  std::vector<uint8_t> Run(const PlayerData& d) {
    // Room for the nodes to come: a building takes two, its key string and its pair, while a corn
    // count takes one, since its int key sits inside the pair. 10 buildings and 3 corn kinds
    // reserve 16 + 20 + 3 = 39.
    graph.Reserve(16 + 2 * (d.buildings ? d.buildings->size() : 0) + (d.collectdCorns ? d.collectdCorns->size() : 0));
    library = graph.AddLibrary(SaveRecordCodec::libraryName);
    std::vector<Graph::Val> v;
    v.reserve(PlayerData::memberCount);
    // The values carry no names, so the order of these pushes must match the member order of
    // RootShape. A swap of two int32 members would still write a well-formed record, with the
    // numbers under the wrong names.
    v.push_back(Graph::Val::Int32(d.world));
    v.push_back(List(d.unlockWorld));
    v.push_back(List(d.unlockMaster));
    for (int32_t x : {d.rank, d.rankProgress, d.money, d.masterMove, d.lvl_PunchPower, d.lvl_PlayerSpeed,
                      d.lvl_IdleCornSpeed, d.lvl_IdleCornMax, d.lvl_workerSpeed, d.lvl_workerMax, d.lvl_workerPower,
                      d.lvl_workerHouseMax, d.lvl_magnet})
      v.push_back(Graph::Val::Int32(x));
    v.push_back(Graph::Val::Bool(d.isWorkerUnlocked));
    v.push_back(Graph::Val::Bool(d.isIdleCornUnlocked));
    v.push_back(Dictionary(d.buildings));
    v.push_back(Dictionary(d.collectdCorns));
    v.push_back(Graph::Val::Bool(d.vibration));
    v.push_back(Graph::Val::Bool(d.sfx));
    v.push_back(Graph::Val::Bool(d.tutorial));
    v.push_back(Graph::Val::DateTimeRaw(d.lastSaveDate.ToBinaryRaw()));
    graph.SetRoot(graph.AddClass(RootShape(), std::move(v)));
    return nrbf::WriteStream(graph, {types == SaveRecordCodec::MemberTypes::always});
  }

 private:
  SaveRecordCodec::MemberTypes types;
  Graph graph;
  int32_t library = 0;
  std::optional<uint32_t> listShape;
  std::optional<Graph::Node> emptyArray;  // List<T>'s one shared empty array
  // One set for each key type, because the class, comparer and pair names differ between string
  // and int dictionaries. An empty optional means the shape or node is not in the graph yet.
  struct DictionaryShapes {
    std::optional<uint32_t> withoutPairs, withPairs, comparer, pair;
    std::optional<Graph::Node> comparerNode;  // EqualityComparer<K>.Default, one object
  };
  DictionaryShapes stringShapes, intShapes;

  uint32_t RootShape() {
    nrbf::ClassShape shape = SaveRecordWriter::RootShape();
    // Run must have stored the library id before this. The collection shapes pass -1 in this place
    // instead, as they belong to no added library.
    shape.library = library;
    return graph.AddShape(std::move(shape));
  }

  Graph::Val List(const std::optional<SaveList<int32_t>>& list) {
    // An absent list and an empty one differ in the record: the first is a null member, the second
    // a list object with _size 0.
    if (!list) return Graph::Val::Null();
    if (!listShape) {
      const TypeSpec i32 = TypeSpec::Primitive(PrimitiveType::int32);
      listShape = graph.AddShape({SaveRecordCodec::Names().list, -1, {"_items", "_size", "_version"},
                                  {TypeSpec::PrimitiveArray(PrimitiveType::int32), i32, i32}});
    }
    Graph::Node items;
    // Capacity decides, not size: a list that was filled and then cleared keeps its slots, so it
    // gets an array of its own instead of the shared empty one.
    if (list->Capacity() == 0) {
      if (!emptyArray) emptyArray = graph.AddInt32Array({});
      items = *emptyArray;
    } else {
      // The array carries the spare slots too, and _size tells how many of them count. Three
      // elements in a capacity of 4 give an array of 4 and a _size of 3.
      items = graph.AddInt32Array(list->Items());
    }
    return Graph::Val::Ref(graph.AddClass(
        *listShape, {Graph::Val::Ref(items), Graph::Val::Int32(static_cast<int32_t>(list->size())),
                     Graph::Val::Int32(list->Version())}));
  }

  template <class K>
  Graph::Val Dictionary(const std::optional<SaveDictionary<K, int32_t>>& dict) {
    if (!dict) return Graph::Val::Null();
    // A reference, so that the shapes and the comparer node made below are stored in the encoder
    // and not in a copy.
    DictionaryShapes& s = stringKeys<K> ? stringShapes : intShapes;
    const std::string& name = stringKeys<K> ? SaveRecordCodec::Names().stringDictionary : SaveRecordCodec::Names().intDictionary;
    const std::string& comparerName = stringKeys<K> ? SaveRecordCodec::Names().stringComparer : SaveRecordCodec::Names().intComparer;
    const std::string& pairName = stringKeys<K> ? SaveRecordCodec::Names().stringPair : SaveRecordCodec::Names().intPair;
    const TypeSpec i32 = TypeSpec::Primitive(PrimitiveType::int32);
    if (!s.comparerNode) {
      s.comparer = graph.AddShape({comparerName, -1, {}, {}});
      s.comparerNode = graph.AddClass(*s.comparer, {});
    }
    std::vector<Graph::Val> values = {Graph::Val::Int32(dict->Version()), Graph::Val::Ref(*s.comparerNode),
                                      Graph::Val::Int32(dict->HashSize())};
    // The bucket count decides here, not the number of entries. A dictionary never filled has
    // HashSize 0 and is written without KeyValuePairs; one that was filled and cleared keeps its
    // HashSize and is written with an empty pair array.
    if (dict->HashSize() == 0) {
      if (!s.withoutPairs)
        s.withoutPairs = graph.AddShape({name, -1, {"Version", "Comparer", "HashSize"},
                                         {i32, TypeSpec::SystemClass(comparerName), i32}});
      return Graph::Val::Ref(graph.AddClass(*s.withoutPairs, std::move(values)));
    }
    // The class name is the same as in withoutPairs, but the member list is one longer, so it
    // needs a shape of its own.
    if (!s.withPairs) {
      s.withPairs = graph.AddShape(
          {name, -1, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
           {i32, TypeSpec::SystemClass(comparerName), i32, TypeSpec::SystemClass(pairName + "[]")}});
      s.pair = graph.AddShape(
          {pairName, -1, {"key", "value"}, {stringKeys<K> ? TypeSpec::String() : i32, i32}});
    }
    std::vector<Graph::Val> pairs;
    pairs.reserve(dict->size());
    for (const auto& [key, value] : *dict) {
      Graph::Val k;
      // A string key is an object in the graph and is referred to; an int key is stored in the
      // pair itself.
      if constexpr (stringKeys<K>) k = Graph::Val::Ref(graph.AddString(key));
      else k = Graph::Val::Int32(key);
      pairs.push_back(Graph::Val::Ref(graph.AddClass(*s.pair, {k, Graph::Val::Int32(value)}, true)));
    }
    values.push_back(Graph::Val::Ref(graph.AddArray(TypeSpec::SystemClass(pairName), std::move(pairs))));
    return Graph::Val::Ref(graph.AddClass(*s.withPairs, std::move(values)));
  }
};

}  // namespace graph_save
