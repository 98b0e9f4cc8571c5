#include "engine/reflect/value_types.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"

namespace engine {

namespace json_numbers {

Json FromFloat(float value) {
  if (!std::isfinite(value)) return nullptr;  // JSON has no infinities; never written by our content
  // The shortest text of the float, read back as a double, is what the file shows: 0.1, not
  // 0.10000000149011612.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double widened = 0.0;
  std::from_chars(text, end, widened);
  return widened;
}

float ToFloat(const Json& json, ReadContext& context) {
  const double value = ToDouble(json, context);
  if (std::abs(value) > double(std::numeric_limits<float>::max())) context.Fail("the number " + json.dump() + " is too large for a float");
  return static_cast<float>(value);
}

double ToDouble(const Json& json, ReadContext& context) {
  if (!json.is_number()) context.Fail("expects a number, got " + json.dump());
  return json.get<double>();
}

std::int32_t ToInt(const Json& json, ReadContext& context) {
  if (json.is_number_integer()) {
    const std::int64_t value = json.get<std::int64_t>();
    if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
      context.Fail("the number " + json.dump() + " is outside the range of an int");
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      context.Fail("the number " + json.dump() + " is outside the range of an int");
    return static_cast<std::int32_t>(value);
  }
  if (json.is_number_float()) context.Fail("expects a whole number, got " + json.dump());
  context.Fail("expects a whole number, got " + json.dump());
}

}  // namespace json_numbers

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
  if (!current.empty()) names.push_back(current);
  return names;
}

void BoolType::Read(const Json& json, void* value, ReadContext& context) const {
  if (!json.is_boolean()) context.Fail("expects true or false, got " + json.dump());
  *static_cast<bool*>(value) = json.get<bool>();
}
Json BoolType::Write(const void* value, WriteContext&) const { return *static_cast<const bool*>(value); }

void IntType::Read(const Json& json, void* value, ReadContext& context) const {
  *static_cast<std::int32_t*>(value) = json_numbers::ToInt(json, context);
}
Json IntType::Write(const void* value, WriteContext&) const { return *static_cast<const std::int32_t*>(value); }

void FloatType::Read(const Json& json, void* value, ReadContext& context) const {
  *static_cast<float*>(value) = json_numbers::ToFloat(json, context);
}
Json FloatType::Write(const void* value, WriteContext&) const { return json_numbers::FromFloat(*static_cast<const float*>(value)); }

void DoubleType::Read(const Json& json, void* value, ReadContext& context) const {
  *static_cast<double*>(value) = json_numbers::ToDouble(json, context);
}
Json DoubleType::Write(const void* value, WriteContext&) const {
  const double v = *static_cast<const double*>(value);
  return std::isfinite(v) ? Json(v) : Json();
}

void StringType::Read(const Json& json, void* value, ReadContext& context) const {
  if (!json.is_string()) context.Fail("expects a string, got " + json.dump());
  *static_cast<std::string*>(value) = json.get<std::string>();
}
Json StringType::Write(const void* value, WriteContext&) const { return *static_cast<const std::string*>(value); }

void QuatType::Read(const Json& json, void* value, ReadContext& context) const {
  auto& q = *static_cast<glm::quat*>(value);
  if (json.is_array() && json.size() == 3) {
    q = Transform::EulerToQuat({json_numbers::ToFloat(json[0], context), json_numbers::ToFloat(json[1], context),
                                json_numbers::ToFloat(json[2], context)});
    return;
  }
  if (json.is_array() && json.size() == 4) {
    const glm::quat raw(json_numbers::ToFloat(json[3], context), json_numbers::ToFloat(json[0], context),
                        json_numbers::ToFloat(json[1], context), json_numbers::ToFloat(json[2], context));
    const float length = glm::length(raw);
    if (!(length > 1e-6f)) context.Fail("a rotation [x, y, z, w] must not be all zeros");
    q = raw / length;
    return;
  }
  context.Fail("expects a rotation: [x, y, z] in degrees or a quaternion [x, y, z, w]");
}

Json QuatType::Write(const void* value, WriteContext&) const {
  // Euler degrees, rounded to a ten-thousandth of a degree, so that a file read and written again
  // stays the same text and hand edits stay readable.
  const glm::vec3 euler = Transform::QuatToEuler(*static_cast<const glm::quat*>(value));
  Json out = Json::array();
  for (int i = 0; i < 3; ++i) {
    float degrees = static_cast<float>(std::round(double(euler[i]) * 1e4) / 1e4);
    if (degrees == 0.0f || degrees == 360.0f) degrees = 0.0f;  // no "-0", and one name for a full turn
    out.push_back(json_numbers::FromFloat(degrees));
  }
  return out;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void ColorType::Read(const Json& json, void* value, ReadContext& context) const {
  Color& c = *static_cast<Color*>(value);
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      float parts[4] = {1, 1, 1, 1};
      bool ok = true;
      for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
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
    c.a = json.size() == 4 ? json_numbers::ToFloat(json[3], context) : 1.0f;
    return;
  }
  context.Fail("expects a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + json.dump());
}

Json ColorType::Write(const void* value, WriteContext&) const {
  const Color& c = *static_cast<const Color*>(value);
  return Json::array({json_numbers::FromFloat(c.r), json_numbers::FromFloat(c.g), json_numbers::FromFloat(c.b),
                      json_numbers::FromFloat(c.a)});
}

}  // namespace engine
