#include "engine/reflect/json_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/reflect/load_error.h"

namespace engine {

Json JsonFile::Read(const std::filesystem::path& file, const std::string& shownName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(shownName, "", "", "cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LoadError(shownName, "", "", "cannot be read");
  return Parse(text.str(), shownName);
}

Json JsonFile::Parse(const std::string& text, const std::string& shownName) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The byte offset, as the line and column an editor shows.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    const std::size_t colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    throw LoadError(shownName, "", "", "not valid JSON at line " + std::to_string(line) + ", column " +
                                           std::to_string(column) + ": " + what);
  }
}

std::string JsonFile::Format(const Json& json) { return json.dump(2) + "\n"; }

bool JsonFile::Write(const std::filesystem::path& file, const Json& json, std::string& error) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot create " + temporary.string();
      return false;
    }
    out << Format(json);
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
