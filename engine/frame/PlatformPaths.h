#pragma once
#include <string>

// Folder helpers the platform layers share.
namespace PlatformPaths {

// `dir` without trailing slashes, created with its parents; "." when it is empty.
std::string Prepare(std::string dir);

}  // namespace PlatformPaths
