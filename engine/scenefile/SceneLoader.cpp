/*
 * Turns scene JSON into materials, templates and nodes, and returns an error text, or nothing on
 * success. LoadFile and LoadText parse, then meet in LoadJson, which lists included files ahead of
 * the file that names them and runs one Builder over the list three times: materials, templates,
 * nodes. ReadVisitor fills component fields but only queues references, which are bound to handles
 * once their targets exist. New scene nodes grow under the staging root and move to the scene root
 * as the last step, so a build that fails stops before that move and goes to Abandon.
 */
#include "engine/scenefile/SceneLoader.h"

#include <list>
#include <set>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/json/JsonValues.h"
#include "engine/platform/JsonFile.h"

using nlohmann::json;

namespace {

// Carries a finished message, place included. The load functions catch it and return its text, so
// it does not leave this code.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// 67108864 bytes (64 MiB), applied to each file read, included ones too.
constexpr size_t maxFileBytes = 64u << 20;

// Deeper trees are refused by name before any recursive walk over them (cloning, world
// transforms, destruction) can run out of stack. Our scenes nest about 8 levels.
constexpr int maxNodeDepth = 64;

// Counts the ancestors: a node without a parent is at 0, its children at 1.
int DepthOf(const Node& node) {
  int depth = 0;
  for (const Node* n = node.GetParent(); n; n = n->GetParent()) ++depth;
  return depth;
}

// Levels below `node`, counted without recursion.
int HeightOf(const Node& node) {
  // A leaf gives 0. The explicit stack holds each open node with its level, so even a very deep
  // tree costs heap and not call stack.
  int height = 0;
  std::vector<std::pair<const Node*, int>> open{{&node, 0}};
  while (!open.empty()) {
    auto [n, level] = open.back();
    open.pop_back();
    height = std::max(height, level);
    for (int i = 0; i < n->ChildCount(); ++i) open.push_back({n->GetChild(i), level + 1});
  }
  return height;
}

// Where in the file we are, for messages.
struct Context {
  std::string file;
  std::string nodePath;
  std::string component;
  // Empty parts are left out. With all three set it reads "shop.json: node 'Canvas/Money',
  // component 'Label', field 'size': expected a number"; with none, just "shop.json: expected a
  // number".
  std::string Describe(const std::string& field, const std::string& what) const {
    std::string place;
    auto add = [&](const char* kind, const std::string& name) {
      if (name.empty()) return;
      place += (place.empty() ? "" : ", ") + std::string(kind) + " '" + name + "'";
    };
    add("node", nodePath);
    add("component", component);
    add("field", field);
    return file + ": " + (place.empty() ? "" : place + ": ") + what;
  }
};

// Template paths read "@Corn/Seeds", scene paths "Canvas/Money".
std::string JoinPath(const std::string& prefix, const std::string& name) {
  if (prefix.empty()) return name;
  // No slash after the "@", so a template's path is the same text a reference or an "instance"
  // uses to name it.
  if (prefix == "@") return prefix + name;
  return prefix + "/" + name;
}

struct PendingReference {
  // Points straight at the field inside the component or list element, so that storage must not
  // move until the reference is resolved.
  Handle* handle;
  RefField::Kind kind;
  std::string typeName;
  bool (*accepts)(Object*);
  std::string path;
  std::string where;  // the message prefix of the field
  Node* origin;       // the node of the component holding the field: "./" and "../" start here
};

bool IsRelativePath(std::string_view path) {
  // The slash is part of the test: a node named "..Corn" or ".Corn" is still looked up as an
  // ordinary path.
  return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// Read one step at a time from `from`: "." stays, ".." goes up, a name goes down to that
// child. So "./A/B" is below the node, "../A" a sibling, "../.." the grandparent.
Node* FindRelative(Node* from, std::string_view path) {
  // Climbing past the top or missing a child makes `from` null, which ends the walk and is the
  // result. For "../A" the first round goes to the parent and leaves "A", the second finds A there
  // and leaves nothing.
  while (from && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step == "..") from = from->GetParent();
    else if (!step.empty() && step != ".") from = from->Find(step);
  }
  return from;
}

// Reads one component's fields from its JSON object; references are resolved later,
// once every node of the file exists.
class ReadVisitor final : public FieldVisitor {
 public:
  // The object, context and queue are kept by reference, so all of them must outlive the visitor.
  ReadVisitor(const json& obj, Context& c, std::vector<PendingReference>& p, Node* o)
      : object(obj), ctx(c), pending(p), origin(o) {}

  // Each overload only supplies the conversion; Read finds the value and reports errors. A key
  // that is absent leaves `v` alone, so a new component keeps its default and a "set" keeps what
  // the template gave.
  void Field(const char* n, int& v) override { Read(n, [&](const json& j) { v = JsonValues::ToInt(j); }); }
  void Field(const char* n, float& v) override { Read(n, [&](const json& j) { v = JsonValues::ToFloat(j); }); }
  void Field(const char* n, bool& v) override { Read(n, [&](const json& j) { v = JsonValues::ToBool(j); }); }
  void Field(const char* n, std::string& v) override { Read(n, [&](const json& j) { v = JsonValues::ToString(j); }); }
  void Field(const char* n, glm::vec2& v) override { Read(n, [&](const json& j) { v = JsonValues::ToVec2(j); }); }
  void Field(const char* n, glm::vec3& v) override { Read(n, [&](const json& j) { v = JsonValues::ToVec3(j); }); }
  void Field(const char* n, glm::vec4& v) override { Read(n, [&](const json& j) { v = JsonValues::ToVec4(j); }); }
  void Reference(const char* n, RefField& r) override {
    Read(n, [&](const json& j) {
      if (j.is_null()) return;
      if (!j.is_string()) throw JsonValues::TypeError("expected a path string or null");
      // The place is described now, because the context will have moved on when the reference is
      // resolved. With an empty message the text ends in ": ", ready for the fault to be appended.
      pending.push_back({&r.handle, r.kind, r.typeName, r.accepts, j.get<std::string>(),
                         ctx.Describe(FieldName(n), ""), origin});
    });
  }
  void List(const char* n, ListAccess& list) override {
    Read(n, [&](const json& j) {
      if (!j.is_array()) throw JsonValues::TypeError("expected an array");
      // Sized once before any element is visited: a reference inside an element queues a pointer
      // into it, which a later resize could leave dangling.
      list.Resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        ReadVisitor element(j[i], ctx, pending, origin);
        // Gives names such as "items[2]", and "items[2][0]" for a list within a list, since
        // FieldName returns the element's own name there.
        element.elementName = FieldName(n) + "[" + std::to_string(i) + "]";
        list.VisitElement(i, element);
      }
    });
  }
  using FieldVisitor::Field;

  // The keys the component asked for. ReadFields rejects what is left over.
  std::set<std::string> consumed;
  std::string elementName;  // set when this visitor reads one list element

 private:
  std::string FieldName(const char* n) const { return elementName.empty() ? std::string(n) : elementName; }

  template <class F>
  void Read(const char* n, F&& parse) {
    const json* value = &object;
    // An element visitor already holds the value itself, so the field name is not looked up and
    // `object` need not be a JSON object.
    if (elementName.empty()) {
      auto it = object.find(n);
      if (it == object.end()) return;
      consumed.insert(n);
      value = &*it;
    }
    try {
      parse(*value);
    } catch (const JsonValues::TypeError& e) {
      // A SceneError from a list element is neither of the caught types, so it passes through the
      // list's own Read unchanged and keeps the more exact place.
      throw SceneError(ctx.Describe(FieldName(n), e.what()));
    } catch (const json::exception& e) {
      throw SceneError(ctx.Describe(FieldName(n), e.what()));
    }
  }

  const json& object;
  Context& ctx;
  std::vector<PendingReference>& pending;
  Node* origin;
};

// Holds the state of one load across its passes: the place for messages and the queue of unbound
// references. SetFile goes before each file's part of a pass, or errors would name the wrong file.
class Builder {
 public:
  Builder(Engine& e, std::string file) : engine(e) { ctx.file = std::move(file); }

  void SetFile(const std::string& file) { ctx.file = file; }
  void LoadMaterials(const json& materials);
  void BuildNodes(const json& list, Node& parent, const std::string& pathPrefix);
  void ResolveReferences();
  void ResolveWhatExists();
  void Adopt(Node& staging, Node& into);

 private:
  void BuildNode(const json& def, Node& parent, const std::string& pathPrefix);
  Node* Instance(const json& instance, Node& parent);
  void ApplyNodeFields(const json& def, Node& node);
  void BuildComponent(const json& def, Node& node);
  void ApplyOverrides(const json& overrides, Node& instance);
  void ReadFields(const json& def, Component& c);
  Object* ResolvePath(const PendingReference& ref);
  Node* FindRelativeInPlace(const PendingReference& ref);

  Engine& engine;
  Context ctx;
  std::vector<PendingReference> pending;
};

void Builder::LoadMaterials(const json& materials) {
  if (!materials.is_object()) throw SceneError(ctx.file + ": 'materials' must be an object");
  for (const auto& [name, def] : materials.items()) {
    Material& m = engine.AddMaterial(name);
    try {
      // Entries are set one by one: {"floats": {"gloss": 0.5}} writes m.floats["gloss"] and
      // touches no other float. An unknown key throws, so a misspelt one cannot pass unnoticed.
      for (const auto& [key, value] : def.items()) {
        if (key == "color") m.color = JsonValues::ToVec4(value);
        else if (key == "colors") for (const auto& [p, c] : value.items()) m.colors[p] = JsonValues::ToVec4(c);
        else if (key == "floats") for (const auto& [p, f] : value.items()) m.floats[p] = JsonValues::ToFloat(f);
        else throw JsonValues::TypeError("unknown key '" + key + "'");
      }
    } catch (const JsonValues::TypeError& e) {
      throw SceneError(ctx.file + ": material '" + name + "': " + e.what());
    } catch (const json::exception& e) {
      throw SceneError(ctx.file + ": material '" + name + "': " + e.what());
    }
  }
}

void Builder::BuildNodes(const json& list, Node& parent, const std::string& pathPrefix) {
  if (!list.is_array()) throw SceneError(ctx.Describe("", "expected an array of nodes under '" + pathPrefix + "'"));
  for (const auto& def : list) BuildNode(def, parent, pathPrefix);
}

// The scene's and the templates' roots are not counted.
void Builder::BuildNode(const json& def, Node& parent, const std::string& pathPrefix) {
  if (!def.is_object()) throw SceneError(ctx.Describe("", "a node must be an object"));
  const auto nameIt = def.find("name");
  const bool named = nameIt != def.end() && nameIt->is_string();
  // An instance without a name stays empty here and takes its path from the clone further down. A
  // name that is not a string also gets the default for now; ApplyNodeFields then refuses it.
  const std::string name = named ? nameIt->get<std::string>() : def.contains("instance") ? "" : "Node";
  ctx.nodePath = JoinPath(pathPrefix, name);
  ctx.component.clear();
  // Tested before anything is created: a parent at depth 63 may still take a child, one at depth
  // 64 may not.
  if (DepthOf(parent) >= maxNodeDepth)
    throw SceneError(ctx.Describe("children", "nodes nest deeper than " + std::to_string(maxNodeDepth) + " levels"));
  Node* node = nullptr;
  if (auto it = def.find("instance"); it != def.end()) {
    node = Instance(*it, parent);
    if (name.empty()) ctx.nodePath = JoinPath(pathPrefix, node->name);
  } else {
    node = engine.CreateNode(name, &parent);
  }
  // Runs after cloning, so keys given here replace the template's values and the rest stay as
  // cloned.
  ApplyNodeFields(def, *node);
  // Comes before "components", so "set" reaches only components that came with the clone, not
  // those this definition adds.
  if (auto it = def.find("set"); it != def.end()) ApplyOverrides(*it, *node);
  // A copy is needed because BuildNode takes the prefix by reference and overwrites ctx.nodePath.
  // Passing that string itself would turn the second child of "Canvas" from "Canvas/B" into
  // "Canvas/A/B".
  const std::string here = ctx.nodePath;
  if (auto it = def.find("components"); it != def.end()) {
    if (!it->is_array()) throw SceneError(ctx.Describe("", "'components' must be an array"));
    for (const auto& c : *it) BuildComponent(c, *node);
  }
  // Otherwise an error among the children would name this node's last component.
  ctx.component.clear();
  if (auto it = def.find("children"); it != def.end()) BuildNodes(*it, *node, here);
}

Node* Builder::Instance(const json& instance, Node& parent) {
  // Anything but a string becomes an empty path and fails below as an unknown template.
  const std::string path = instance.is_string() ? instance.get<std::string>() : "";
  Node* tpl = path.size() > 1 && path[0] == '@' ? engine.FindTemplate(path.substr(1)) : nullptr;
  if (!tpl) throw SceneError(ctx.Describe("instance", "no template '" + path + "'"));
  // The clone's root lands one level below the parent, so its deepest node is at parent depth + 1
  // + height. With the parent at 60, a height of 3 reaches level 64 and passes; a height of 4 is
  // refused.
  if (DepthOf(parent) + HeightOf(*tpl) >= maxNodeDepth)
    throw SceneError(ctx.Describe("instance", "'" + path + "' here nests nodes deeper than " +
                                                   std::to_string(maxNodeDepth) + " levels"));
  // Must come before Instantiate: queued references point at the template's fields only, so a
  // handle bound after cloning would stay unset in the clone.
  ResolveWhatExists();
  return engine.Instantiate(*tpl, &parent);
}

void Builder::ApplyNodeFields(const json& def, Node& node) {
  // Includes the keys that BuildNode handles itself, so the loop below lets them pass without
  // acting on them.
  static const std::set<std::string> known{"name", "tag", "active", "position", "rotation", "scale",
                                           "components", "children", "instance", "set"};
  try {
    for (const auto& [key, value] : def.items()) {
      // This SceneError is not caught by the handlers below, which add the place only to
      // conversion errors.
      if (!known.count(key)) throw SceneError(ctx.Describe("", "unknown node key '" + key + "'"));
      if (key == "name") node.name = JsonValues::ToString(value);
      else if (key == "tag") node.tag = JsonValues::ToString(value);
      else if (key == "active") node.SetActive(JsonValues::ToBool(value));
      else if (key == "position") node.SetLocalPosition(JsonValues::ToVec3(value));
      else if (key == "rotation") node.SetLocalRotation(Mathf::FromEuler(JsonValues::ToVec3(value)));
      else if (key == "scale") node.SetLocalScale(JsonValues::ToVec3(value));
    }
  } catch (const JsonValues::TypeError& e) {
    throw SceneError(ctx.Describe("", e.what()));
  } catch (const json::exception& e) {
    throw SceneError(ctx.Describe("", e.what()));
  }
}

void Builder::BuildComponent(const json& def, Node& node) {
  // A definition without a type must not be reported under the component built before it.
  ctx.component.clear();
  // The order matters: indexing a const object by a key it lacks is undefined in nlohmann::json,
  // so contains is asked first.
  if (!def.is_object() || !def.contains("type") || !def["type"].is_string())
    throw SceneError(ctx.Describe("", "a component needs a \"type\" string"));
  const std::string type = def["type"].get<std::string>();
  ctx.component = type;
  Component* c = node.AddComponentByName(type);
  if (!c) throw SceneError(ctx.Describe("", "unknown component type"));
  ReadFields(def, *c);
}

// "set" changes fields of components inside one instance, so many instances of a template
// differ only where they must: {"Buyable_Ground": {...}, "ForSale/Spot/Trigger_Open": {...}}
// names a component of the instance's root, or of the node at a path below it.
void Builder::ApplyOverrides(const json& overrides, Node& instance) {
  if (!overrides.is_object()) throw SceneError(ctx.Describe("set", "expected an object of components"));
  for (const auto& [key, fields] : overrides.items()) {
    // The last slash splits the key: "ForSale/Spot/Trigger_Open" gives the path "ForSale/Spot" and
    // the type "Trigger_Open". Without a slash the whole key is a type on the instance's root.
    const size_t slash = key.rfind('/');
    const std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
    const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
    Node* target = path.empty() ? &instance : instance.Find(path);
    if (!target) throw SceneError(ctx.Describe("set", "no node '" + path + "' in the instance"));
    Component* c = nullptr;
    // The type name must match exactly; a base type's name does not find a derived component. If
    // several match, the last one takes the fields.
    for (Component* each : target->GetComponents<Component>())
      if (type == each->TypeName()) c = each;
    if (!c) throw SceneError(ctx.Describe("set", "no component '" + key + "' in the instance"));
    if (!fields.is_object()) throw SceneError(ctx.Describe("set", "'" + key + "' must be an object of fields"));
    ctx.component = type;
    // The same reading as for a new component, so unknown fields are refused here too and fields
    // not named keep the template's values.
    ReadFields(fields, *c);
  }
  ctx.component.clear();
}

void Builder::ReadFields(const json& def, Component& component) {
  Component* c = &component;
  ReadVisitor reader(def, ctx, pending, component.node);
  // The component names its fields to the reader, which fills them and notes the keys used. The
  // loop below depends on that record, so it has to come second.
  c->Reflect(reader);
  for (const auto& [key, value] : def.items()) {
    if (key == "type") continue;
    // Not a reflected field, so it is handled by hand. It is applied after Reflect, when the
    // component already has its values.
    if (key == "enabled") {
      if (!value.is_boolean()) throw SceneError(ctx.Describe("enabled", "expected true or false"));
      c->SetEnabled(value.get<bool>());
      continue;
    }
    if (!reader.consumed.count(key)) throw SceneError(ctx.Describe(key, "unknown field"));
  }
  // Last, so the component judges its complete set of plain values. References just read are still
  // queued and their handles not yet bound, so the check cannot rely on them.
  if (auto problem = c->CheckSceneData()) throw SceneError(ctx.Describe(problem->field, problem->what));
}

Object* Builder::ResolvePath(const PendingReference& ref) {
  // A material is looked up by the whole text; "@", "./" and slashes mean nothing special in it.
  if (ref.kind == RefField::Kind::material) return engine.GetMaterial(ref.path);
  Node* target = nullptr;
  if (IsRelativePath(ref.path)) target = FindRelativeInPlace(ref);
  else if (!ref.path.empty() && ref.path[0] == '@') target = engine.FindTemplate(ref.path.substr(1));
  else if (!ref.path.empty()) {
    // Staging is searched first, so a node of this load wins over one with the same path found
    // through the engine.
    target = engine.StagingRoot().Find(ref.path);
    if (!target) target = engine.Find(ref.path);
  }
  if (!target) return nullptr;
  if (ref.kind == RefField::Kind::node) return target;
  // The field's own test picks the component, so the result already has a type the field accepts.
  // Null means the node has none.
  return target->FindComponent(ref.accepts);
}

// A template's clones copy its references, so a relative path there may only name a node
// of the same template: one outside it would point every clone at the template's
// surroundings instead of its own.
Node* Builder::FindRelativeInPlace(const PendingReference& ref) {
  // Example: for a component on "@Corn/Seeds", ".." is Corn and is allowed, while "../.." is the
  // template root and throws.
  Node* target = FindRelative(ref.origin, ref.path);
  Node* top = ref.origin;
  while (top && top->GetParent() && top->GetParent() != &engine.TemplateRoot()) top = top->GetParent();
  // False for scene nodes, whose relative paths may lead anywhere in their tree.
  const bool inTemplate = top && top->GetParent() == &engine.TemplateRoot();
  if (target && inTemplate && !target->IsChildOf(top))
    throw SceneError(ref.where + "'" + ref.path + "' leaves the template '" + top->name + "'");
  return target;
}

// Before a template is cloned, every reference that can already be resolved is, so a
// template used inside a later one keeps its own references.
void Builder::ResolveWhatExists() {
  // A reference without a target yet is no error here, as later nodes may supply it; it goes back
  // in the queue. Only a relative path that leaves its template throws already.
  std::vector<PendingReference> waiting;
  for (auto& ref : pending) {
    Object* target = ResolvePath(ref);
    if (target && ref.accepts(target)) *ref.handle = target->GetHandle();
    else waiting.push_back(std::move(ref));
  }
  pending.swap(waiting);
}

void Builder::ResolveReferences() {
  for (const auto& ref : pending) {
    Object* target = ResolvePath(ref);
    if (!target || !ref.accepts(target)) {
      // Three faults are told apart: a missing material, a target of the wrong type, and a path
      // that leads nowhere.
      std::string what = ref.kind == RefField::Kind::material ? "no material '" + ref.path + "'"
                         : target ? "'" + ref.path + "' is not a " + ref.typeName
                                  : "dangling reference '" + ref.path + "'";
      // ResolvePath gives null both for a missing node and for a node without the component.
      // Looking up the node alone shows which it was, so the message can say so.
      if (ref.kind == RefField::Kind::component && !target) {
        Node* n = ref.path.empty()           ? nullptr
                  : IsRelativePath(ref.path) ? FindRelativeInPlace(ref)
                  : ref.path[0] == '@'       ? engine.FindTemplate(ref.path.substr(1))
                                             : engine.StagingRoot().Find(ref.path);
        if (n) what = "node '" + ref.path + "' has no " + ref.typeName;
      }
      throw SceneError(ref.where + what);
    }
    *ref.handle = target->GetHandle();
  }
  // The queue must be empty for the next round, since LoadJson calls this after each file's
  // templates and again after all nodes.
  pending.clear();
}

void Builder::Adopt(Node& staging, Node& into) {
  while (staging.ChildCount() > 0) staging.GetChild(0)->SetParent(&into, false);
}

}  // namespace

namespace {

// Parts point into the scene given and into `owned`, which keeps included files: a deep
// value is never copied.
struct ScenePart {
  // Not owned: the caller's scene and the list of included files must both outlive the parts.
  const json* data;
  std::string source;
};

json ParseText(std::string_view text, const std::string& source) {
  try {
    return JsonValues::Parse(text);
  } catch (const JsonValues::ParseFailure& e) {
    throw SceneError(source + ": " + e.what());
  }
}

json ReadJsonFile(const std::string& path) {
  std::string error;
  // The error text is thrown as it comes, with no path added.
  auto scene = JsonFile::ReadFile(path, maxFileBytes, "scene file", error);
  if (!scene) throw SceneError(error);
  // Returning *scene without the move would copy the whole JSON tree.
  return std::move(*scene);
}

// Included files come before the file that includes them, each once.
void CollectParts(const json& scene, const std::string& source, std::vector<ScenePart>& parts,
                  std::list<json>& owned, int depth) {
  if (!scene.is_object()) throw SceneError(source + ": a scene file must hold one JSON object");
  for (const auto& [key, value] : scene.items())
    if (key != "materials" && key != "templates" && key != "nodes" && key != "name" && key != "include")
      throw SceneError(source + ": unknown top-level key '" + key + "'");
  if (auto it = scene.find("include"); it != scene.end()) {
    if (!it->is_array()) throw SceneError(source + ": 'include' must be an array of file names");
    // The scene given is at depth 0, so a file at depth 9 may be read but may not include
    // anything. This also stops a file that includes itself, directly or through others.
    if (depth > 8) throw SceneError(source + ": includes nest too deeply");
    // Names are taken relative to the including file: "common.json" in "scenes/shop.json" becomes
    // "scenes/common.json". Without a slash in the source the name is used as it stands.
    const std::string dir = source.find('/') == std::string::npos ? "" : source.substr(0, source.rfind('/') + 1);
    for (const auto& name : *it) {
      if (!name.is_string()) throw SceneError(source + ": 'include' must be an array of file names");
      const std::string path = dir + name.get<std::string>();
      // A std::list never moves its elements, so pointers to files already read stay valid as more
      // are added.
      owned.push_back(ReadJsonFile(path));
      CollectParts(owned.back(), path, parts, owned, depth + 1);
    }
  }
  // Added after its includes: when A includes B and then C, the order is B, C, A.
  parts.push_back({&scene, source});
}

// Leaves nothing half-built behind.
std::string Abandon(Engine& engine, const std::string& message) {
  Node& staging = engine.StagingRoot();
  for (int i = 0; i < staging.ChildCount(); ++i) engine.Destroy(staging.GetChild(i));
  engine.UnloadScene();
  return message;
}

}  // namespace

std::optional<std::string> SceneLoader::LoadJson(const json& scene, const std::string& sourceName) {
  // An engine must be current before any load function is called.
  Engine& engine = *Engine::Current();
  try {
    std::vector<ScenePart> parts;
    std::list<json> owned;
    CollectParts(scene, sourceName, parts, owned, 0);
    Builder builder(engine, sourceName);
    // Every file's materials come first, so a template or node may use a material from any of the
    // files.
    for (const auto& part : parts) {
      builder.SetFile(part.source);
      if (auto it = part.data->find("materials"); it != part.data->end()) builder.LoadMaterials(*it);
    }
    // Templates are complete before any instance of them is cloned.
    for (const auto& part : parts) {
      // References are settled file by file, so a template may name templates of its own file or
      // an earlier one, but not of a later one.
      builder.SetFile(part.source);
      if (auto it = part.data->find("templates"); it != part.data->end()) builder.BuildNodes(*it, engine.TemplateRoot(), "@");
      builder.ResolveReferences();
    }
    // All nodes are built before the one resolve that follows, so a node may refer to one that
    // comes later, even in another file.
    for (const auto& part : parts) {
      builder.SetFile(part.source);
      if (auto it = part.data->find("nodes"); it != part.data->end()) builder.BuildNodes(*it, engine.StagingRoot(), "");
    }
    builder.ResolveReferences();
    // Reached only when every reference is bound, so nodes of a failed load never enter the scene
    // root.
    builder.Adopt(engine.StagingRoot(), engine.SceneRoot());
  } catch (const SceneError& e) {
    return Abandon(engine, e.what());
  } catch (const json::exception& e) {  // every read names its place; this is the last net
    // A JSON exception knows no place in the scene, so only the name of the starting source is put
    // before it.
    return Abandon(engine, sourceName + ": " + e.what());
  }
  return std::nullopt;
}

std::optional<std::string> SceneLoader::LoadFile(const std::string& path) {
  json scene;
  try {
    scene = ReadJsonFile(path);
  } catch (const SceneError& e) {
    // Nothing has been built at this point, so the error goes back without Abandon and the loaded
    // scene stays as it was.
    return std::string(e.what());
  }
  return LoadJson(scene, path);
}

// `sourceName` is more than a label for messages: its folder is also where the text's includes are
// looked for.
std::optional<std::string> SceneLoader::LoadText(std::string_view text, const std::string& sourceName) {
  json scene;
  try {
    scene = ParseText(text, sourceName);
  } catch (const SceneError& e) {
    return std::string(e.what());
  }
  return LoadJson(scene, sourceName);
}
