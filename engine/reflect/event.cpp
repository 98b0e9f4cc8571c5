/*
 * Turns the JSON list of calls wired to an event into PersistentCall records and back. Reading
 * checks the shape of each call at once, but the method and its argument can be checked only when
 * the target reference resolves to a component, so that part runs in a callback given to
 * ReferenceReader. An object argument is itself a reference and adds a second callback inside the
 * first. Writing mirrors this, giving an argument only to calls that carry their own.
 */
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/reflect/event.h"
#include "engine/reflect/json.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

const char* KindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kBool: return "bool";
    case ArgumentKind::kInt: return "int";
    case ArgumentKind::kFloat: return "float";
    case ArgumentKind::kString: return "string";
    case ArgumentKind::kObject: return "object";
    default: return "nothing";
  }
}

// Checks the argument against the method once the target is known, and fills it in.
void ReadArgument(const Json& json, const MethodInfo& method, PersistentCall& call, ReadContext& context) {
  // The start of every message below, with the article fitted to the type: "SwitchCar takes an
  // int", but "takes a bool".
  const std::string& type = method.parameterType();
  const bool vowel = !type.empty() && std::string_view("aeiouAEIOU").find(type.front()) != std::string_view::npos;
  const std::string what = call.method + " takes " +
                           (method.argumentKind() == ArgumentKind::kNone ? std::string("no argument")
                                                                         : (vowel ? "an " : "a ") + type);
  Argument& argument = call.argument;
  // The kind comes from the method, not from the JSON: a 3 given to a float method is stored as a
  // float, and Write later picks the member to save by this kind.
  argument.kind = method.argumentKind();
  switch (method.argumentKind()) {
    // Fail leaves by unwinding, so this case does not run on into the next.
    case ArgumentKind::kNone: context.Fail(what + ", but the call gives " + json.dump());
    case ArgumentKind::kBool:
      if (!json.is_boolean()) context.Fail(what + ", not " + json.dump());
      argument.boolValue = json.get<bool>();
      return;
    case ArgumentKind::kInt:
      // A number written as 3.0 is refused here, while the float case below also takes a plain 3.
      if (!json.is_number_integer()) context.Fail(what + ", not " + json.dump());
      argument.intValue = json_numbers::ToInt(json, context);
      return;
    case ArgumentKind::kFloat:
      if (!json.is_number()) context.Fail(what + ", not " + json.dump());
      argument.floatValue = json_numbers::ToFloat(json, context);
      return;
    case ArgumentKind::kString:
      if (!json.is_string()) context.Fail(what + ", not " + json.dump());
      argument.stringValue = json.get<std::string>();
      return;
    case ArgumentKind::kObject: {
      // Null is let through as a reference to nothing; whether the method takes it is left to
      // Accepts.
      if (!json.is_null() && !json.is_object()) context.Fail(what + ", not " + json.dump());
      const MethodInfo* m = &method;
      // The callback may run after this function has returned, so the message is copied, while
      // `argument` refers to the call's own storage in the event's list.
      ReferenceReader::Read(AsValue(json), context, [&argument, m, what](Object* target, ReadContext& c) {
        if (!m->Accepts(target)) c.Fail(what + ", and the reference does not lead to one");
        argument.objectValue = Ref<Object>(target);
      });
      return;
    }
  }
}

}  // namespace

void EventCallsType::Read(const JsonValue& list, std::vector<PersistentCall>& calls, ArgumentKind eventKind,
                          ReadContext& context) {
  const Json& json = AsJson(list);
  if (!json.is_array()) context.Fail("expects a list of calls: [{\"target\": ..., \"method\": ...}]");
  calls.clear();
  // Sized once before the loop: the callbacks keep references to the elements, which growing the
  // list would leave dangling. The clear before it resets every element, so nothing of an earlier
  // read remains.
  calls.resize(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    ReadContext::FieldScope scope(context, "[" + std::to_string(i) + "]");
    const Json& node = json[i];
    if (!node.is_object() || !node.contains("target") || !node.contains("method") || !node["method"].is_string())
      context.Fail("a call is {\"target\": reference, \"method\": name, \"argument\": optional}");
    for (const auto& [key, value] : node.items()) {
      // Refusing other keys catches a misspelled "argument", which would otherwise silently turn
      // into a call without one.
      if (key != "target" && key != "method" && key != "argument") context.Fail("a call has no key '" + key + "'");
    }
    PersistentCall& call = calls[i];
    call.method = node["method"].get<std::string>();
    // Presence counts, not value: "argument": null is an argument of its own, while a missing key
    // leaves the method to take the event's value.
    call.hasArgument = node.contains("argument");
    const Json argument = call.hasArgument ? node["argument"] : Json();
    // The argument is captured by value, so the callback does not depend on the local copy or on
    // the document still being there.
    ReferenceReader::Read(AsValue(node["target"]), context, [&call, argument, eventKind](Object* target, ReadContext& c) {
      if (target == nullptr) c.Fail("a call needs a target");
      auto* component = dynamic_cast<Component*>(target);
      if (component == nullptr || dynamic_cast<Transform*>(component) != nullptr)
        c.Fail("the target of a call is a component: {\"ref\": id, \"component\": \"Type\"}");
      // Looked up by the object's actual class, so a registered base class alone is not enough.
      const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*component)));
      if (type == nullptr) c.Fail("the target's type is not registered");
      const MethodInfo* method = type->FindMethod(call.method);
      if (method == nullptr) c.Fail(type->name() + " has no method '" + call.method + "' that scene data may call");
      call.target = Ref<Component>(component);
      if (call.hasArgument) {
        // Without an argument of its own, a call needs a method that takes nothing or the kind the
        // event passes: an event with a float cannot feed a method that takes an int.
        ReadArgument(argument, *method, call, c);
      } else if (method->argumentKind() != ArgumentKind::kNone && method->argumentKind() != eventKind) {
        c.Fail(call.method + " takes a " + method->parameterType() + " and the event passes " + KindName(eventKind) +
               ": give the call an \"argument\"");
      }
    });
  }
}

void EventCallsType::Write(const std::vector<PersistentCall>& calls, WriteContext& context, JsonValue& list) {
  Json& out = AsJson(list);
  out = Json::array();
  for (const PersistentCall& call : calls) {
    Json node = Json::object();
    // Indexing creates "target" as a null node, the state WriteReference is given to fill in.
    reflect_detail::WriteReference(call.target.get(), context, AsValue(node["target"]));
    node["method"] = call.method;
    // A call that relies on the event's value is written without the key, so reading it back keeps
    // it that way.
    if (call.hasArgument) {
      const Argument& a = call.argument;
      switch (a.kind) {
        case ArgumentKind::kBool: node["argument"] = a.boolValue; break;
        case ArgumentKind::kInt: node["argument"] = a.intValue; break;
        case ArgumentKind::kFloat: node["argument"] = json_numbers::FromFloat(a.floatValue); break;
        case ArgumentKind::kString: node["argument"] = a.stringValue; break;
        case ArgumentKind::kObject: {
          reflect_detail::WriteReference(a.objectValue.get(), context, AsValue(node["argument"]));
          break;
        }
        default: break;
      }
    }
    out.push_back(std::move(node));
  }
}

}  // namespace engine
