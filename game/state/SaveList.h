#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// A list of the save record, kept as .NET's List<T> keeps it so that a save holds what the
// .NET serializer would write: the backing array at full capacity (0, then 4, then
// doubling), the count, and a version counter that every change advances. Like .NET for
// value types, Clear and removals leave old values in the slots past the count.
template <class T>
class SaveList {
 public:
  SaveList() = default;
  SaveList(std::initializer_list<T> values) {
    for (const T& v : values) push_back(v);
  }

  // A list as a file holds it: `items` at full capacity, the first `count` of them in use.
  static std::optional<SaveList> FromParts(std::vector<T> items, int32_t count, int32_t version) {
    if (count < 0 || static_cast<size_t>(count) > items.size()) return std::nullopt;
    SaveList list;
    list.items = std::move(items);
    list.count = count;
    list.version = version;
    return list;
  }

  size_t size() const { return static_cast<size_t>(count); }
  bool empty() const { return count == 0; }
  const T& operator[](size_t i) const { return items[i]; }
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }
  bool Contains(const T& value) const { return std::find(begin(), end(), value) != end(); }

  void push_back(const T& value) {  // List.Add
    if (static_cast<size_t>(count) == items.size()) items.resize(items.empty() ? 4 : items.size() * 2);
    items[static_cast<size_t>(count++)] = value;
    Advance();
  }
  void Set(size_t i, const T& value) {  // the indexer's setter
    items[i] = value;
    Advance();
  }
  void RemoveAt(size_t i) {
    --count;
    std::copy(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.begin() + count + 1,
              items.begin() + static_cast<std::ptrdiff_t>(i));
    Advance();
  }
  bool Remove(const T& value) {
    const auto* it = std::find(begin(), end(), value);
    if (it == end()) return false;
    RemoveAt(static_cast<size_t>(it - begin()));
    return true;
  }
  void clear() {
    count = 0;
    Advance();
  }

  int32_t Capacity() const { return static_cast<int32_t>(items.size()); }
  int32_t Version() const { return version; }
  const std::vector<T>& Items() const { return items; }  // every slot, in use or not

  bool operator==(const SaveList&) const = default;

 private:
  // .NET's counter wraps past Int32.MaxValue; a file may start it anywhere.
  void Advance() { version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }
  std::vector<T> items;
  int32_t count = 0;
  int32_t version = 0;
};
