#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace save_detail {
int32_t GetPrime(int64_t min);        // .NET HashHelpers.GetPrime
int32_t ExpandPrime(int32_t oldSize);  // .NET HashHelpers.ExpandPrime
}  // namespace save_detail

// A dictionary of the save record. Entries keep their insertion order, the order the save
// file lists them in. It also keeps what .NET's Dictionary writes beside the entries:
// `Version`, advanced by every insert, overwrite, removal and clear of a non-empty
// dictionary, and `HashSize`, the bucket count: 0 until the first insert, then 3, growing
// to the next prime past twice the count whenever an insert finds the count equal to it;
// it never shrinks.
//
// Reading with operator[] on a present key counts as an overwrite (it is how the game
// writes `dict[k] += 1`); changes made through find()'s iterator do not advance Version.
template <class K, class V>
class SaveDictionary {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  SaveDictionary() = default;
  SaveDictionary(std::initializer_list<value_type> values) {
    for (const auto& [k, v] : values) Add(k, v);
  }

  // A dictionary as .NET rebuilds it from a file: `hashSize` buckets, the entries added in
  // order (growing as needed), then `version`. Nothing for a duplicate key or a negative size.
  static std::optional<SaveDictionary> FromParts(std::vector<value_type> entries, int32_t hashSize, int32_t version) {
    if (hashSize < 0) return std::nullopt;
    SaveDictionary d;
    d.hashSize = hashSize;
    if (hashSize == 0) entries.clear();  // .NET ignores the pairs of a dictionary without buckets
    for (auto& [k, v] : entries)
      if (!d.Add(std::move(k), std::move(v))) return std::nullopt;
    d.version = version;
    return d;
  }

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  iterator begin() { return entries.begin(); }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }

  iterator find(const K& key) {
    auto it = index.find(key);
    return it == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  const_iterator find(const K& key) const {
    auto it = index.find(key);
    return it == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  bool contains(const K& key) const { return index.count(key) != 0; }
  size_t count(const K& key) const { return index.count(key); }
  bool TryGetValue(const K& key, V& out) const {
    auto it = find(key);
    if (it == end()) return false;
    out = it->second;
    return true;
  }

  V& operator[](const K& key) {
    auto it = index.find(key);
    if (it != index.end()) {
      Advance();
      return entries[it->second].second;
    }
    Insert(K(key), V{});
    return entries.back().second;
  }
  bool Add(K key, V value) {  // false, and no change, when the key is present
    if (index.count(key)) return false;
    Insert(std::move(key), std::move(value));
    return true;
  }
  bool erase(const K& key) {
    auto it = index.find(key);
    if (it == index.end()) return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    Advance();
    return true;
  }
  void clear() {
    if (entries.empty()) return;
    entries.clear();
    index.clear();
    Advance();
  }

  int32_t Version() const { return version; }
  int32_t HashSize() const { return hashSize; }

  bool operator==(const SaveDictionary& o) const {
    return entries == o.entries && version == o.version && hashSize == o.hashSize;
  }

 private:
  // .NET's counter wraps past Int32.MaxValue; a file may start it anywhere.
  void Advance() { version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }
  void Insert(K key, V value) {
    if (hashSize == 0) hashSize = save_detail::GetPrime(0);
    else if (static_cast<int64_t>(entries.size()) == hashSize) hashSize = save_detail::ExpandPrime(hashSize);
    index.emplace(key, entries.size());
    entries.emplace_back(std::move(key), std::move(value));
    Advance();
  }
  void Reindex() {
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
  }

  std::vector<value_type> entries;
  std::unordered_map<K, size_t> index;
  int32_t version = 0;
  int32_t hashSize = 0;
};
