/*
 * Turns live nodes, components and registered sections into JSON. DumpAll joins the sections with
 * a flat list of nodes; each node lists its components, and each component writes its own fields
 * by passing a WriteVisitor to Reflect. References become paths or names, not nested objects, so a
 * cycle of references cannot make the dump recurse.
 */
#include "engine/scenefile/StateDump.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/json/JsonValues.h"

using nlohmann::ordered_json;

namespace {

class WriteVisitor final : public FieldVisitor {
 public:
  explicit WriteVisitor(ordered_json& o) : out(o) {}
  void Field(const char* n, int& v) override { Put(n, v); }
  void Field(const char* n, float& v) override { Put(n, JsonValues::FromFloat(v)); }
  void Field(const char* n, bool& v) override { Put(n, v); }
  void Field(const char* n, std::string& v) override { Put(n, v); }
  void Field(const char* n, glm::vec2& v) override { Put(n, JsonValues::FromVec(v)); }
  void Field(const char* n, glm::vec3& v) override { Put(n, JsonValues::FromVec(v)); }
  void Field(const char* n, glm::vec4& v) override { Put(n, JsonValues::FromVec(v)); }
  void Reference(const char* n, RefField& r) override { Put(n, StateDump::ReferencePath(Object::Resolve(r.handle))); }
  void List(const char* n, ListAccess& list) override {
    ordered_json array = ordered_json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
      ordered_json element;
      WriteVisitor w(element);
      // The element's value becomes the whole of its JSON, without a key, so a list of 3 and 5
      // gives [3, 5].
      w.asElement = true;
      list.VisitElement(i, w);
      array.push_back(element);
    }
    Put(n, array);
  }
  using FieldVisitor::Field;
  bool asElement = false;

 private:
  template <class T>
  void Put(const char* n, const T& v) {
    if (asElement) out = v;
    else out[n] = v;
  }
  ordered_json& out;
};

}  // namespace

namespace StateDump {

// A material gives its name and a component the path of its node, so two components of one node
// read the same. Anything else that is not a node gives null.
nlohmann::json ReferencePath(const Object* target) {
  if (!target) return nullptr;
  if (auto* m = dynamic_cast<const Material*>(target)) return m->name;
  const Node* node = dynamic_cast<const Node*>(target);
  if (auto* c = dynamic_cast<const Component*>(target)) node = c->node;
  if (!node) return nullptr;
  return node->IsTemplate() ? fmt::format("@{}", node->Path()) : node->Path();
}

ordered_json DumpComponent(Component& component) {
  ordered_json out;
  out["type"] = component.TypeName();
  out["enabled"] = component.IsEnabled();
  WriteVisitor writer(out);
  component.Reflect(writer);
  return out;
}

ordered_json DumpNode(Node& node) {
  ordered_json out;
  out["path"] = node.Path();
  out["active"] = node.IsActiveInHierarchy();
  out["position"] = JsonValues::FromVec(node.Position());
  ordered_json components = ordered_json::array();
  for (const auto& c : node.Components()) components.push_back(DumpComponent(*c));
  out["components"] = components;
  return out;
}

ordered_json DumpScene() {
  ordered_json nodes = ordered_json::array();
  // Depth first, each parent before its children. The roots themselves are not listed. The lambda
  // takes itself as a parameter because it cannot name itself.
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& child : n.Children()) {
      nodes.push_back(DumpNode(*child));
      self(self, *child);
    }
  };
  Engine& engine = *Engine::Current();
  walk(walk, engine.KeepAliveRoot());
  walk(walk, engine.SceneRoot());
  return nodes;
}

std::vector<std::pair<std::string, Section>>& Sections() {
  // Built on first use, so AddSection works even from the static initialisers of other source
  // files.
  static std::vector<std::pair<std::string, Section>> sections;
  return sections;
}

bool AddSection(const std::string& name, Section section) {
  Sections().emplace_back(name, std::move(section));
  // The constant result lets a call initialise a static variable, which registers the section at
  // start-up.
  return true;
}

ordered_json DumpSections() {
  ordered_json out;
  // Of two sections with the same name, the later one's value stays. With none registered the
  // result is null, which DumpAll turns into an object by adding its key.
  for (const auto& [name, section] : Sections()) out[name] = section();
  return out;
}

ordered_json DumpAll() {
  ordered_json out = DumpSections();
  out["nodes"] = DumpScene();
  return out;
}

}  // namespace StateDump
