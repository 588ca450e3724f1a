#pragma once
// Reading the data tables' JSON text. nlohmann's parser gives up on the whole file at a number no double can hold
// (1e400); here such a number is read as a NaN instead, so the one field that holds it fails its own finite-number
// check with one line, and every other field of the file still loads.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

// Parses `text` into `out`. On a syntax error returns false and sets `error` to one line (without the file name).
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace content
