#include "engine/reflect/json_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/reflect/load_error.h"

namespace engine {

namespace {

// Builds the document as the library's own reader does, and keeps the path of keys and list
// indexes it is in, so that a fault names the field as well as the line and column.
class PathTrackingSax : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  PathTrackingSax(Json& root, const std::string& text, const std::string& shownName)
      : Base(root, true), text_(text), shownName_(shownName) {}

  bool null() { return Value(Base::null()); }
  bool boolean(bool v) { return Value(Base::boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return Value(Base::number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(Base::number_unsigned(v)); }
  bool number_float(Json::number_float_t v, const std::string& s) { return Value(Base::number_float(v, s)); }
  bool string(std::string& v) { return Value(Base::string(v)); }
  bool binary(Json::binary_t& v) { return Value(Base::binary(v)); }
  bool start_object(std::size_t n) {
    Enter();
    frames_.push_back({false, 0, {}});
    return Base::start_object(n);
  }
  bool key(std::string& k) {
    frames_.back().key = k;
    return Base::key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return Value(Base::end_object());
  }
  bool start_array(std::size_t n) {
    Enter();
    frames_.push_back({true, 0, {}});
    return Base::start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return Value(Base::end_array());
  }

  template <class Exception>
  [[noreturn]] bool parse_error(std::size_t position, const std::string&, const Exception& e) {
    // The byte offset, as the line and column an editor shows.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < position && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    const std::size_t colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    // A number beyond double comes with no colon, only the library's tag in front.
    const std::size_t tag = what.find("] ");
    if (what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) what = what.substr(tag + 2);
    throw LoadError(shownName_, "", Field(), "not valid JSON at line " + std::to_string(line) + ", column " +
                                                  std::to_string(column) + ": " + what);
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
  };

  // Refused while parsing, before the document holds the nesting: the library's own walks over a
  // document recurse, and a hostile file of "[[[[..." would take them past the end of the stack.
  void Enter() const {
    if (frames_.size() < JsonFile::kMaxDepth) return;
    throw LoadError(shownName_, "", Field(8), "lists and objects are nested more than " +
                                                  std::to_string(JsonFile::kMaxDepth) + " deep");
  }

  // A finished value moves a list on to its next index.
  bool Value(bool keepGoing) {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return keepGoing;
  }
  // The path of keys and indexes, cut after `limit` parts (a deep path is no help spelled out).
  std::string Field(std::size_t limit = std::size_t(-1)) const {
    std::string path;
    std::size_t parts = 0;
    for (const Frame& frame : frames_) {
      if (parts++ == limit) return path + "...";
      if (frame.array) {
        path += "[" + std::to_string(frame.index) + "]";
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + frame.key;
      }
    }
    return path;
  }

  const std::string& text_;
  const std::string& shownName_;
  std::vector<Frame> frames_;
};

}  // namespace

LoadResult<Json> JsonFile::Read(const std::filesystem::path& file, const std::string& shownName) {
  // A folder opens like a file on some systems and then reads as nothing at all.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return LoadError(shownName, "", "", "is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return LoadError(shownName, "", "", "cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return LoadError(shownName, "", "", "cannot be read");
  return Parse(text.str(), shownName);
}

LoadResult<Json> JsonFile::Parse(const std::string& text, const std::string& shownName) {
  return GuardLoadOf(shownName, [&] {
    Json root;
    PathTrackingSax sax(root, text, shownName);
    Json::sax_parse(text, &sax);
    return root;
  });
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
