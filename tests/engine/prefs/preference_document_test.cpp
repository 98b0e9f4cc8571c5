#include "engine/prefs/preference_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

using Entries = PreferenceDocument::Entries;

constexpr std::string_view kDeclaration = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

std::string InMap(std::string_view elements) {
  return std::string(kDeclaration) + "<map>\n" + std::string(elements) + "</map>\n";
}

// A file cut short by a full disk or a crash anywhere must never read as a smaller store: that would
// quietly drop the upgrades listed after the cut.
TEST(PreferenceDocumentTest, EveryTruncationOfAFileIsRejected) {
  const Entries entries{{"Money", 1500}, {"Music", 0.5f}, {"LastCar", std::string("Car2")}, {"Name", std::string("Ölsen")}};
  const std::string file = PreferenceDocument::Write(entries);
  // Only the final newline may go: the map is complete without it.
  for (std::size_t length = 0; length + 1 < file.size(); ++length) {
    Entries out{{"untouched", 1}};
    std::string error;
    EXPECT_FALSE(PreferenceDocument::Parse(std::string_view(file).substr(0, length), out, error))
        << "a file cut to " << length << " bytes was read";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.size(), 1u) << "a rejected file changed the entries";
  }
  Entries out;
  std::string error;
  ASSERT_TRUE(PreferenceDocument::Parse(std::string_view(file).substr(0, file.size() - 1), out, error)) << error;
  EXPECT_EQ(out, entries);
}

struct BrokenCase {
  const char* name;
  std::string bytes;
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class PreferenceDocumentBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PreferenceDocumentBrokenTest, IsRejectedWithAReason) {
  Entries out;
  std::string error;
  EXPECT_FALSE(PreferenceDocument::Parse(GetParam().bytes, out, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceDocumentBrokenTest,
    ::testing::Values(BrokenCase{"Empty", ""},
                      BrokenCase{"NotXml", "Money=1500\nMusic=0.5\n"},
                      BrokenCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                      BrokenCase{"RootIsNotMap", std::string(kDeclaration) + "<prefs>\n</prefs>\n"},
                      BrokenCase{"TwoRoots", InMap("") + "<map>\n</map>\n"},
                      BrokenCase{"IntNotANumber", InMap("    <int name=\"Money\" value=\"lots\" />\n")},
                      BrokenCase{"IntTooBig", InMap("    <int name=\"Money\" value=\"2147483648\" />\n")},
                      BrokenCase{"IntWithTrailingText", InMap("    <int name=\"Money\" value=\"15x\" />\n")},
                      BrokenCase{"IntWithoutValue", InMap("    <int name=\"Money\" />\n")},
                      BrokenCase{"FloatWithComma", InMap("    <float name=\"Music\" value=\"0,5\" />\n")},
                      BrokenCase{"FloatEmpty", InMap("    <float name=\"Music\" value=\"\" />\n")},
                      BrokenCase{"MissingName", InMap("    <string>Car2</string>\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceDocumentTest, ReadsWhatOtherWritersPutInTheFile) {
  // Another writer may spell floats the Java way, add kinds of values the game does not use, list keys
  // in any order and repeat one (the last one counts, as it would for that writer).
  const std::string file = InMap(
      "    <int name=\"Money\" value=\"5\" />\n"
      "    <boolean name=\"Tutorial\" value=\"true\" />\n"
      "    <float name=\"Tiny\" value=\"1.0E-7\" />\n"
      "    <float name=\"Broken\" value=\"NaN\" />\n"
      "    <float name=\"Far\" value=\"-Infinity\" />\n"
      "    <int name=\"Money\" value=\"-12\" />\n"
      "    <string name=\"Empty\" />\n"
      "    <string name=\"Split\">a<![CDATA[<b>]]>c</string>\n");
  Entries out;
  std::string error;
  ASSERT_TRUE(PreferenceDocument::Parse(file, out, error)) << error;
  EXPECT_EQ(out.size(), 6u);
  EXPECT_FALSE(out.contains("Tutorial"));
  EXPECT_EQ(std::get<float>(out.at("Tiny")), 1e-7f);
  EXPECT_TRUE(std::isnan(std::get<float>(out.at("Broken"))));
  EXPECT_EQ(std::get<float>(out.at("Far")), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(std::get<std::int32_t>(out.at("Money")), -12);
  EXPECT_EQ(std::get<std::string>(out.at("Empty")), "");
  EXPECT_EQ(std::get<std::string>(out.at("Split")), "a<b>c");
}

TEST(PreferenceDocumentTest, StorableTextIsValidUtf8OfCharactersXmlAllows) {
  const struct {
    std::string text;
    bool storable;
  } cases[] = {
      {"", true},
      {"Время вышло", true},
      {"\xF0\x9F\x8F\x81", true},          // chequered flag, four bytes
      {"\t\r\n\x7F", true},                // these controls go out raw or as references
      {"\xEF\xBF\xBD", true},               // U+FFFD, the replacement character
      {"\xEF\xB7\x90", true},               // U+FDD0, not a character but allowed in XML
      {"\x01", false},                     // XML allows no other control, even as a reference
      {"a\x08b", false},
      {"\x0B", false},
      {"\x1F", false},
      {"\xEF\xBF\xBE", false},               // U+FFFE
      {"\xEF\xBF\xBF", false},               // U+FFFF
      {std::string("a\0b", 3), false},     // the XML cannot carry NUL
      {"\xFF", false},                     // not a lead byte
      {"\xC3", false},                     // sequence cut short
      {"\xC3(", false},                    // bad continuation
      {"\xC0\x80", false},                 // overlong NUL
      {"\xE0\x80\xAF", false},             // overlong slash
      {"\xED\xA0\x80", false},             // UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},         // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(PreferenceDocument::IsStorable(c.text), c.storable) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace engine
