// The sprite asset kinds: "images/NAME.png" decoded with stb_image, and "sprites/NAME.json" drawn
// by a generator: rounded_rect (size, radius, border for nine-slicing), circle (size), ring (size,
// thickness: a gauge's track), needle (length, width), with anti-aliased edges in white so an
// Image's colour tints them; and icon (size, shapes: circles, boxes and polygons in 0..1
// coordinates, y down, each with its colour, drawn in order), for fuel cans, coins and arrows.
#include <stb/stb_image.h>

#include <algorithm>
#include <functional>
#include <cmath>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/value_types.h"
#include "engine/core/color.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

std::string NameOf(const std::string& shown) {
  std::string name = shown;
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel of blur.
std::uint8_t Coverage(float distance) { return std::uint8_t(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f + 0.5f); }

int IntParam(const Json& json, const char* key, int fallback, int low, int high, ReadContext& context) {
  if (!json.contains(key)) return fallback;
  ReadContext::FieldScope scope(context, key);
  const int v = json_numbers::ToInt(json[key], context);
  if (v < low || v > high) context.Fail("expects " + std::to_string(low) + " to " + std::to_string(high));
  return v;
}

float FloatParam(const Json& json, const char* key, float fallback, ReadContext& context) {
  if (!json.contains(key)) return fallback;
  ReadContext::FieldScope scope(context, key);
  return json_numbers::ToFloat(json[key], context);
}

// A length in pixels that sets the picture's size: above 0 and at most the largest picture.
float SizeParam(const Json& json, const char* key, float fallback, ReadContext& context) {
  const float v = FloatParam(json, key, fallback, context);
  if (!(v > 0.0f && v <= 2048.0f)) {
    ReadContext::FieldScope scope(context, key);
    context.Fail("expects above 0 to 2048 pixels");
  }
  return v;
}

// Signed distance to a polygon (negative inside), in pixels.
float PolygonDistance(const std::vector<glm::vec2>& p, glm::vec2 q) {
  float d = 1e30f;
  bool inside = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const glm::vec2 e = p[j] - p[i];
    const glm::vec2 w = q - p[i];
    const float t = std::clamp((w.x * e.x + w.y * e.y) / std::max(e.x * e.x + e.y * e.y, 1e-9f), 0.0f, 1.0f);
    const glm::vec2 b = w - e * t;
    d = std::min(d, std::sqrt(b.x * b.x + b.y * b.y));
    if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) inside = !inside;
  }
  return inside ? -d : d;
}

std::shared_ptr<void> Icon(const Json& json, int size, const std::string& name, ReadContext& context) {
  ReadContext::FieldScope scope(context, "shapes");
  if (!json.contains("shapes") || !json["shapes"].is_array()) context.Fail("an icon lists its \"shapes\"");
  std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4, 0);
  const Json& shapes = json["shapes"];
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    ReadContext::FieldScope item(context, "[" + std::to_string(k) + "]");
    const Json& shape = shapes[k];
    if (!shape.is_object() || !shape.contains("shape") || !shape["shape"].is_string()) context.Fail("a shape has a \"shape\": circle, box or polygon");
    Color color{1, 1, 1, 1};
    if (shape.contains("color")) TypeOf<Color>().Read(AsValue(shape["color"]), &color, context);
    const std::string kind = shape["shape"].get<std::string>();
    std::function<float(glm::vec2)> distance;
    const float s = float(size);
    glm::vec2 lo(0.0f), hi(s);  // the shape's box in pixels
    if (kind == "circle") {
      glm::vec2 c(0.5f);
      float r = 0.4f;
      if (shape.contains("center")) TypeOf<glm::vec2>().Read(AsValue(shape["center"]), &c, context);
      if (shape.contains("radius")) r = json_numbers::ToFloat(shape["radius"], context);
      distance = [=](glm::vec2 q) { return std::hypot(q.x - c.x * s, q.y - c.y * s) - r * s; };
      lo = (c - glm::vec2(r)) * s;
      hi = (c + glm::vec2(r)) * s;
    } else if (kind == "box") {
      glm::vec2 min(0.2f), max(0.8f);
      if (shape.contains("min")) TypeOf<glm::vec2>().Read(AsValue(shape["min"]), &min, context);
      if (shape.contains("max")) TypeOf<glm::vec2>().Read(AsValue(shape["max"]), &max, context);
      distance = [=](glm::vec2 q) {
        const float dx = std::max(min.x * s - q.x, q.x - max.x * s);
        const float dy = std::max(min.y * s - q.y, q.y - max.y * s);
        return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
      };
      lo = min * s;
      hi = max * s;
    } else if (kind == "polygon") {
      std::vector<glm::vec2> points;
      if (shape.contains("points")) TypeOf<std::vector<glm::vec2>>().Read(AsValue(shape["points"]), &points, context);
      if (points.size() < 3) context.Fail("a polygon needs three points or more");
      for (glm::vec2& p : points) p *= s;
      lo = hi = points.front();
      for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      distance = [points](glm::vec2 q) { return PolygonDistance(points, q); };
    } else {
      context.Fail("there is no shape '" + kind + "' (circle, box, polygon)");
    }
    // Painted over what is there, with the shape's coverage as its alpha; only the pixels near the
    // shape's box can be covered, so a face of a hundred ticks is drawn in a moment.
    const int x0 = std::clamp(int(std::floor(lo.x)) - 2, 0, size), x1 = std::clamp(int(std::ceil(hi.x)) + 2, 0, size);
    const int y0 = std::clamp(int(std::floor(lo.y)) - 2, 0, size), y1 = std::clamp(int(std::ceil(hi.y)) + 2, 0, size);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float a = float(Coverage(distance({float(x) + 0.5f, float(y) + 0.5f}))) / 255.0f * color.a;
        if (a <= 0.0f) continue;
        std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
        const float under = float(p[3]) / 255.0f;
        const float out = a + under * (1.0f - a);
        const float channels[3] = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c)
          p[c] = std::uint8_t(std::clamp((channels[c] * a + float(p[c]) / 255.0f * under * (1.0f - a)) / std::max(out, 1e-6f), 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = std::uint8_t(out * 255.0f + 0.5f);
      }
    }
  }
  return std::make_shared<Sprite>(name, size, size, std::move(rgba));
}

std::shared_ptr<void> Generate(const std::filesystem::path& file, const std::string& shown) {
  const Json json = Unwrap(JsonFile::Read(file, shown));
  ReadContext context(shown);
  if (!json.is_object() || !json.contains("generator") || !json["generator"].is_string())
    context.Fail("a sprite file names its \"generator\"");
  const std::string generator = json["generator"].get<std::string>();
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    static const char* known[] = {"generator", "size", "radius", "border", "thickness", "length", "width", "shapes"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; })) {
      ReadContext::FieldScope scope(context, key);
      context.Fail("sprites have no parameter '" + key + "'");
    }
  }
  int w = IntParam(json, "size", 64, 2, 2048, context);
  int h = w;
  float border = 0.0f;
  std::function<float(float, float)> distance;  // pixel centre → signed distance in pixels
  if (generator == "rounded_rect") {
    const float radius = FloatParam(json, "radius", 12.0f, context);
    border = FloatParam(json, "border", radius, context);
    distance = [=](float x, float y) {
      const float hx = w * 0.5f, hy = h * 0.5f;
      const float qx = std::abs(x - hx) - (hx - radius), qy = std::abs(y - hy) - (hy - radius);
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
  } else if (generator == "circle") {
    distance = [=](float x, float y) { return std::hypot(x - w * 0.5f, y - h * 0.5f) - w * 0.5f + 1.0f; };
  } else if (generator == "ring") {
    const float thickness = FloatParam(json, "thickness", w * 0.12f, context);
    distance = [=](float x, float y) {
      const float r = std::hypot(x - w * 0.5f, y - h * 0.5f);
      return std::abs(r - (w * 0.5f - thickness * 0.5f - 1.0f)) - thickness * 0.5f;
    };
  } else if (generator == "needle") {
    // Bounded like "size": the picture is as big as the needle.
    const float length = SizeParam(json, "length", 128.0f, context);
    const float width = SizeParam(json, "width", 12.0f, context);
    w = std::max(2, int(std::ceil(width)) + 2);
    h = std::max(2, int(std::ceil(length)) + 2);
    // A long triangle from a round base at the bottom to a point at the top.
    distance = [=](float x, float y) {
      const float t = std::clamp(1.0f - (y - 1.0f) / length, 0.0f, 1.0f);  // 1 at the base, 0 at the tip
      return std::abs(x - w * 0.5f) - width * 0.5f * t;
    };
  } else if (generator == "icon") {
    return Icon(json, w, NameOf(shown), context);
  } else {
    ReadContext::FieldScope scope(context, "generator");
    context.Fail("there is no sprite generator '" + generator + "' (rounded_rect, circle, ring, needle, icon)");
  }
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = Coverage(distance(float(x) + 0.5f, float(y) + 0.5f));
    }
  }
  return std::make_shared<Sprite>(NameOf(shown), w, h, std::move(rgba), border);
}

[[maybe_unused]] const bool kSpriteKinds = [] {
  AssetRegistry::RegisterKind({"sprites", ".json", std::type_index(typeid(Sprite)), "Sprite",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 return Generate(file, shown);
                               }});
  // Painted pictures (a logo, a car's portrait) live beside them as PNGs under images/.
  AssetRegistry::RegisterKind({"images", ".png", std::type_index(typeid(Sprite)), "Sprite",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 int w = 0, h = 0, n = 0;
                                 stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
                                 if (pixels == nullptr) throw LoadError(shown, "", "", "not a readable image");
                                 std::vector<std::uint8_t> rgba(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
                                 stbi_image_free(pixels);
                                 return std::static_pointer_cast<void>(std::make_shared<Sprite>(NameOf(shown), w, h, std::move(rgba)));
                               }});
  return true;
}();

}  // namespace
}  // namespace engine
