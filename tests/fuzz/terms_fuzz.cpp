// Fuzzes the terms table: any bytes either load as a table every lookup of which gives readable
// text in every language, or are refused with a message; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/locale/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  auto terms = engine::Localization::Parse(csv, "locale/terms.csv", "ru_RU.UTF-8");
  if (!terms) {
    if (std::string(terms.error().what()).empty()) std::abort();
    return 0;
  }
  engine::Localization& table = *terms;
  for (const engine::Language& language : table.languages()) {
    if (!table.SetCurrentLanguage(language.name())) continue;
    // A missing translation falls back to English and then to the term, which is never empty.
    for (const std::string& term : table.Terms()) {
      if (table.Translate(term).empty()) std::abort();
      engine::Localization::ToUpper(table.Translate(term));
    }
  }
  return 0;
}
