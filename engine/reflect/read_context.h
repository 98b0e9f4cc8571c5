// ReadContext: the state of reading one content file. It knows where in the file the reader is
// (object path and field), the object ids seen so far, and the work that has to wait until every
// object of the file exists (references, wired calls). Errors go through Fail, which names the place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class TemplateLibrary;
class AssetRegistry;
class ProjectSettings;

class ReadContext {
 public:
  explicit ReadContext(std::string file);

  const std::string& file() const { return file_; }
  std::string objectPath() const;
  const std::string& fieldPath() const { return field_; }
  [[noreturn]] void Fail(const std::string& message) const;

  /// Enters an object of the tree for the error messages; leaves it when destroyed.
  class ObjectScope {
   public:
    ObjectScope(ReadContext& context, const std::string& name);
    ~ObjectScope();
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

   private:
    ReadContext& context_;
  };
  /// Enters a field ("speed"), a list element ("[2]") or a struct member, likewise.
  class FieldScope {
   public:
    FieldScope(ReadContext& context, std::string_view part);
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

   private:
    ReadContext& context_;
    std::size_t restore_;
  };

  /// Object ids are unique within a file; a repeated id is an error.
  void AddId(std::int64_t id, Object& target);
  Object* FindId(std::int64_t id) const;

  /// Runs `work` after the whole tree is built, at the place in the file where it was asked for.
  void Defer(std::function<void(ReadContext&)> work);
  void RunDeferred();

  TemplateLibrary* templates = nullptr;
  AssetRegistry* assets = nullptr;
  const ProjectSettings* project = nullptr;

 private:
  struct Deferred {
    std::vector<std::string> objects;
    std::string field;
    std::function<void(ReadContext&)> work;
  };
  std::string file_;
  std::vector<std::string> objects_;
  std::string field_;
  std::unordered_map<std::int64_t, Object*> ids_;
  std::vector<Deferred> deferred_;
};

}  // namespace engine
