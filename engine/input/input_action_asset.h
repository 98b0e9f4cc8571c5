// InputActionAsset: a control action asset (content/input/*.json) read into its maps, actions and
// bindings. Every user loads its own copy, so enabling a map or listening to an action in one copy
// leaves the others alone; the input system updates every live copy at the start of each frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action_map.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json_value.h"
#include "engine/reflect/load_result.h"

namespace engine {

class InputSystem;

class InputActionAsset {
 public:
  /// A fresh copy read from `file`, or the error naming `shownName` (default: the file name).
  static LoadResult<std::unique_ptr<InputActionAsset>> Load(const std::filesystem::path& file,
                                                            const std::string& shownName = {});
  /// The same from JSON text the program carries.
  static LoadResult<std::unique_ptr<InputActionAsset>> Parse(const std::string& text, const std::string& shownName);
  static LoadResult<std::unique_ptr<InputActionAsset>> FromJson(const JsonValue& json, const std::string& shownName);
  /// A fresh copy of content/input/NAME.json. The file is read once and every later copy is built
  /// from that reading: a level makes several (the car's, its weapon's, the free camera's).
  static LoadResult<std::unique_ptr<InputActionAsset>> CopyOf(const ContentDirectory& content, const std::string& name);

  InputActionAsset();
  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
  const std::vector<std::string>& controlSchemes() const { return controlSchemes_; }
  InputActionMap* FindMap(std::string_view nameOrId) const;
  /// "Map/Action", or an action name looked up in every map in order.
  InputAction* FindAction(std::string_view path) const;
  std::vector<InputAction*> actions() const;
  void Enable();
  void Disable();

  /// Gives this copy's actions the bindings of the same-named actions of `extra`, the bindings of
  /// another device kept in an asset of its own (content/input/Gamepad.json adds the controller to
  /// the car's keyboard and mouse). Only the maps both assets have are joined; false, with the
  /// error and nothing changed, when a joined map of `extra` has an action this one lacks.
  bool AddBindingsOf(const InputActionAsset& extra, std::string& error);

  /// Updates every action from the devices, then sends the notifications that are due, so that a
  /// callback reading another action sees this frame's value.
  void Update(const InputSystem& input);
  /// Every asset copy that exists now, in the order they were made.
  static const std::vector<InputActionAsset*>& live() { return live_; }

 private:
  static std::unique_ptr<InputActionAsset> Read(const JsonValue& json, const std::string& shownName);
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<std::string> controlSchemes_;
  static inline std::vector<InputActionAsset*> live_;
};

}  // namespace engine
