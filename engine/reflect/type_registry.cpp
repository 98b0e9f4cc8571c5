/*
 * Keeps one process-wide list of reflected types with two indexes, by name and by C++ type. Add
 * fills all three together, called from the static initialisers that the registration macros
 * create. Find and All only read them, and the two free functions let the value types look up a
 * struct without including the registry.
 */
#include "engine/reflect/type_registry.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {

struct Tables {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Built on the first call, so registrations that run during static initialisation in other source
// files find it ready, whatever their order.
Tables& TheTables() {
  static Tables tables;
  return tables;
}

}  // namespace

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  Tables& tables = TheTables();
  if (tables.byName.count(info->name()) != 0 || tables.byType.count(info->type()) != 0) {
    // Two classes under one name would make scene files ambiguous: a build that does this is broken.
    std::fprintf(stderr, "vornhaul: the type name '%s' is registered twice\n", info->name().c_str());
    std::abort();
  }
  // Taken before the move below empties `info`; the TypeInfo itself stays put on the heap when the
  // vector grows, so the map pointers hold.
  TypeInfo& added = *info;
  tables.byName.emplace(added.name(), &added);
  tables.byType.emplace(added.type(), &added);
  tables.types.push_back(std::move(info));
  return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  const Tables& tables = TheTables();
  const auto it = tables.byName.find(std::string(name));
  return it != tables.byName.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  const Tables& tables = TheTables();
  const auto it = tables.byType.find(type);
  return it != tables.byType.end() ? it->second : nullptr;
}

const TypeInfo* FindRegisteredType(std::type_index type) { return TypeRegistry::Find(type); }

std::string RegisteredTypeName(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Find(type);
  return info != nullptr ? info->name() : type.name();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (const auto& t : TheTables().types) out.push_back(t.get());
  return out;
}

}  // namespace engine
