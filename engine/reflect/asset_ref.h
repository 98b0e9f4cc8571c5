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

namespace reflect_detail {
/// False for a JSON null (no asset); otherwise the path, failing on anything but a string or where
/// no assets are at hand.
bool ReadAssetPath(const JsonValue& json, ReadContext& context, std::string& path);
/// Null for no asset.
void WriteAssetPath(const std::string* path, JsonValue& out);
}  // namespace reflect_detail

template <class T> class AssetRefType final : public CopyConstructed<AssetRef<T>> {
 public:
  std::string name() const override { return "asset " + RegisteredTypeName(typeid(T)); }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override {
    auto& ref = *static_cast<AssetRef<T>*>(value);
    std::string path;
    if (!reflect_detail::ReadAssetPath(json, context, path)) {
      ref = AssetRef<T>();
      return;
    }
    ref = AssetRef<T>(path, context.assets->Get<T>(path, &context));
  }
  void Write(const void* value, WriteContext&, JsonValue& out) const override {
    const auto& ref = *static_cast<const AssetRef<T>*>(value);
    reflect_detail::WriteAssetPath(ref ? &ref.path() : nullptr, out);
  }
};

template <class T> struct ValueTypeOf<AssetRef<T>> { using Type = AssetRefType<T>; };

}  // namespace engine
