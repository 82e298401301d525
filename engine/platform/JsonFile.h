#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Text and JSON files by path, for content, scripts and tools. The JSON is read by
// JsonValues::Parse, so a key given twice or nesting past the bound is refused here too.
namespace JsonFile {

// Regular files only, so a FIFO or a device never blocks. Nothing, with the reason alone in
// `why` ("No such file or directory"), when it cannot be read.
std::optional<std::string> ReadText(const std::string& path, size_t maxBytes, std::string& why);
// One JSON value from such a file. Nothing when it cannot be, with `error` naming the file and
// the fault ("x.json: cannot open the scene file (No such file or directory)",
// "x.json: at nodes[0]: the key \"name\" is given twice in one object"); `what` names the file's kind.
std::optional<nlohmann::json> ReadFile(const std::string& path, size_t maxBytes, std::string_view what,
                                       std::string& error);

}  // namespace JsonFile
