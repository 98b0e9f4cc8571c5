// Language: one translation column of terms.csv — its name ("Russian"), its code ("ru", or with a
// region "pt-BR"), and whether players may pick it. Localization reads it from the column header and
// asks it whether a name, code or system locale the game was given means this language.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/load_result.h"

namespace engine {

class Language {
 public:
  /// A header cell is `Name [code]`, or just `Name` for a language in the table of well-known ones
  /// (English, Russian, German, ...). A trailing `(disabled)` keeps a half-translated column in the
  /// file without offering it to players. Errors name `file` and `place`.
  static LoadResult<Language> FromHeader(std::string_view cell, const std::string& file, const std::string& place);

  Language(std::string name, std::string code, bool enabled);

  const std::string& name() const { return name_; }
  const std::string& code() const { return code_; }
  bool enabled() const { return enabled_; }

  /// Case-insensitive: the name ("russian"), the code ("ru", "RU"), or a code with a region in either
  /// form ("ru-RU", "ru_RU"). With `allowRegionless`, the language parts alone may match ("en-GB"
  /// finds English "en", "pt" finds "pt-BR"); without it a region must be the same on both sides.
  bool Matches(std::string_view nameOrCode, bool allowRegionless) const;

 private:
  static Language ReadHeader(std::string_view cell, const std::string& file, const std::string& place);
  std::string name_;
  std::string code_;
  bool enabled_;
};

}  // namespace engine
