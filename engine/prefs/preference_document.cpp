#include "engine/prefs/preference_document.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kHeader = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
constexpr std::string_view kFooter = "</map>\n";
constexpr std::string_view kIndent = "    ";

enum class Context { kAttribute, kText };

void AppendReference(std::string& out, unsigned char c) {
  char digits[4];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(c));
  (void)ec;  // a byte always fits in three digits
  out += "&#";
  out.append(digits, end);
  out += ';';
}

// A reader normalises raw tabs and newlines in attributes to spaces and raw carriage returns anywhere
// to newlines, so those go out as character references: a key or a car name must read back exactly.
void AppendEscaped(std::string& out, std::string_view text, Context context) {
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::string_view replacement;
    switch (c) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;  // keeps "]]>" out of text
      case '"':
        if (context == Context::kAttribute) replacement = "&quot;";
        break;
      default: break;
    }
    const bool reference = replacement.empty() && c < 0x20 &&
                           (context == Context::kAttribute || (c != '\t' && c != '\n'));
    if (replacement.empty() && !reference) continue;
    out.append(text, plainFrom, i - plainFrom);
    plainFrom = i + 1;
    if (reference) {
      AppendReference(out, c);
    } else {
      out += replacement;
    }
  }
  out.append(text, plainFrom, std::string_view::npos);
}

void AppendInt(std::string& out, std::int32_t value) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  out.append(digits, end);
}

// The shortest text that reads back to the same float, with "." whatever the player's locale is.
// NaN and the infinities use the spellings the other reader of the file understands.
void AppendFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char digits[32];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;  // the shortest form of a float is at most 15 characters
  out.append(digits, end);
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

template <class T> bool ParseNumber(std::string_view text, T& out) {
  text = TrimSpaces(text);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string Describe(const pugi::xml_node& element) {
  std::string name = element.attribute("name").value();
  return std::string("<") + element.name() + " name=\"" + name + "\">";
}

}  // namespace

std::string PreferenceDocument::Write(const Entries& entries) {
  std::string out;
  out.reserve(kHeader.size() + kFooter.size() + entries.size() * 48);
  out += kHeader;
  for (const auto& [key, value] : entries) {
    out += kIndent;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += "<int name=\"";
      AppendEscaped(out, key, Context::kAttribute);
      out += "\" value=\"";
      AppendInt(out, *i);
      out += "\" />\n";
    } else if (const auto* f = std::get_if<float>(&value)) {
      out += "<float name=\"";
      AppendEscaped(out, key, Context::kAttribute);
      out += "\" value=\"";
      AppendFloat(out, *f);
      out += "\" />\n";
    } else {
      out += "<string name=\"";
      AppendEscaped(out, key, Context::kAttribute);
      out += "\">";
      AppendEscaped(out, std::get<std::string>(value), Context::kText);
      out += "</string>\n";
    }
  }
  out += kFooter;
  return out;
}

bool PreferenceDocument::Parse(std::string_view bytes, Entries& out, std::string& error,
                               std::vector<std::string>* dropped) {
  // Whitespace-only text is kept: a string value of a single space is still a value.
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata;
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_utf8);
  if (!result) {
    error = std::string("not a complete XML document (") + result.description() + " at byte " +
            std::to_string(result.offset) + ")";
    return false;
  }
  pugi::xml_node root;
  for (pugi::xml_node node : doc.children()) {
    if (node.type() != pugi::node_element) continue;
    if (root) {
      error = "more than one root element";
      return false;
    }
    root = node;
  }
  if (!root || std::strcmp(root.name(), "map") != 0) {
    error = root ? std::string("the root element is <") + root.name() + ">, not <map>" : "no root element";
    return false;
  }

  Entries entries;
  for (pugi::xml_node element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    const std::string_view kind = element.name();
    // Elements of other kinds may come from a newer game or another writer; they are not ours to read.
    if (kind != "int" && kind != "float" && kind != "string") continue;
    const pugi::xml_attribute name = element.attribute("name");
    if (!name) {
      error = std::string("an <") + element.name() + "> element without a name";
      return false;
    }
    // Bytes another writer (or a damaged disk) left that are not text the file can carry are not
    // kept: written back they would make the whole file unreadable to a strict reader.
    const auto drop = [&] {
      if (dropped != nullptr) dropped->emplace_back(name.value());
    };
    if (!IsStorable(name.value())) {
      drop();
      continue;
    }
    if (kind == "string") {
      std::string text;
      for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
      }
      if (!IsStorable(text)) {
        drop();
        continue;
      }
      entries.insert_or_assign(entries.end(), name.value(), Value(std::move(text)));
      continue;
    }
    const pugi::xml_attribute valueText = element.attribute("value");
    Value value;
    bool parsed = false;
    if (kind == "int") {
      std::int32_t i = 0;
      parsed = valueText && ParseNumber(valueText.value(), i);
      value = i;
    } else {
      float f = 0.0f;
      parsed = valueText && ParseNumber(valueText.value(), f);
      value = f;
    }
    if (!parsed) {
      error = Describe(element) + (valueText ? std::string(" has the value \"") + valueText.value() + "\", which does not read"
                                             : std::string(" has no value"));
      return false;
    }
    // The file lists keys in order, so the end is almost always the right place; a repeated key keeps
    // its last value.
    entries.insert_or_assign(entries.end(), name.value(), std::move(value));
  }
  out = std::move(entries);
  return true;
}

bool PreferenceDocument::IsStorable(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      // XML carries no control character but tab, newline and carriage return, not even as a
      // character reference, and NUL would cut the text short.
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      ++p;
      continue;
    }
    // The lead byte gives the length of the sequence and the smallest code point it may carry.
    int length = 0;
    char32_t code = 0;
    char32_t lowest = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
      lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
      lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
      lowest = 0x10000;
    } else {
      return false;
    }
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past Unicode are not text any reader accepts;
    // U+FFFE and U+FFFF are not characters XML allows.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
      return false;
    p += length;
  }
  return true;
}

}  // namespace engine
