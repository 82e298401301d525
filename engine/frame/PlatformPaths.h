#pragma once
#include <string>

// Folder helpers the platform layers share.
namespace PlatformPaths {

// `dir` without trailing slashes, created with its parents (mode 0700 for each folder it
// makes); "." when it is empty.
std::string Prepare(std::string dir);
// The folder of the running executable from /proc/self/exe; empty where there is none.
std::string ExecutableDir();

}  // namespace PlatformPaths
