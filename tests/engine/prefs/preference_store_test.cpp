/*
 * Checks the preference store from both sides: what its getters and dirty flag report, and which
 * bytes end up on disk. Most tests load a store on a private temporary directory through the
 * fixture, change values, save, then read the file or load a second store from the same directory.
 * Load has to come before Save, and one test pins down that a save without it is refused. Captured
 * log text is counted line by line, so the amount of logging is part of the tested behaviour. The
 * locale tests repeat the write and read with a comma as decimal separator and put the
 * process-wide locales back afterwards.
 */
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/prefs/temp_data_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kEmptyFile =
    "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
    "<map>\n"
    "</map>\n";

// Counts matches that do not overlap, because the search resumes after the whole match. For
// "a\nb\n" and "\n" it finds positions 1 and 3 and returns 2. The part must not be empty: the
// search would then advance by zero and the loop would not end.
int Count(std::string_view text, std::string_view part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The store is optional so a test decides when it comes into being. Tests that need the result of
// Load, or a store that was not loaded, construct their own instead of calling Open.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  // A store on the test's directory, loaded the way the app does it at start.
  PreferenceStore& Open() {
    // Calling Open again destroys the previous store, so a reference from an earlier call must not
    // be used after that.
    store_.emplace(dir_.path());
    store_->Load();
    return *store_;
  }

  // Declared before the store, so the store is destroyed first, while its directory still exists.
  TempDataDir dir_;
  std::optional<PreferenceStore> store_;
};

// The cloud save uploads this file byte for byte and another reader parses it, so its exact form is
// part of the game's save format.
TEST_F(PreferenceStoreTest, WritesTheExactFileForm) {
  PreferenceStore& store = Open();
  store.SetInt("Money", 1500);
  store.SetInt("Debt", -42);
  store.SetFloat("Music", 0.5f);
  store.SetFloat("Tenth", 0.1f);
  store.SetFloat("Tiny", 1e-7f);
  store.SetFloat("Huge", 3.4e38f);
  store.SetString("Banner", "Tom & Jerry <\"quoted\"> 'single'\nВремя вышло");
  store.SetString("Tab\tKey\n\"&'<>", "x\ry\tz");
  store.SetInt("Рекорд", 3);
  store.SetInt("", 7);
  ASSERT_TRUE(store.Save());

  // Entries come out sorted by the bytes of their key, whatever the order of the calls: the empty
  // key first, Cyrillic last because its UTF-8 bytes lie above ASCII. Keys and texts are escaped
  // differently. An XML reader turns a raw tab or newline in an attribute into a space, so keys
  // need &#9; and &#10;, while element text keeps both raw. A raw carriage return would be read as
  // a newline even in element text, hence &#13; there.
  constexpr std::string_view kExpected =
      "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
      "<map>\n"
      "    <int name=\"\" value=\"7\" />\n"
      "    <string name=\"Banner\">Tom &amp; Jerry &lt;\"quoted\"&gt; 'single'\nВремя вышло</string>\n"
      "    <int name=\"Debt\" value=\"-42\" />\n"
      "    <float name=\"Huge\" value=\"3.4e+38\" />\n"
      "    <int name=\"Money\" value=\"1500\" />\n"
      "    <float name=\"Music\" value=\"0.5\" />\n"
      "    <string name=\"Tab&#9;Key&#10;&quot;&amp;'&lt;&gt;\">x&#13;y\tz</string>\n"
      "    <float name=\"Tenth\" value=\"0.1\" />\n"
      "    <float name=\"Tiny\" value=\"1e-07\" />\n"
      "    <int name=\"Рекорд\" value=\"3\" />\n"
      "</map>\n";
  EXPECT_EQ(TempDataDir::Read(store.filePath()), kExpected);
  EXPECT_EQ(store.filePath(), dir_.path() / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
}

// The type of the initializer picks the variant's alternative, and that in turn decides which
// setter the round trip calls.
struct RoundTripCase {
  std::string key;
  PreferenceDocument::Value value;
};

// Bits, not ==, so -0 and the last digit of a float count.
bool SameBits(const PreferenceDocument::Value& a, const PreferenceDocument::Value& b) {
  // Must come first: std::get below throws if the second value is not a float as well.
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    // -0.0f and 0.0f compare equal with == but differ in the sign bit, so the bit patterns are
    // compared. NaN is the exception: one NaN matches another whatever its remaining bits are.
    return std::isnan(*f) ? std::isnan(g) : std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
  }
  return a == b;
}

TEST_F(PreferenceStoreTest, ANewStoreReadsBackExactlyWhatWasSaved) {
  // Every control character the file can carry.
  const std::string everyControl = "\t\n\r\x7F";
  // The keys must be distinct, since the number of loaded entries is compared with the number of
  // cases. A repeated key would overwrite the earlier entry and make that count fail.
  const RoundTripCase cases[] = {
      {"IntMin", std::numeric_limits<std::int32_t>::min()},
      {"IntMax", std::numeric_limits<std::int32_t>::max()},
      {"Zero", 0},
      {"Tenth", 0.1f},
      {"Third", 1.0f / 3.0f},
      {"NegativeZero", -0.0f},
      {"SmallestDenormal", std::numeric_limits<float>::denorm_min()},
      {"SmallestNormal", FLT_MIN},
      {"Largest", FLT_MAX},
      {"MostNegative", -FLT_MAX},
      {"Odd", 123456.789f},
      {"Infinity", std::numeric_limits<float>::infinity()},
      {"MinusInfinity", -std::numeric_limits<float>::infinity()},
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"EmptyString", std::string()},
      {"Space", std::string(" ")},
      {"OnlyNewlines", std::string("\r\n\n\r")},
      {"Padded", std::string("  car  \t")},
      {"Controls", everyControl},
      {"Markup", std::string("<![CDATA[x]]> &amp; ]]> &#10;")},
      {"Flag", std::string("\xF0\x9F\x8F\x81 Время вышло")},
      {everyControl + " key", 1},
      {"  spaced key\t", std::string("v")},
      {"\"quoted\" & <tagged>", 2.5f},
  };
  PreferenceStore& store = Open();
  for (const auto& c : cases) {
    std::visit([&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      // The visitor takes v by const reference, so T has to be the decayed type; otherwise neither
      // comparison would match and an int would reach SetString.
      if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(c.key, v);
      else if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
      else store.SetString(c.key, v);
    }, c.value);
  }
  ASSERT_TRUE(store.Save());

  // A second store shares no memory with the first, so whatever it returns must have come through
  // the file.
  PreferenceStore loaded(dir_.path());
  ASSERT_EQ(loaded.Load(), PreferenceStore::LoadResult::kLoaded);
  // Loading an intact main file is not a change and leaves nothing to save.
  EXPECT_FALSE(loaded.dirty());
  EXPECT_EQ(loaded.entries().size(), std::size(cases));
  for (const auto& c : cases) {
    const auto it = loaded.entries().find(c.key);
    // Has to stop the test on a missing key, because the next line dereferences the iterator.
    // PrintToString keeps control characters in the key visible in the failure message.
    ASSERT_NE(it, loaded.entries().end()) << ::testing::PrintToString(c.key);
    EXPECT_TRUE(SameBits(it->second, c.value)) << ::testing::PrintToString(c.key);
  }
  // Writing what was read gives the same bytes, so a load and save never drifts the cloud copy.
  EXPECT_EQ(PreferenceDocument::Write(loaded.entries()), TempDataDir::Read(loaded.filePath()));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneTypeAndOtherTypesReadAsDefaults) {
  PreferenceStore& store = Open();
  EXPECT_FALSE(store.HasKey("Money"));
  // A missing key gives the caller's default, or 0, 0.0f or an empty string when none is passed.
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetInt("Money", 250), 250);
  EXPECT_EQ(store.GetFloat("Music"), 0.0f);
  EXPECT_EQ(store.GetFloat("Music", 0.8f), 0.8f);
  EXPECT_EQ(store.GetString("LastCar"), "");
  EXPECT_EQ(store.GetString("LastCar", "Car1"), "Car1");

  store.SetInt("Money", 1500);
  store.SetFloat("Money", 2.5f);
  EXPECT_TRUE(store.HasKey("Money"));
  // SetFloat replaced the int under the same key. The getter does not convert: 2.5 reads as the
  // int default 0, not as 2.
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetInt("Money", 9), 9);
  EXPECT_EQ(store.GetFloat("Money"), 2.5f);
  EXPECT_EQ(store.GetString("Money", "none"), "none");

  store.SetString("Money", "broke");
  EXPECT_EQ(store.GetFloat("Money", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("Money"), "broke");
  ASSERT_TRUE(store.Save());
  EXPECT_THAT(TempDataDir::Read(store.filePath()), HasSubstr("<string name=\"Money\">broke</string>"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Money"));
  ASSERT_TRUE(store.Save());
  // Deleting everything still leaves a file behind, one with an empty map, so the next start loads
  // an empty store instead of finding no file.
  EXPECT_EQ(TempDataDir::Read(store.filePath()), kEmptyFile);
}

TEST_F(PreferenceStoreTest, OnlyRealChangesMakeTheStoreDirty) {
  PreferenceStore& store = Open();
  EXPECT_FALSE(store.dirty());
  store.SetInt("Money", 10);
  store.SetFloat("Music", 0.0f);
  store.SetString("LastCar", "Car2");
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());

  store.SetInt("Money", 10);
  store.SetFloat("Music", 0.0f);
  store.SetString("LastCar", "Car2");
  EXPECT_FALSE(store.dirty()) << "the same values again";

  // The changes run in this order on one store, each building on the state the previous one saved.
  // Money is already the int 11 when it becomes the float 11, so only its type differs, and Fresh
  // gets 0, which equals the default for a missing key but still adds an entry.
  const struct {
    const char* what;
    void (*change)(PreferenceStore&);
  } changes[] = {
      {"another int", [](PreferenceStore& s) { s.SetInt("Money", 11); }},
      {"negative zero", [](PreferenceStore& s) { s.SetFloat("Music", -0.0f); }},
      {"another type", [](PreferenceStore& s) { s.SetFloat("Money", 11.0f); }},
      {"another string", [](PreferenceStore& s) { s.SetString("LastCar", "Car3"); }},
      {"a new key", [](PreferenceStore& s) { s.SetInt("Fresh", 0); }},
      {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }},
  };
  for (const auto& c : changes) {
    c.change(store);
    EXPECT_TRUE(store.dirty()) << c.what;
    // Clears the dirty flag, so the next case has to set it by itself.
    ASSERT_TRUE(store.Save()) << c.what;
  }
}

// The same rule holds for text from the game as for text a load finds in the file: what the XML
// cannot carry never gets into the store, as a key or as a text.
TEST_F(PreferenceStoreTest, RefusesTextTheFileCannotCarry) {
  // The first literal is split because a hex escape takes every hex digit that follows, and the b,
  // a and d of "bad" are hex digits. The second passes its length, 6, because a plain C string
  // would end at the NUL.
  const std::string refused[] = {
      "\xFF" "bad key",           // not UTF-8
      std::string("Tom\0my", 6),   // NUL
      "bell\x07",                 // a control character XML does not allow
      "\x1F",
      "\xEF\xBF\xBE",               // U+FFFE
      "\xEF\xBF\xBF",               // U+FFFF
      "\xED\xA0\x80",               // a UTF-16 surrogate written as UTF-8
  };
  PreferenceStore& store = Open();
  for (const std::string& text : refused) {
    SCOPED_TRACE(::testing::PrintToString(text));
    // Created anew for each text, so the count below covers just these two calls: one line for the
    // refused key and one for the refused value.
    LogCapture log;
    store.SetInt(text, 1);
    store.SetString("Name", text);
    EXPECT_FALSE(store.HasKey(text));
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_EQ(Count(log.text(), "\n"), 2) << log.text();
    if (text[0] == '\xFF') {
      // The log shows the bad byte as the four characters \xff, so the log line itself stays valid
      // text.
      EXPECT_THAT(log.text(), HasSubstr("\\xff"));
    }
  }
  EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceStoreTest, SaveKeepsThePreviousFileAsTheBackup) {
  PreferenceStore& store = Open();
  store.SetInt("Money", 100);
  ASSERT_TRUE(store.Save());
  const std::string first = TempDataDir::Read(store.filePath());
  EXPECT_FALSE(std::filesystem::exists(store.backupPath())) << "nothing to back up on the first save";

  store.SetInt("Money", 200);
  ASSERT_TRUE(store.Save());
  const std::string second = TempDataDir::Read(store.filePath());
  // The backup trails the file by one save. After the third save the file holds 300, the backup
  // 200, and 100 is gone.
  EXPECT_EQ(TempDataDir::Read(store.backupPath()), first);

  store.SetInt("Money", 300);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(TempDataDir::Read(store.backupPath()), second);
  EXPECT_THAT(TempDataDir::Read(store.filePath()), HasSubstr("value=\"300\""));
  // Compares the whole directory listing, so a leftover temporary file would fail here too.
  EXPECT_THAT(dir_.Names(), ::testing::ElementsAre("com.Tobrik.Vornhaul.v2.playerprefs.xml",
                                                   "com.Tobrik.Vornhaul.v2.playerprefs.xml.bak"));
}

TEST_F(PreferenceStoreTest, SaveBeforeLoadDoesNotReplaceTheFile) {
  TempDataDir::Write(dir_.path() / PreferenceStore::kFileName, "<map><int name=\"Money\" value=\"5\" /></map>");
  PreferenceStore store(dir_.path());
  // The store does not know about the 5 on disk; writing its own contents now would lose that
  // value.
  store.SetInt("Money", 0);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_THAT(TempDataDir::Read(store.filePath()), HasSubstr("value=\"5\""));
  EXPECT_THAT(log.text(), HasSubstr("never loaded"));
}

// The frame loop retries after every frame that changed the store: a disk that keeps failing must give
// one line per kind of failure, and a line when saving works again.
TEST_F(PreferenceStoreTest, AFailingDiskIsLoggedOnceUntilItChangesOrRecovers) {
  const std::filesystem::path data = dir_.path() / "data";
  TempDataDir::Write(data, "a file where the data directory should be");
  PreferenceStore store(data);
  // With a plain file in the directory's place no preference file can be found, which counts as a
  // first start, not as a broken file.
  ASSERT_EQ(store.Load(), PreferenceStore::LoadResult::kFresh);
  LogCapture log;
  for (int frame = 0; frame < 5; ++frame) {
    // A new value each time gives every frame something to save, and the failed save must leave
    // the store dirty.
    store.SetInt("Money", frame);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.dirty());
  }
  EXPECT_EQ(Count(log.text(), "cannot save"), 1) << log.text();

  // Now the directory exists but a directory squats on the file's name: a different failure.
  std::filesystem::remove(data);
  // Makes the preference file's own path a directory with something in it, which a file cannot be
  // renamed over. The plain file had to be removed first so that the directory could be created
  // under its name.
  std::filesystem::create_directories(store.filePath() / "squatter");
  for (int frame = 0; frame < 5; ++frame) {
    store.SetInt("Money", 10 + frame);
    EXPECT_FALSE(store.Save());
  }
  // The same capture is still running, so 2 means one line from the first kind of failure and one
  // from this kind.
  EXPECT_EQ(Count(log.text(), "cannot save"), 2) << log.text();
  EXPECT_FALSE(std::filesystem::exists(store.filePath().string() + ".tmp")) << "a failed save leaves no temporary file";

  std::filesystem::remove_all(store.filePath());
  // Nothing is set before this save: the 14 from the last failed frame is still pending and gets
  // written now.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());
  // The count spans both kinds of failure, 5 + 5 = 10, and does not restart when the reason
  // changes.
  EXPECT_THAT(log.text(), HasSubstr("again, after 10 failed attempts"));
  const int linesBefore = Count(log.text(), "\n");
  store.SetInt("Money", 99);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Count(log.text(), "\n"), linesBefore) << "a healthy save is quiet";
  EXPECT_THAT(TempDataDir::Read(store.filePath()), HasSubstr("value=\"99\""));
}

// Players in Germany, Russia or Brazil run with a comma decimal separator; the file must not change.
class PreferenceStoreLocaleTest : public PreferenceStoreTest {
 protected:
  // The order matters: installing a named C++ locale also sets the C locale, so the saved C locale
  // has to be put back last. This runs for skipped tests as well.
  ~PreferenceStoreLocaleTest() override {
    std::locale::global(savedGlobal_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }

  void ExpectFloatsWrittenAndReadWithADot() {
    {
      PreferenceStore& store = Open();
      store.SetFloat("Music", 0.5f);
      // Above a thousand, so a grouping separator would show up as well as a wrong decimal point.
      store.SetFloat("Odometer", 1234.75f);
      store.SetFloat("Tiny", 1e-7f);
      ASSERT_TRUE(store.Save());
    }
    const std::string file = TempDataDir::Read(store_->filePath());
    EXPECT_THAT(file, HasSubstr("<float name=\"Music\" value=\"0.5\" />"));
    EXPECT_THAT(file, HasSubstr("<float name=\"Odometer\" value=\"1234.75\" />"));
    EXPECT_THAT(file, Not(HasSubstr(",")));
    PreferenceStore loaded(dir_.path());
    ASSERT_EQ(loaded.Load(), PreferenceStore::LoadResult::kLoaded);
    EXPECT_EQ(loaded.GetFloat("Music"), 0.5f);
    EXPECT_EQ(loaded.GetFloat("Odometer"), 1234.75f);
    EXPECT_EQ(loaded.GetFloat("Tiny"), 1e-7f);
  }

 private:
  // A default-constructed locale is a copy of the current global one, taken before the test body
  // changes it.
  std::locale savedGlobal_;
  // Passing null queries the locale without changing it. The name is copied because a later
  // setlocale call may overwrite the returned buffer.
  std::string savedC_ = std::setlocale(LC_ALL, nullptr);
};

TEST_F(PreferenceStoreLocaleTest, InstalledCommaLocale) {
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8", "pt_BR.UTF-8", "nl_NL.UTF-8"}) {
    // setlocale returns null for a locale that is not installed. The decimal point is checked too,
    // since the name alone does not prove that a comma is in use.
    if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      found = name;
      break;
    }
  }
  if (found == nullptr) GTEST_SKIP() << "no locale with a comma decimal separator is installed";
  try {
    // setlocale above changed just the C side; streams follow the C++ global locale, whose
    // constructor throws if the library does not support the name.
    std::locale::global(std::locale(found));
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << found << " works for C but not for C++";
  }
  ExpectFloatsWrittenAndReadWithADot();
}

// Runs everywhere: a C++ global locale whose numbers use commas, as streams would pick up.
TEST_F(PreferenceStoreLocaleTest, CommaNumpunctFacet) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet by reference count, so it must not be deleted here.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  ExpectFloatsWrittenAndReadWithADot();
}

}  // namespace
}  // namespace engine
