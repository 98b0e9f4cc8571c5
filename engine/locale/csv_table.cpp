/*
 * Turns CSV text into rows in one forward pass. Parse runs Read under GuardLoadOf, so a fault
 * thrown at any depth comes back as a failed LoadResult. Read drops a leading byte order mark,
 * then pulls rows from a CsvCursor until the text ends, holding each to the width of the first.
 * The cursor's field readers stop at a separator without consuming it, which leaves ReadRow to
 * decide whether the field or the whole row has ended.
 */
#include "engine/locale/csv_table.h"

#include "engine/reflect/load_error.h"

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string LinePlace(int line) { return "line " + std::to_string(line); }

// Walks the text once; `line` follows every line break, including those inside quotes, so that an
// error points at the line an editor shows.
class CsvCursor {
 public:
  // Holds a view and a reference, so the text and the file name must both outlive the cursor.
  CsvCursor(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  int line() const { return line_; }

  /// Reads one row and the line break after it; an empty row stands for a blank line.
  std::vector<std::string> ReadRow() {
    std::vector<std::string> fields;
    // Checked before any field is read: ReadPlain would turn a blank line into one empty field,
    // and the width check in Read would then reject it.
    if (AtLineBreak()) {
      SkipLineBreak();
      return fields;
    }
    for (;;) {
      fields.push_back(Peek() == '"' ? ReadQuoted() : ReadPlain());
      if (AtEnd()) return fields;
      if (Peek() == ',') {
        ++pos_;
        // Goes round again even at the end of the text, so "a," gives two fields, the second
        // empty.
        continue;
      }
      SkipLineBreak();
      return fields;
    }
  }

 private:
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  // A '\r' without '\n' after it is ordinary text, not a line break.
  bool AtLineBreak() const { return Peek() == '\n' || (Peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n'); }
  void SkipLineBreak() {
    pos_ += Peek() == '\r' ? 2 : 1;
    ++line_;
  }

  std::string ReadPlain() {
    std::string field;
    while (!AtEnd() && Peek() != ',' && !AtLineBreak()) {
      if (Peek() == '"') Fail(line_, "a quote inside a field that does not start with one (quote the whole field and double the quote)");
      field += text_[pos_++];
    }
    return field;
  }

  std::string ReadQuoted() {
    const int startLine = line_;
    std::string field;
    ++pos_;
    for (;;) {
      if (AtEnd()) Fail(startLine, "a quoted field is never closed");
      if (AtLineBreak()) {
        // Translators' spreadsheets save CRLF on Windows; the game's text wants plain "\n".
        SkipLineBreak();
        field += '\n';
        continue;
      }
      const char c = text_[pos_++];
      if (c != '"') {
        field += c;
      } else if (Peek() == '"') {
        // A doubled quote stands for one: "a""b" in quotes reads as a"b.
        field += '"';
        ++pos_;
      } else if (AtEnd() || Peek() == ',' || AtLineBreak()) {
        return field;
      } else {
        Fail(line_, "text after the closing quote of a field");
      }
    }
  }

  [[noreturn]] void Fail(int line, const std::string& message) const { throw LoadError(file_, LinePlace(line), "", message); }

  std::string_view text_;
  const std::string& file_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

LoadResult<CsvTable> CsvTable::Parse(std::string_view text, const std::string& file) {
  return GuardLoadOf(file, [&] { return Read(text, file); });
}

CsvTable CsvTable::Read(std::string_view text, const std::string& file) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  CsvTable table;
  CsvCursor cursor(text, file);
  while (!cursor.AtEnd()) {
    // Taken before ReadRow, which moves the cursor past any line breaks inside quotes.
    const int line = cursor.line();
    std::vector<std::string> fields = cursor.ReadRow();
    if (fields.empty()) continue;
    if (!table.rows_.empty() && fields.size() != table.rows_.front().fields.size()) {
      throw LoadError(file, LinePlace(line), "",
                      "the row has " + std::to_string(fields.size()) + " fields, the header has " +
                          std::to_string(table.rows_.front().fields.size()));
    }
    table.rows_.push_back(Row{line, std::move(fields)});
  }
  return table;
}

}  // namespace engine
