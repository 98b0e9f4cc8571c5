// Fuzzes the save's reader: any bytes either read as a preference map or are refused with a reason.
// What was read must write out as well-formed XML of valid UTF-8, and that text must read back to the
// same entries and write out to the same bytes: a load and a save never change or lose progress.
#include <pugixml.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/preference_document.h"

namespace {

using engine::PreferenceDocument;

bool SameValue(const PreferenceDocument::Value& a, const PreferenceDocument::Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    // NaN goes out as "NaN" whatever its payload; every other float keeps its bits.
    if (*f != *f) return g != g;
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
  }
  return a == b;
}

bool SameEntries(const PreferenceDocument::Entries& a, const PreferenceDocument::Entries& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || !SameValue(i->second, j->second)) return false;
  }
  return true;
}

// A strict XML reader's view: every character allowed (the written text is all storable text), every
// character reference one XML allows, and the structure parses.
bool WellFormed(const std::string& text) {
  if (!PreferenceDocument::IsStorable(text)) return false;
  for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
    const std::size_t end = text.find(';', at);
    if (end == std::string::npos) return false;
    const std::string digits = text.substr(at + 2, end - at - 2);
    if (digits != "9" && digits != "10" && digits != "13") return false;
  }
  pugi::xml_document doc;
  return static_cast<bool>(doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PreferenceDocument::Entries read;
  std::string error;
  if (!PreferenceDocument::Parse(bytes, read, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& [key, value] : read) {
    if (!PreferenceDocument::IsStorable(key)) std::abort();
    if (const auto* text = std::get_if<std::string>(&value); text != nullptr && !PreferenceDocument::IsStorable(*text))
      std::abort();
  }
  const std::string written = PreferenceDocument::Write(read);
  if (!WellFormed(written)) std::abort();
  PreferenceDocument::Entries again;
  std::vector<std::string> dropped;
  if (!PreferenceDocument::Parse(written, again, error, &dropped) || !dropped.empty()) std::abort();
  if (!SameEntries(read, again)) std::abort();
  if (PreferenceDocument::Write(again) != written) std::abort();
  return 0;
}
