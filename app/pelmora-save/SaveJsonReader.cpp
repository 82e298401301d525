/*
 * Parses save JSON in a single pass, with a handler that sits between the parser and the library's
 * own tree builder. Each event is passed on to the builder, while a stack with one frame per open
 * object or array tracks the depth and the keys seen so far. That stack is what finds repeated
 * keys, limits nesting and tells which member an error belongs to. A handler that returns false
 * stops the parse, and the reason it stored becomes the caller's message.
 */
#include "app/pelmora-save/SaveJsonReader.h"

#include <unordered_set>

namespace {

using Json = nlohmann::json;

// A record nests three levels (record, dictionary, value); the bound only stops hostile
// nesting from exhausting the stack of the value's recursive destruction and copies.
constexpr size_t maxDepth = 64;

// Builds the value with nlohmann's own DOM builder and watches the keys on the way.
class Sax {
 public:
  // The false turns off the builder's exceptions. Both arguments are held by reference and are
  // filled in while the parse runs.
  Sax(Json& result, std::map<std::string, std::vector<std::string>>& order) : dom(result, false), keyOrder(order) {}

  bool null() { return dom.null(); }
  bool boolean(bool v) { return dom.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom.number_float(v, s); }
  bool string(Json::string_t& v) { return dom.string(v); }
  bool binary(Json::binary_t& v) { return dom.binary(v); }
  // Open comes first, so a level past the limit is refused before the builder adds it: the 65th
  // nested level fails.
  bool start_object(std::size_t n) { return Open(false) && dom.start_object(n); }
  bool start_array(std::size_t n) { return Open(true) && dom.start_array(n); }
  bool end_object() {
    frames.pop_back();
    return dom.end_object();
  }
  bool end_array() {
    frames.pop_back();
    return dom.end_array();
  }
  bool key(Json::string_t& k) {
    Frame& frame = frames.back();
    if (!frame.keys.insert(k).second)
      return Fail(frames.size() == 1 ? "member \"" + k + "\" appears twice" : Where() + "the key \"" + k + "\" appears twice");
    if (frames.size() == 1) member = k;
    // Two frames with an object at the bottom mean a key directly inside a top-level member's
    // object. {"buildings":{"3":1,"1":2}} records "3", "1" under "buildings". An empty object has
    // no keys and so gets no entry at all.
    if (frames.size() == 2 && !frames[0].array) keyOrder[member].push_back(k);
    return dom.key(k);
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    const std::string what = e.what();
    // The library's messages start with a bracketed id such as "[json.exception.parse_error.101]
    // "; only the text after it is kept.
    const size_t end = what.find("] ");
    return Fail(Where() + "not valid JSON: " + (end == std::string::npos ? what : what.substr(end + 2)));
  }

  std::string error;

 private:
  struct Frame {
    bool array;
    std::unordered_set<std::string> keys;
  };
  bool Open(bool array) {
    if (frames.size() >= maxDepth) return Fail(Where() + "nesting deeper than " + std::to_string(maxDepth) + " levels");
    frames.push_back({array, {}});
    return true;
  }
  bool Fail(const std::string& why) {
    // The first reason is kept, as it is the one nearest the cause.
    if (error.empty()) error = why;
    return false;
  }
  std::string Where() const { return frames.size() >= 2 ? "member \"" + member + "\": " : ""; }

  nlohmann::detail::json_sax_dom_parser<Json> dom;
  std::map<std::string, std::vector<std::string>>& keyOrder;
  std::vector<Frame> frames;
  std::string member;  // the top-level member being read
};

}  // namespace

std::optional<SaveJsonReader::Result> SaveJsonReader::Read(std::string_view text, std::string& why) {
  Result result;
  Sax sax(result.value, result.keyOrder);
  if (!Json::sax_parse(text.begin(), text.end(), &sax) || !sax.error.empty()) {
    why = sax.error.empty() ? "not valid JSON" : sax.error;
    return std::nullopt;
  }
  return result;
}
