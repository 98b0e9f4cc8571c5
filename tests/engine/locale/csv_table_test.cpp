/*
 * Feeds literal CSV text to CsvTable::Parse and checks the fields, the line numbers and the errors
 * that come back. Text that should parse is dereferenced straight from the result, while broken
 * text goes through ok() and error(). The line number kept with a row is checked apart from its
 * fields, because quoted line breaks and skipped blank lines make it differ from the row's index.
 */
#include "engine/locale/csv_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflect/load_error.h"

namespace engine {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Drops the line numbers, so a whole table compares with one ==.
Rows FieldsOf(const CsvTable& table) {
  Rows rows;
  for (const CsvTable::Row& row : table.rows()) rows.push_back(row.fields);
  return rows;
}

struct ParseCase {
  const char* what;
  std::string_view text;
  Rows rows;
};

TEST(CsvTableTest, ReadsWhatSpreadsheetsWrite) {
  // A line of bare commas is a row of empty strings, while a blank line gives no row at all.
  const ParseCase cases[] = {
      {"plain rows", "Key,English\nPlay,Play\n", {{"Key", "English"}, {"Play", "Play"}}},
      {"no line break at the end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"CRLF line breaks", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"byte order mark", "\xEF\xBB\xBFKey,English\n", {{"Key", "English"}}},
      {"blank lines skipped", "a,b\n\n\r\nc,d\n\n", {{"a", "b"}, {"c", "d"}}},
      {"empty fields", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},
      {"comma inside quotes", "k,\"Tilt, then drive\"\n", {{"k", "Tilt, then drive"}}},
      {"doubled quotes", "k,\"Press \"\"Go\"\"\"\n", {{"k", "Press \"Go\""}}},
      {"empty quoted field", "k,\"\"\n", {{"k", ""}}},
      {"line break inside quotes", "k,\"one\ntwo\"\nx,y\n", {{"k", "one\ntwo"}, {"x", "y"}}},
      {"CRLF inside quotes becomes LF", "k,\"one\r\ntwo\"\r\n", {{"k", "one\ntwo"}}},
      {"spaces are kept", " a , b \n", {{" a ", " b "}}},
      {"UTF-8 passes through", "Time's up,Время вышло\n", {{"Time's up", "Время вышло"}}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(FieldsOf(*CsvTable::Parse(c.text, "t.csv")), c.rows) << c.what;
}

TEST(CsvTableTest, RowsKnowTheLineTheyStartOnPastQuotedLineBreaks) {
  const CsvTable table = *CsvTable::Parse("\xEF\xBB\xBFh,v\n\"a\",\"1\n2\n3\"\n\nb,2\r\n", "t.csv");
  ASSERT_EQ(table.rows().size(), 3u);
  EXPECT_EQ(table.rows()[0].line, 1);
  EXPECT_EQ(table.rows()[1].line, 2);
  EXPECT_EQ(table.rows()[2].line, 6);
}

struct ErrorCase {
  const char* what;
  std::string_view text;
  std::string place;
  std::string message;
};

TEST(CsvTableTest, BrokenFilesNameTheFileAndLine) {
  const ErrorCase cases[] = {
      {"unterminated quote", "h,v\na,\"never\nclosed\n", "line 2", "never closed"},
      {"too few fields", "h,v,w\na,b,c\nd,e\n", "line 3", "the row has 2 fields, the header has 3"},
      {"too many fields", "h,v\n\"x\ny\",1\nd,e,f\n", "line 4", "the row has 3 fields, the header has 2"},
      {"text after a closing quote", "h,v\na,\"b\"c\n", "line 2", "after the closing quote"},
      {"stray quote in a plain field", "h,v\n\na,b\"c\n", "line 3", "a quote inside a field"},
  };
  for (const ErrorCase& c : cases) {
    // Declared in the if, the result lives through the else branch, so the reference to its error
    // stays valid there.
    if (const auto loaded = CsvTable::Parse(c.text, "locale/terms.csv"); loaded.ok()) {
      ADD_FAILURE() << c.what << ": parsed";
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_EQ(e.file(), "locale/terms.csv") << c.what;
      EXPECT_EQ(e.objectPath(), c.place) << c.what;
      EXPECT_THAT(e.message(), ::testing::HasSubstr(c.message)) << c.what;
    }
  }
}

}  // namespace
}  // namespace engine
