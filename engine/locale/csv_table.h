// CsvTable: a comma-separated file read into rows of text, the way spreadsheets save it: quoted
// fields may hold commas, doubled quotes and line breaks; a UTF-8 byte order mark is skipped. The
// translators edit terms.csv in a spreadsheet, so this is what Localization reads it with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/load_result.h"

namespace engine {

class CsvTable {
 public:
  struct Row {
    int line = 0;  ///< the file's line (from 1) on which the row starts
    std::vector<std::string> fields;
  };

  /// Every row has as many fields as the first; blank lines are skipped. Line breaks inside quotes
  /// come out as "\n" whatever the file used. Errors name `file` and the line.
  static LoadResult<CsvTable> Parse(std::string_view text, const std::string& file);

  const std::vector<Row>& rows() const { return rows_; }

 private:
  static CsvTable Read(std::string_view text, const std::string& file);
  std::vector<Row> rows_;
};

}  // namespace engine
