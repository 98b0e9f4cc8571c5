/*
 * Reads a column's header cell into a name, a code and an enabled flag, and later tells whether a
 * given text means that language. ReadHeader peels the cell from its right end: first the disabled
 * mark, then the bracketed code, until the name is left. Codes go through NormalCode both when
 * stored and when asked for, so Matches can compare them as plain strings.
 */
#include "engine/locale/language.h"

#include <array>
#include <utility>

#include "engine/reflect/load_error.h"

namespace engine {
namespace {

constexpr std::string_view kDisabledMark = "(disabled)";

// Languages a translator can add by name alone; anything else spells its code in the header.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kWellKnown{{
    {"English", "en"}, {"Russian", "ru"},    {"German", "de"},   {"French", "fr"},
    {"Spanish", "es"}, {"Italian", "it"},    {"Portuguese", "pt"}, {"Polish", "pl"},
    {"Turkish", "tr"}, {"Ukrainian", "uk"},  {"Chinese", "zh"},  {"Japanese", "ja"},
    {"Korean", "ko"},  {"Dutch", "nl"},      {"Czech", "cs"},    {"Arabic", "ar"},
}};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // The length counts both ends: " ab " has first 1 and last 2, giving 2 characters.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// "ru_RU" and "ru-ru" are the same locale; comparing in one spelling keeps Matches simple.
std::string NormalCode(std::string_view code) {
  std::string normal;
  for (char c : code) normal += c == '_' ? '-' : Lower(c);
  return normal;
}

// Expects a code from NormalCode, since it looks for '-' alone: "pt-br" gives "pt", and "ru" stays
// whole because substr cuts npos down to the length.
std::string_view WithoutRegion(std::string_view code) { return code.substr(0, code.find('-')); }

bool IsCode(std::string_view code) {
  if (code.empty()) return false;
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  return true;
}

std::string_view WellKnownCode(std::string_view name) {
  for (const auto& [knownName, code] : kWellKnown)
    if (SameText(knownName, name)) return code;
  return {};
}

}  // namespace

Language::Language(std::string name, std::string code, bool enabled)
    : name_(std::move(name)), code_(NormalCode(code)), enabled_(enabled) {}

LoadResult<Language> Language::FromHeader(std::string_view cell, const std::string& file, const std::string& place) {
  return GuardLoadOf(file, [&] { return ReadHeader(cell, file, place); });
}

Language Language::ReadHeader(std::string_view cell, const std::string& file, const std::string& place) {
  std::string_view rest = Trim(cell);
  // The mark is compared exactly, case included, and comes off first because it follows the code,
  // as in "French [fr] (disabled)".
  const bool enabled = !rest.ends_with(kDisabledMark);
  if (!enabled) rest = Trim(rest.substr(0, rest.size() - kDisabledMark.size()));

  std::string_view code;
  if (rest.ends_with(']')) {
    const auto open = rest.rfind('[');
    if (open == std::string_view::npos) throw LoadError(file, place, "", "the language header '" + std::string(cell) + "' has ']' without '['");
    // Leaves out both brackets: in "French [fr]" the size is 11 and open is 7, so 2 characters are
    // taken from index 8.
    code = Trim(rest.substr(open + 1, rest.size() - open - 2));
    rest = Trim(rest.substr(0, open));
    // Empty brackets fail here too, so an empty code further down means the cell had no brackets
    // at all.
    if (!IsCode(code))
      throw LoadError(file, place, "", "the language header '" + std::string(cell) + "' has no code of letters between [ ]");
  }
  if (rest.empty()) throw LoadError(file, place, "", "a language column has no name in the header");
  if (code.empty()) code = WellKnownCode(rest);
  if (code.empty())
    throw LoadError(file, place, "", "the language '" + std::string(rest) + "' needs its code in the header, like '" +
                                         std::string(rest) + " [xx]'");
  return Language(std::string(rest), std::string(code), enabled);
}

bool Language::Matches(std::string_view nameOrCode, bool allowRegionless) const {
  const std::string_view asked = Trim(nameOrCode);
  if (asked.empty()) return false;
  if (SameText(asked, name_)) return true;
  const std::string askedCode = NormalCode(asked);
  if (askedCode == code_) return true;
  // Both sides lose their region, so "pt-PT" also matches "pt-BR"; Localization::Find tries exact
  // matches first for this reason.
  return allowRegionless && WithoutRegion(askedCode) == WithoutRegion(code_);
}

}  // namespace engine
