#include "content/data/json_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace content {
namespace {

// Raw control characters are not allowed in JSON strings, so no authored string starts with this.
constexpr std::string_view kOverflow = "\x01number beyond a double";

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// A copy of `text` in which every number token that overflows a double is the string kOverflow. Strings are
// skipped as they stand, escapes included, so nothing inside them is touched.
std::string markOverflows(std::string_view text, bool& any) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      j = std::min(j + 1, text.size());
      out.append(text.substr(i, j - i));
      i = j;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i;
      while (j < text.size() && isNumberChar(text[j])) ++j;
      const std::string token(text.substr(i, j - i));
      errno = 0;
      char* end = nullptr;
      const double v = std::strtod(token.c_str(), &end);
      if (end == token.c_str() + token.size() && errno == ERANGE && std::isinf(v)) {
        out += '"';
        out += "\\u0001";
        out.append(kOverflow.substr(1));
        out += '"';
        any = true;
      } else {
        out += token;  // well-formed or not, the parser judges it
      }
      i = j;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

void overflowsToNaN(nlohmann::json& j) {
  if (j.is_string()) {
    if (j.get_ref<const std::string&>() == kOverflow) j = std::numeric_limits<double>::quiet_NaN();
  } else if (j.is_structured()) {
    for (auto& v : j) overflowsToNaN(v);
  }
}

}  // namespace

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  bool any = false;
  const std::string marked = markOverflows(text, any);
  try {
    out = nlohmann::json::parse(marked);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    out = nullptr;
    return false;
  }
  if (any) overflowsToNaN(out);
  return true;
}

}  // namespace content
