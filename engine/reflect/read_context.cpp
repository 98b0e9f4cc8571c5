/*
 * Keeps a stack of object names and one field string as the current place in a content file.
 * Scopes extend them and cut them back, Fail puts them in the error it throws, and Defer stores a
 * copy of them that RunDeferred reinstates before the work runs.
 */
#include "engine/reflect/read_context.h"

#include "engine/reflect/load_error.h"

namespace engine {

ReadContext::ReadContext(std::string file) : file_(std::move(file)) {}

std::string ReadContext::objectPath() const {
  std::string path;
  for (const std::string& name : objects_) {
    if (!path.empty()) path += '/';
    path += name;
  }
  return path;
}

void ReadContext::Fail(const std::string& message) const { throw LoadError(file_, objectPath(), field_, message); }

ReadContext::ObjectScope::ObjectScope(ReadContext& context, const std::string& name) : context_(context) {
  context_.objects_.push_back(name);
}

ReadContext::ObjectScope::~ObjectScope() { context_.objects_.pop_back(); }

// restore_ is the length before the append, and the destructor cuts back to it. Entering "speed",
// "[2]" and "x" in turn gives "speed[2].x".
ReadContext::FieldScope::FieldScope(ReadContext& context, std::string_view part)
    : context_(context), restore_(context.field_.size()) {
  // A key of a hostile file may be empty: it is still a field, not a list index.
  if (!context_.field_.empty() && (part.empty() || part.front() != '[')) context_.field_ += '.';
  context_.field_ += part;
}

ReadContext::FieldScope::~FieldScope() { context_.field_.resize(restore_); }

void ReadContext::AddId(std::int64_t id, Object& target) {
  if (!ids_.emplace(id, &target).second) Fail("the id " + std::to_string(id) + " is used twice in this file");
}

Object* ReadContext::FindId(std::int64_t id) const {
  const auto it = ids_.find(id);
  return it != ids_.end() ? it->second : nullptr;
}

void ReadContext::Defer(std::function<void(ReadContext&)> work) {
  deferred_.push_back({objects_, field_, std::move(work)});
}

void ReadContext::RunDeferred() {
  // Work may defer more work (a wired call checked once its target is known).
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    // Taken out of the list first: work may call Defer, and growing deferred_ would invalidate a
    // reference into it. The second pair of swaps puts the caller's place back.
    std::vector<std::string> objects = deferred_[i].objects;
    std::string field = deferred_[i].field;
    std::function<void(ReadContext&)> work = std::move(deferred_[i].work);
    objects_.swap(objects);
    field_.swap(field);
    work(*this);
    objects_.swap(objects);
    field_.swap(field);
  }
  deferred_.clear();
}

}  // namespace engine
