#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Node;
class Component;
class Object;

// JSON views of live objects, for --dump-state and inspectors.
namespace StateDump {

nlohmann::ordered_json DumpComponent(Component& component);
nlohmann::ordered_json DumpNode(Node& node);        // the node alone: path, active, position, components
nlohmann::ordered_json DumpScene();                 // every node of the scene and the kept-alive objects
nlohmann::json ReferencePath(const Object* target);  // how a reference is written in scene files

// Extra top-level sections of a state dump, filled in by whoever owns that state.
using Section = std::function<nlohmann::ordered_json()>;
bool AddSection(const std::string& name, Section section);
nlohmann::ordered_json DumpSections();  // {"sections"...}: the game's state without the nodes
nlohmann::ordered_json DumpAll();       // {"sections"..., "nodes": DumpScene()}

}  // namespace StateDump
