// JSON reader: parses a file's text into JSON, and when it cannot, says where in the scene it broke.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tc {

// Throws a LoadError naming `file`. A number beyond a double's range stops the parse with the object
// path and field it stood at, in the words the scene builder uses ("/A/B: position"), since the
// builder never gets to see it.
nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

}  // namespace tc
