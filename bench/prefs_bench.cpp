// What the preference store costs the frame loop: a save after a frame that changed one value, the load
// at start, and how much of either is the XML rather than the disk. 500 keys is a well-played save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/preference_document.h"
#include "engine/prefs/preference_store.h"

namespace {

constexpr int kKeys = 500;

// Owns a fresh directory for one benchmark. Declare it before any store that uses it, so that the
// store is destroyed first and the directory removed after.
class BenchDataDir {
 public:
  BenchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornhaul-prefs-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern must be a writable string and is copied to
    // path_ only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::perror("mkdtemp");
    path_ = pattern;
  }
  ~BenchDataDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Mixes the value types evenly: 500 keys give 167 ints, 167 floats and 166 strings.
void Fill(engine::PreferenceStore& store) {
  for (int i = 0; i < kKeys; ++i) {
    const std::string id = std::to_string(i);
    switch (i % 3) {
      case 0: store.SetInt("Upgrade.Engine.Car" + id, i * 37); break;
      // i = 7 gives 62.25, but i = 1 gives about 61.392857, so long fractions are covered too.
      case 1: store.SetFloat("Record.Track" + id + ".BestLap", 61.25f + static_cast<float>(i) / 7.0f); break;
      // The ampersand, angle brackets and Cyrillic make the XML code escape markup and carry
      // multi-byte text.
      default: store.SetString("Garage.Slot" + id + ".Paint", "Metallic & Matte <" + id + "> Время"); break;
    }
  }
}

void BM_SaveAfterOneChange(benchmark::State& state) {
  BenchDataDir dir;
  engine::PreferenceStore store(dir.path());
  store.Load();
  Fill(store);
  if (!store.Save()) state.SkipWithError("the first save failed");
  std::int32_t frame = 0;
  for (auto _ : state) {
    // The counter gives Frame a new value on each pass, so there is a real change to save.
    store.SetInt("Frame", ++frame);
    if (!store.Save()) state.SkipWithError("save failed");
  }
  // The file's size after the last save stands for every pass.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(store.filePath())));
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  BenchDataDir dir;
  {
    // The inner scope destroys the writing store before timing starts, leaving only its file for
    // the loop to read.
    engine::PreferenceStore store(dir.path());
    store.Load();
    Fill(store);
    if (!store.Save()) state.SkipWithError("the save failed");
  }
  for (auto _ : state) {
    // A new store per pass starts without the last pass's entries; its construction and
    // destruction are timed as well.
    engine::PreferenceStore store(dir.path());
    if (store.Load() != engine::PreferenceStore::LoadResult::kLoaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(store.entries().size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(
                                                   dir.path() / engine::PreferenceStore::kFileName)));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The same two without the disk: the part a faster file system would not help with.
void BM_WriteDocument(benchmark::State& state) {
  // The store only supplies entries here and is never saved, so the directory gets no file from
  // Save.
  BenchDataDir dir;
  engine::PreferenceStore store(dir.path());
  store.Load();
  Fill(store);
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = engine::PreferenceDocument::Write(store.entries());
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMicrosecond);

void BM_ParseDocument(benchmark::State& state) {
  BenchDataDir dir;
  engine::PreferenceStore store(dir.path());
  store.Load();
  Fill(store);
  // Written once outside the loop, so only parsing is timed, into a fresh entries object on each
  // pass.
  const std::string text = engine::PreferenceDocument::Write(store.entries());
  for (auto _ : state) {
    engine::PreferenceDocument::Entries entries;
    std::string error;
    if (!engine::PreferenceDocument::Parse(text, entries, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(entries.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
