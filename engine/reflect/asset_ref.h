// AssetRef<T>: a field that holds a shared asset by its path ("curves/engine_pitch"). The files
// hold the path; the loaded asset is shared by everything that names it.
#pragma once

#include <memory>
#include <string>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/value_types.h"

namespace engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<const T> asset) : path_(std::move(path)), asset_(std::move(asset)) {}

  const T* get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::string& path() const { return path_; }
  const std::shared_ptr<const T>& shared() const { return asset_; }

 private:
  std::string path_;
  std::shared_ptr<const T> asset_;
};

template <class T> class AssetRefType final : public CopyConstructed<AssetRef<T>> {
 public:
  std::string name() const override { return "asset " + RegisteredTypeName(typeid(T)); }
  void Read(const Json& json, void* value, ReadContext& context) const override {
    auto& ref = *static_cast<AssetRef<T>*>(value);
    if (json.is_null()) {
      ref = AssetRef<T>();
      return;
    }
    if (!json.is_string()) context.Fail("expects an asset path or null, got " + json.dump());
    if (context.assets == nullptr) context.Fail("assets cannot be used here");
    const std::string path = json.get<std::string>();
    ref = AssetRef<T>(path, context.assets->Get<T>(path, &context));
  }
  Json Write(const void* value, WriteContext&) const override {
    const auto& ref = *static_cast<const AssetRef<T>*>(value);
    if (!ref) return nullptr;
    return ref.path();
  }
};

template <class T> struct ValueTypeOf<AssetRef<T>> { using Type = AssetRefType<T>; };

}  // namespace engine
