#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Builds a scene file into the current engine: its materials, its templates (under the
// template root, never active) and its nodes (under the scene root, which wakes them).
//
// A file is {"materials": {...}, "templates": [node...], "nodes": [node...]}. A node is
// {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale", "components": [
// {"type": "Name", "enabled": bool, field: value...}], "children": [node...]} or an instance
// of a template: {"instance": "@Template", "name", "position", ...}. Reference fields hold a
// node path from the scene root ("Canvas/Money"), a template path ("@Corn/Seeds"), or, for
// materials, the material's name. "include": ["../templates/harvest.json"] first loads other
// files of the same form (paths relative to this file); their materials, templates and nodes
// join this scene's.
class SceneLoader {
 public:
  // nullopt on success, else one message naming the file, node path, component and field.
  // Every fault of a file is one such message: JSON that does not parse, a number out of
  // range, nesting past a fixed bound, a value of the wrong type, a reference or an animator
  // controller that does not resolve. Only regular files are read.
  static std::optional<std::string> LoadFile(const std::string& path);
  static std::optional<std::string> LoadText(std::string_view text, const std::string& sourceName);
  static std::optional<std::string> LoadJson(const nlohmann::json& scene, const std::string& sourceName);
};
