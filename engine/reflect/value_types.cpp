/*
 * Converts field values to JSON and back: directly for the scalar, string, rotation and colour
 * types, and through the reflect_detail functions for the templates in the header, which pass raw
 * pointers, counts and strides. A reader that finds the wrong shape calls context.Fail and relies
 * on it not returning, since the code after it uses the node as if it had matched. Writers fill a
 * node the caller owns, and lists hand each element to its own ValueType.
 */
#include "engine/reflect/value_types.h"

#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/reflect/json_numbers.h"

namespace engine {

namespace reflect_detail {

void ReadFloats(const JsonValue& node, float* values, int count, ReadContext& context) {
  const Json& json = AsJson(node);
  // An exact size match, checked first, keeps the indexing below inside the array.
  if (!json.is_array() || json.size() != std::size_t(count))
    context.Fail("expects an array of " + std::to_string(count) + " numbers");
  for (int i = 0; i < count; ++i) values[i] = json_numbers::ToFloat(json[std::size_t(i)], context);
}

void WriteFloats(const float* values, int count, JsonValue& node) {
  Json& out = AsJson(node);
  out = Json::array();
  for (int i = 0; i < count; ++i) out.push_back(json_numbers::FromFloat(values[i]));
}

// Accepts a name, matched exactly, or an integer that the table lists. Names and values are
// parallel arrays, so with names Force, Acceleration, Impulse and values 0, 1, 2, both "Impulse"
// and 2 give 2, while 7 or 1.0 ends in the failure at the bottom.
std::int64_t ReadEnum(const JsonValue& node, const EnumTable& table, ReadContext& context) {
  const Json& json = AsJson(node);
  if (json.is_string()) {
    const std::string& text = json.get_ref<const std::string&>();
    for (std::size_t i = 0; i < table.names.size(); ++i)
      if (table.names[i] == text) return table.values[i];
  } else if (json.is_number_integer()) {
    const std::int64_t number = json.get<std::int64_t>();
    for (std::int64_t v : table.values)
      if (v == number) return v;
  }
  std::string known;
  for (const std::string& n : table.names) known += (known.empty() ? "" : ", ") + n;
  context.Fail("expects one of " + known + " (or its number), got " + json.dump());
}

void WriteEnum(std::int64_t value, const EnumTable& table, JsonValue& out) {
  // When two names share a value, the first one in the table is written.
  for (std::size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == value) {
      AsJson(out) = table.names[i];
      return;
    }
  }
  AsJson(out) = value;
}

void WriteReference(const Object* target, WriteContext& context, JsonValue& out) {
  if (target == nullptr) {
    AsJson(out) = nullptr;
    return;
  }
  // The context decides how a live target is written; only the null case is settled here.
  context.reference(*target, out);
}

void ReadList(const JsonValue& node, const ValueType& element, std::size_t stride, void* list,
              void* (*resize)(void* list, std::size_t count), ReadContext& context) {
  const Json& json = AsJson(node);
  if (!json.is_array()) context.Fail("expects a list");
  // The list gets its full size before any element is read, because references keep the element
  // addresses and are filled in later. Growing it one by one would move the elements and leave
  // those addresses dangling.
  auto* first = static_cast<unsigned char*>(resize(list, json.size()));
  for (std::size_t i = 0; i < json.size(); ++i) {
    // Adds the index, such as "[2]", to the place an error reports, for this element only.
    ReadContext::FieldScope scope(context, "[" + std::to_string(i) + "]");
    // The element type is known only through its interface, so the address is worked out in bytes:
    // with a stride of 12, element 2 starts at byte 24.
    element.Read(AsValue(json[i]), first + i * stride, context);
  }
}

void WriteList(const ValueType& element, const void* first, std::size_t count, std::size_t stride, WriteContext& context,
               JsonValue& node) {
  Json& out = AsJson(node);
  // Made an array up front, so that an empty list is written as [] and not left null.
  out = Json::array();
  out.get_ref<Json::array_t&>().reserve(count);
  const auto* bytes = static_cast<const unsigned char*>(first);
  for (std::size_t i = 0; i < count; ++i) {
    // A null node goes in first because ValueType::Write expects one; the element is then built in
    // place, with no copy of a nested list or object.
    out.push_back(Json());
    element.Write(bytes + i * stride, context, AsValue(out.back()));
  }
}

}  // namespace reflect_detail

// Splits the text that VORNHAUL_ENUM makes of its arguments: "Force, Impulse" gives "Force" and
// "Impulse". The order is kept, since the macro fills the values in the same order and the two are
// matched by index.
std::vector<std::string> EnumTable::SplitNames(std::string_view list) {
  std::vector<std::string> names;
  std::string current;
  for (char c : list) {
    if (c == ',') {
      names.push_back(current);
      current.clear();
    } else if (c != ' ' && c != '\t' && c != '\n') {
      current += c;
    }
  }
  // The last name has no comma after it, so it is still pending when the loop ends.
  if (!current.empty()) names.push_back(current);
  return names;
}

void BoolType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  // Nothing is converted: 1 and "true" are refused as well.
  if (!json.is_boolean()) context.Fail("expects true or false, got " + json.dump());
  *static_cast<bool*>(value) = json.get<bool>();
}
void BoolType::Write(const void* value, WriteContext&, JsonValue& out) const { AsJson(out) = *static_cast<const bool*>(value); }

void IntType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  *static_cast<std::int32_t*>(value) = json_numbers::ToInt(json, context);
}
void IntType::Write(const void* value, WriteContext&, JsonValue& out) const { AsJson(out) = *static_cast<const std::int32_t*>(value); }

void FloatType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  *static_cast<float*>(value) = json_numbers::ToFloat(json, context);
}
void FloatType::Write(const void* value, WriteContext&, JsonValue& out) const {
  AsJson(out) = json_numbers::FromFloat(*static_cast<const float*>(value));
}

void DoubleType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  *static_cast<double*>(value) = json_numbers::ToDouble(json, context);
}
void DoubleType::Write(const void* value, WriteContext&, JsonValue& out) const {
  const double v = *static_cast<const double*>(value);
  // JSON has no number for NaN or infinity, so these are written as null.
  AsJson(out) = std::isfinite(v) ? Json(v) : Json();
}

void StringType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  if (!json.is_string()) context.Fail("expects a string, got " + json.dump());
  *static_cast<std::string*>(value) = json.get<std::string>();
}
void StringType::Write(const void* value, WriteContext&, JsonValue& out) const { AsJson(out) = *static_cast<const std::string*>(value); }

void QuatType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  auto& q = *static_cast<glm::quat*>(value);
  if (json.is_array() && json.size() == 3) {
    q = Transform::EulerToQuat({json_numbers::ToFloat(json[0], context), json_numbers::ToFloat(json[1], context),
                                json_numbers::ToFloat(json[2], context)});
    return;
  }
  if (json.is_array() && json.size() == 4) {
    // The glm constructor takes w first, while the file puts it last, hence index 3 before 0, 1
    // and 2.
    const glm::quat raw(json_numbers::ToFloat(json[3], context), json_numbers::ToFloat(json[0], context),
                        json_numbers::ToFloat(json[1], context), json_numbers::ToFloat(json[2], context));
    const float length = glm::length(raw);
    // Written as a negated test so that a NaN length fails too; it also keeps the division below
    // away from zero.
    if (!(length > 1e-6f)) context.Fail("a rotation [x, y, z, w] must not be all zeros");
    // Hand-written quaternions need not have unit length: [0, 0, 0, 2] has length 2 and becomes
    // the identity.
    q = raw / length;
    return;
  }
  context.Fail("expects a rotation: [x, y, z] in degrees or a quaternion [x, y, z, w]");
}

void QuatType::Write(const void* value, WriteContext&, JsonValue& node) const {
  // Euler degrees, rounded to a ten-thousandth of a degree, so that a file read and written again
  // stays the same text and hand edits stay readable.
  const glm::vec3 euler = Transform::QuatToEuler(*static_cast<const glm::quat*>(value));
  Json& out = AsJson(node);
  out = Json::array();
  for (int i = 0; i < 3; ++i) {
    // Scaled as a double because a float near 3,600,000 (360 degrees times 1e4) moves in steps of
    // 0.25. For example, 89.99996 scales to about 899999.6, rounds to 900000 and comes out as 90.
    float degrees = static_cast<float>(std::round(double(euler[i]) * 1e4) / 1e4);
    if (degrees == 0.0f || degrees == 360.0f) degrees = 0.0f;  // no "-0", and one name for a full turn
    out.push_back(json_numbers::FromFloat(degrees));
  }
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void ColorType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  Color& c = *static_cast<Color*>(value);
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    // Seven characters are # and three pairs of digits, nine add a pair for alpha.
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      float parts[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each pair sits at i + 1 and i + 2, and i / 2 is its component. "#FF8000" gives 255 / 255 =
      // 1, 128 / 255 = about 0.502 and 0, then stops at i = 6 with alpha still 1.
      for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        // A bad digit makes HexDigit return -1; the part computed from it is never used, as the
        // colour is assigned only when every digit was valid.
        ok = ok && hi >= 0 && lo >= 0;
        parts[i / 2] = float(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        c = {parts[0], parts[1], parts[2], parts[3]};
        return;
      }
    }
  } else if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
    c.r = json_numbers::ToFloat(json[0], context);
    c.g = json_numbers::ToFloat(json[1], context);
    c.b = json_numbers::ToFloat(json[2], context);
    // A colour without alpha is opaque.
    c.a = json.size() == 4 ? json_numbers::ToFloat(json[3], context) : 1.0f;
    return;
  }
  context.Fail("expects a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + json.dump());
}

void ColorType::Write(const void* value, WriteContext&, JsonValue& out) const {
  const Color& c = *static_cast<const Color*>(value);
  // Alpha is written even when it is 1, and a colour read from a hex string comes out as an array.
  AsJson(out) = Json::array({json_numbers::FromFloat(c.r), json_numbers::FromFloat(c.g), json_numbers::FromFloat(c.b),
                      json_numbers::FromFloat(c.a)});
}

}  // namespace engine
