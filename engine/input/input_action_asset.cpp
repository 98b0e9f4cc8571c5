/*
 * Builds an input action asset from JSON and runs its actions each frame. Load, Parse and CopyOf
 * differ in where the JSON comes from and meet in FromJson, which runs Read; Read walks the maps,
 * and within a map the actions before the bindings, since a binding finds its action by name. The
 * helpers report through a ReadContext whose scopes track the place in the file, and the code
 * after a Fail call goes on as if the check had held, so Fail must not return. Afterwards Update
 * first refreshes the actions and then notifies those that are due.
 */
#include "engine/input/input_action_asset.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"

namespace engine {
namespace {

// The variable exists so that its initialiser runs at static initialisation and registers the
// asset kind; its value is not needed, hence maybe_unused.
[[maybe_unused]] const bool kInputKind = [] {
  AssetRegistry::RegisterKind({"input", ".json", std::type_index(typeid(InputActionAsset)), "InputActionAsset",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 return std::shared_ptr<void>(Unwrap(InputActionAsset::Load(file, shown)));
                               }});
  return true;
}();

// Unknown fields are errors, so a misspelt "procesors" is reported instead of quietly having no
// effect. A new field in the format must be added to the caller's list of known names.
void RequireObject(ReadContext& context, const Json& json, std::initializer_list<const char*> known,
                   const char* what) {
  if (!json.is_object()) context.Fail(std::string(what) + " must be a JSON object");
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) == known.end())
      context.Fail(std::string(what) + " has no field '" + key + "'");
  }
}

// An absent optional field and an empty string look the same to the caller. The required flag asks
// for presence only: "" passes it.
std::string ReadString(ReadContext& context, const Json& object, const char* field, bool required = false) {
  const auto it = object.find(field);
  if (it == object.end()) {
    if (required) context.Fail(std::string("the field '") + field + "' is missing");
    return {};
  }
  // Opened only once the field is known to exist, so a wrong type is reported at the field and a
  // missing one at the object that lacks it.
  ReadContext::FieldScope scope(context, field);
  if (!it->is_string()) context.Fail("must be a string");
  return it->get<std::string>();
}

bool ReadBool(ReadContext& context, const Json& object, const char* field) {
  const auto it = object.find(field);
  if (it == object.end()) return false;
  ReadContext::FieldScope scope(context, field);
  if (!it->is_boolean()) context.Fail("must be true or false");
  return it->get<bool>();
}

const Json& ReadList(ReadContext& context, const Json& object, const char* field) {
  // Static because the function returns a reference: a missing list needs an empty one that
  // outlives the call. Otherwise the result points into the caller's document, which must stay
  // alive while it is walked.
  static const Json kEmpty = Json::array();
  const auto it = object.find(field);
  if (it == object.end()) return kEmpty;
  ReadContext::FieldScope scope(context, field);
  if (!it->is_array()) context.Fail("must be a list");
  return *it;
}

std::vector<InputProcessor> ReadProcessors(ReadContext& context, const std::string& text, const std::string& owner) {
  std::vector<InputProcessor> processors;
  std::string error;
  if (!InputProcessor::ParseList(text, processors, error)) {
    ReadContext::FieldScope scope(context, "processors");
    context.Fail(owner + ": processors '" + text + "': " + error);
  }
  return processors;
}

// Names a binding for error messages by its name, or by its path when it has none, as in: binding
// '<Keyboard>/w' of action 'Drive'.
std::string BindingName(const InputBinding& binding) {
  std::string text = "binding '" + (binding.name.empty() ? binding.path : binding.name) + "'";
  if (!binding.id.empty()) text += " (id " + binding.id + ")";
  if (!binding.action.empty()) text += " of action '" + binding.action + "'";
  return text;
}

void ReadActions(ReadContext& context, const Json& json, InputActionMap& map) {
  const Json& actions = ReadList(context, json, "actions");
  ReadContext::FieldScope list(context, "actions");
  for (std::size_t i = 0; i < actions.size(); ++i) {
    ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
    const Json& action = actions[i];
    RequireObject(context, action, {"name", "type", "id", "expectedControlType", "processors", "interactions", "initialStateCheck"},
                  "an action");
    const std::string name = ReadString(context, action, "name", true);
    const std::string owner = "action '" + name + "'";
    const std::string typeName = ReadString(context, action, "type", true);
    InputAction::Type type = InputAction::Type::kValue;
    if (typeName == "Value") type = InputAction::Type::kValue;
    else if (typeName == "Button") type = InputAction::Type::kButton;
    else if (typeName == "PassThrough") type = InputAction::Type::kPassThrough;
    else {
      ReadContext::FieldScope field(context, "type");
      context.Fail(owner + ": unknown action type '" + typeName + "' (known: Value, Button, PassThrough)");
    }
    // An empty "interactions" string is accepted, so a file may carry the field as long as it asks
    // for nothing.
    if (!ReadString(context, action, "interactions").empty()) {
      ReadContext::FieldScope field(context, "interactions");
      context.Fail(owner + ": interactions are not supported; the action types give press and change behaviour");
    }
    // Bindings refer to actions by name, so a second action of the same name in one map would make
    // that reference ambiguous. Different maps may share action names.
    if (map.FindAction(name)) context.Fail(owner + " appears twice in the map");
    map.AddAction(name, ReadString(context, action, "id"), type, ReadString(context, action, "expectedControlType"),
                  ReadProcessors(context, ReadString(context, action, "processors"), owner));
  }
}

ControlPath ReadPath(ReadContext& context, const InputBinding& binding) {
  const std::optional<ControlPath> path = ControlPath::Parse(binding.path);
  if (!path) {
    ReadContext::FieldScope field(context, "path");
    context.Fail(BindingName(binding) + ": unknown control path '" + binding.path +
                 "' (known: <Keyboard>/KEY, <Mouse>/delta, <Mouse>/scroll/y, <Mouse>/rightButton, "
                 "<Gamepad>/leftStick/x, <Gamepad>/rightTrigger, <Gamepad>/buttonSouth, <Gamepad>/dpad, ...)");
  }
  return *path;
}

// Reads the flat list in order, because a composite is spread over several entries: its head
// first, then its parts. With a 2DVector head, four parts and then <Gamepad>/leftStick, the
// composite stays open through the parts and is handed to its action when the stick's entry
// arrives.
void ReadBindings(ReadContext& context, const Json& json, InputActionMap& map) {
  const Json& bindings = ReadList(context, json, "bindings");
  ReadContext::FieldScope list(context, "bindings");
  // The composite the following part bindings belong to, with its action.
  // Held by pointer: GCC 12 warns falsely about an optional of it being used uninitialised.
  std::unique_ptr<BoundControl> composite;
  InputAction* compositeAction = nullptr;
  // Does nothing when no composite is open, so it can be called before any entry that is not a
  // part and once more after the loop.
  auto finishComposite = [&] {
    if (composite && compositeAction) compositeAction->AddControl(std::move(*composite));
    composite.reset();
    compositeAction = nullptr;
  };
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
    const Json& entry = bindings[i];
    RequireObject(context, entry,
                  {"name", "id", "path", "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"},
                  "a binding");
    InputBinding binding;
    binding.name = ReadString(context, entry, "name");
    binding.id = ReadString(context, entry, "id");
    binding.path = ReadString(context, entry, "path", true);
    binding.interactions = ReadString(context, entry, "interactions");
    binding.processors = ReadString(context, entry, "processors");
    binding.groups = ReadString(context, entry, "groups");
    binding.action = ReadString(context, entry, "action");
    binding.isComposite = ReadBool(context, entry, "isComposite");
    binding.isPartOfComposite = ReadBool(context, entry, "isPartOfComposite");
    // Taken before binding is moved into the map, as are the other uses of its fields below.
    const std::string owner = BindingName(binding);
    if (binding.isComposite && binding.isPartOfComposite) context.Fail(owner + " cannot be a composite and a part of one");
    if (!binding.interactions.empty()) {
      ReadContext::FieldScope field(context, "interactions");
      context.Fail(owner + ": interactions are not supported");
    }
    std::vector<InputProcessor> processors = ReadProcessors(context, binding.processors, owner);

    if (binding.isPartOfComposite) {
      // A part after a plain binding fails as well, since the plain binding has closed the
      // composite before it. Parts must follow their head directly.
      if (!composite) context.Fail(owner + " is part of a composite but follows none");
      const ControlPath path = ReadPath(context, binding);
      if (!composite->AddPart(binding.name, path, std::move(processors))) {
        ReadContext::FieldScope field(context, "name");
        context.Fail(owner + ": '" + binding.name + "' is not a part of this composite (its parts: " +
                     BoundControl::PartNames(composite->kind()) + ")");
      }
      // The part's own action field is not looked up: its value goes to the action named by the
      // composite's head.
      map.AddBinding(std::move(binding));
      continue;
    }
    finishComposite();
    InputAction* action = map.FindAction(binding.action);
    if (!action) {
      ReadContext::FieldScope field(context, "action");
      context.Fail(owner + ": the map has no action '" + binding.action + "'");
    }
    if (binding.isComposite) {
      // For a composite the path holds the kind of composite, such as "2DVector", and not a
      // control, so ReadPath must not see it.
      std::optional<BoundControl> made = BoundControl::Composite(binding.path, std::move(processors));
      if (!made) {
        ReadContext::FieldScope field(context, "path");
        context.Fail(owner + ": unknown composite '" + binding.path + "' (known: 1DAxis, 2DVector)");
      }
      // Kept here and not yet given to the action: the action stores its own BoundControl, and
      // parts added to this one afterwards would not reach it.
      composite = std::make_unique<BoundControl>(std::move(*made));
      compositeAction = action;
    } else {
      action->AddControl(BoundControl::Control(ReadPath(context, binding), std::move(processors)));
    }
    map.AddBinding(std::move(binding));
  }
  // A composite at the end of the list has no later entry to close it, and without this call its
  // action would lose it.
  finishComposite();
}

}  // namespace

// live_ holds plain pointers to the assets that exist. The destructor takes the entry out again,
// also for an asset dropped halfway through Read, so no pointer to a destroyed asset stays behind.
InputActionAsset::InputActionAsset() { live_.push_back(this); }

InputActionAsset::~InputActionAsset() { std::erase(live_, this); }

LoadResult<std::unique_ptr<InputActionAsset>> InputActionAsset::Load(const std::filesystem::path& file,
                                                                     const std::string& shownName) {
  const std::string shown = shownName.empty() ? file.filename().string() : shownName;
  LoadResult<Json> json = JsonFile::Read(file, shown);
  if (!json) return json.error();
  return FromJson(AsValue(*json), shown);
}

LoadResult<std::unique_ptr<InputActionAsset>> InputActionAsset::Parse(const std::string& text,
                                                                      const std::string& shownName) {
  LoadResult<Json> json = JsonFile::Parse(text, shownName);
  if (!json) return json.error();
  return FromJson(AsValue(*json), shownName);
}

LoadResult<std::unique_ptr<InputActionAsset>> InputActionAsset::FromJson(const JsonValue& json, const std::string& shownName) {
  // Read reports bad content by failing its context; GuardLoadOf turns the outcome into the
  // LoadResult the callers return.
  return GuardLoadOf(shownName, [&] { return Read(json, shownName); });
}

// Reads and parses a file once, then builds a fresh asset from the kept document on each call.
// Copies share no maps or actions, so enabling one or adding bindings to it leaves the others
// alone. A file changed on disk after its first successful read is not read again here.
LoadResult<std::unique_ptr<InputActionAsset>> InputActionAsset::CopyOf(const ContentDirectory& content,
                                                                       const std::string& name) {
  const std::string shown = "input/" + name + ".json";
  std::filesystem::path file;
  std::string error;
  if (!content.Resolve("input", name, ".json", file, error)) return LoadError(shown, "", "", error);
  // Main thread only, as every user of an action asset is.
  static std::map<std::string, Json, std::less<>> documents;
  // Normalising makes "input/./car.json" and "input/car.json" share one entry. It works on the
  // text alone, without asking the file system.
  const std::string key = file.lexically_normal().string();
  auto it = documents.find(key);
  if (it == documents.end()) {
    LoadResult<Json> json = JsonFile::Read(file, shown);
    // Nothing has been stored at this point, so a file that could not be read is tried again on
    // the next call.
    if (!json) return json.error();
    it = documents.emplace(key, std::move(*json)).first;
  }
  return FromJson(AsValue(it->second), shown);
}

std::unique_ptr<InputActionAsset> InputActionAsset::Read(const JsonValue& node, const std::string& shownName) {
  const Json& json = AsJson(node);
  ReadContext context(shownName);
  RequireObject(context, json, {"name", "maps", "controlSchemes"}, "an input action asset");
  auto asset = std::make_unique<InputActionAsset>();
  asset->name_ = ReadString(context, json, "name", true);
  {
    const Json& schemes = ReadList(context, json, "controlSchemes");
    ReadContext::FieldScope field(context, "controlSchemes");
    for (std::size_t i = 0; i < schemes.size(); ++i) {
      ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
      // Nothing here picks bindings by scheme (every device is read at once): a scheme is kept only by its name.
      if (!schemes[i].is_object() || !schemes[i].contains("name") || !schemes[i]["name"].is_string())
        context.Fail("a control scheme is an object with a \"name\"");
      asset->controlSchemes_.push_back(schemes[i]["name"].get<std::string>());
    }
  }
  const Json& maps = ReadList(context, json, "maps");
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const Json& entry = maps[i];
    std::string name;
    {
      ReadContext::FieldScope list(context, "maps[" + std::to_string(i) + "]");
      RequireObject(context, entry, {"name", "id", "actions", "bindings"}, "an action map");
      name = ReadString(context, entry, "name", true);
      // FindMap compares ids too, so a map is also refused when its name equals the id of an
      // earlier one.
      if (asset->FindMap(name)) context.Fail("the map '" + name + "' appears twice");
      const std::string id = ReadString(context, entry, "id");
      // "Map/Action" finds an action by its map's name or id: neither may hold the separator.
      for (const auto& [field, text] : {std::pair<const char*, const std::string&>{"name", name}, {"id", id}}) {
        if (text.find('/') == std::string::npos) continue;
        ReadContext::FieldScope scope(context, field);
        context.Fail("a map's " + std::string(field) + " cannot hold '/', which parts it from the action in \"Map/Action\"");
      }
      // Added before its actions are read because actions keep a reference to their map. The map
      // is held by pointer, so it stays at the same address when maps_ grows.
      asset->maps_.push_back(std::make_unique<InputActionMap>(name, id));
    }
    // Errors inside a map name it as the place in the file, then the field inside it.
    ReadContext::ObjectScope object(context, name);
    // Must come before ReadBindings, which fails on a binding whose action is not in the map yet.
    ReadActions(context, entry, *asset->maps_.back());
    ReadBindings(context, entry, *asset->maps_.back());
  }
  return asset;
}

InputActionMap* InputActionAsset::FindMap(std::string_view nameOrId) const {
  // The test for an empty id keeps a search for "" from matching a map that simply has no id. The
  // first match in file order wins.
  for (const auto& map : maps_)
    if (map->name() == nameOrId || (!map->id().empty() && map->id() == nameOrId)) return map.get();
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const {
  // "Player/Drive" looks for Drive in the map Player and nowhere else. Without a slash the maps
  // are searched in order, so of two maps with a Drive the earlier one answers.
  const std::size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    const InputActionMap* map = FindMap(path.substr(0, slash));
    return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
  }
  for (const auto& map : maps_)
    if (InputAction* action = map->FindAction(path)) return action;
  return nullptr;
}

// The pointers belong to the maps, so they are good only as long as the asset lives.
std::vector<InputAction*> InputActionAsset::actions() const {
  std::vector<InputAction*> all;
  for (const auto& map : maps_)
    for (const auto& action : map->actions()) all.push_back(action.get());
  return all;
}

void InputActionAsset::Enable() {
  for (const auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& map : maps_) map->Disable();
}

// Joins another asset's bindings to the actions of this one, matching maps and actions by name. A
// map this asset lacks is skipped, but an action missing from a shared map is an error. Say extra
// binds Player/Drive and Debug/Fly and there is no Debug map here: Drive gains the controls and
// Fly is passed over.
bool InputActionAsset::AddBindingsOf(const InputActionAsset& extra, std::string& error) {
  // Checked whole first, so that a misnamed action leaves no half-joined map behind.
  for (const auto& map : extra.maps_) {
    const InputActionMap* mine = FindMap(map->name());
    if (mine == nullptr) continue;
    for (const auto& action : map->actions()) {
      if (mine->FindAction(action->name()) != nullptr) continue;
      error = "the asset '" + extra.name() + "' binds the action '" + map->name() + "/" + action->name() +
              "', which '" + name_ + "' does not have";
      return false;
    }
  }
  for (const auto& map : extra.maps_) {
    InputActionMap* mine = FindMap(map->name());
    if (mine == nullptr) continue;
    for (const auto& action : map->actions()) {
      // Cannot be null: the first pass made the same lookups and returned on a missing action.
      InputAction* target = mine->FindAction(action->name());
      // The controls are copied with the processors of their bindings, while the processors of the
      // extra action stay behind. They go after the existing ones, so on equal strength the
      // asset's own binding wins.
      for (const BoundControl& control : action->controls()) target->AddControl(control);
    }
  }
  return true;
}

void InputActionAsset::Update(const InputSystem& input) {
  // Walked map by map: this runs every frame, and actions() would build a list each time. The
  // list of those due stays empty, and so unallocated, on a frame where nothing is performed.
  std::vector<InputAction*> due;
  for (const auto& map : maps_)
    for (const auto& action : map->actions())
      if (action->Update(input)) due.push_back(action.get());
  // Callbacks start once all actions are up to date, so one that reads another action sees this
  // frame's value whatever the order of the maps. enabled() is asked again because an earlier
  // callback may have disabled an action that was due. The list holds plain pointers, so a
  // callback must not destroy the asset.
  for (InputAction* action : due)
    if (action->enabled()) action->NotifyPerformed();
}

}  // namespace engine
