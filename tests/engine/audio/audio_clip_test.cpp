/*
 * Checks the ways an audio clip comes into being: parsed from WAV bytes, loaded through a JSON
 * asset that names a recording, or synthesised from a recipe. The helpers build WAV bytes in
 * memory, which the tests hand straight to the parser or write to a temporary directory and remove
 * afterwards. Refused input must come back as an error that names the file, and for recipes the
 * offending field too. The test of shipped sounds reads the real content root, so editing an asset
 * there can change its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_loader.h"
#include "engine/audio/audio_synth.h"
#include "engine/audio/wav_reader.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"

namespace {

// Low byte first, as RIFF stores numbers: 22050 is 0x5622 and goes out as 0x22, 0x56. The
// narrowing cast drops anything above 16 bits.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(std::uint8_t(v & 0xFF));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters with no length check, so a tag needs four readable bytes; "fmt "
// carries its trailing space for that reason.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

// A WAV as an editor writes it, with an extra chunk before the data that the reader must skip.
std::vector<std::uint8_t> MakeWav(int channels, int rate, int bits, const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  // Holds the place of the RIFF size, which is filled in at the end when the length is known.
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  // The format chunk is 16 bytes long, and the format code 1 that follows means plain PCM.
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, unsigned(channels));
  Put32(b, std::uint32_t(rate));
  // In 64 bits: the hostile rates of the tests overflow an int here.
  Put32(b, std::uint32_t(std::int64_t(rate) * channels * bits / 8));
  Put16(b, unsigned(channels * bits / 8));
  Put16(b, unsigned(bits));
  PutTag(b, "LIST");
  // The size says 3 although four bytes follow, since RIFF pads odd chunks to an even length
  // without counting the pad. A reader that steps by 3 lands on the pad byte and misses the data
  // chunk. The terminator of "abc" serves as that pad.
  Put32(b, 3);
  PutTag(b, "abc");  // three bytes and the pad byte
  PutTag(b, "data");
  // Samples take two bytes each whatever bits says, so the 8-bit case passes an empty list to keep
  // the chunk consistent.
  Put32(b, std::uint32_t(samples.size() * 2));
  for (std::int16_t s : samples) Put16(b, std::uint16_t(s));
  // The RIFF size leaves out its own tag and size field, 8 bytes. Five mono samples make 12 + 24 +
  // 12 + 18 = 66 bytes, so 58 is written over bytes 4 to 7, low byte first.
  const auto riff = std::uint32_t(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[std::size_t(4 + i)] = std::uint8_t(riff >> (8 * i));
  return b;
}

// The process id keeps test processes running at the same time out of each other's files. The
// caller removes the directory.
std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vornhaul_audio_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TEST(WavReader, ReadsMonoAndStereoPcm16FromAFileOnDisk) {
  struct Case {
    int channels;
    int rate;
    std::vector<std::int16_t> samples;
  };
  // The mono samples include both ends of the 16-bit range, where a sign or scaling slip would
  // show. The stereo ones are interleaved, so six samples are three frames.
  const Case cases[] = {
      {1, 22050, {0, 1000, -1000, 32767, -32768}},
      {2, 44100, {1, -1, 200, -200, 30000, -30000}},
  };
  const auto dir = TempDir("wav");
  for (const Case& c : cases) {
    const auto file = dir / ("tone" + std::to_string(c.channels) + ".wav");
    const auto bytes = MakeWav(c.channels, c.rate, 16, c.samples);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the reader opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const engine::AudioClip clip = *engine::WavReader::Read(file, "sounds/tone.wav");
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.sampleRate(), c.rate);
    EXPECT_EQ(clip.samples(), c.samples);
    EXPECT_EQ(clip.frames(), c.samples.size() / std::size_t(c.channels));
    // The name comes from the content path given to Read, not from the file on disk, which is
    // tone1.wav or tone2.wav.
    EXPECT_EQ(clip.name(), "tone");
  }
  std::filesystem::remove_all(dir);
}

TEST(WavReader, RefusesWhatItCannotPlayWithTheFileNamed) {
  // In order: a file cut off after its tag, 8-bit samples, three channels, and sample rates far
  // too low and far too high.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {'R', 'I', 'F', 'F'},
      MakeWav(1, 22050, 8, {}),
      MakeWav(3, 22050, 16, {1, 2, 3}),
      MakeWav(1, 1, 16, {1, 2, 3}),
      MakeWav(1, 2000000000, 16, {1, 2, 3}),
  };
  for (const auto& bytes : bad) {
    if (const auto loaded = engine::WavReader::Parse(bytes, "sounds/bad.wav"); loaded.ok()) {
      ADD_FAILURE() << "accepted a file it cannot play";
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_EQ(e.file(), "sounds/bad.wav");
    }
  }
}

TEST(AudioClipLoader, ASoundAssetCanPointAtARecordingBesideIt) {
  const auto dir = TempDir("content");
  std::filesystem::create_directories(dir / "sounds");
  const auto bytes = MakeWav(1, 8000, 16, {5, 6, 7});
  std::ofstream(dir / "sounds" / "horn.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(dir / "sounds" / "horn.json") << R"({"file": "horn.wav"})";
  std::ofstream(dir / "sounds" / "escape.json") << R"({"file": "../horn.wav"})";
  engine::AssetRegistry registry{engine::ContentDirectory(dir)};
  const auto clip = *registry.Load<engine::AudioClip>("sounds/horn");
  EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{5, 6, 7}));
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_FALSE(registry.Load<engine::AudioClip>("sounds/escape").ok());
  std::filesystem::remove_all(dir);
}

TEST(AudioSynth, EveryShippedSoundIsDeterministicAudibleAndOfItsLength) {
  struct Case {
    const char* path;
    double minSeconds;
    double maxSeconds;
  };
  const Case cases[] = {
      {"sounds/engine", 1.5, 2.5},     {"sounds/screech", 1.0, 2.0}, {"sounds/shot", 0.2, 1.0},
      {"sounds/explosion", 1.5, 3.0},  {"sounds/flame", 1.5, 2.5},   {"sounds/spray", 1.0, 2.0},
      {"sounds/zap", 0.2, 0.6},        {"sounds/zombie1", 0.5, 2.0}, {"sounds/zombie2", 0.5, 2.0},
      {"sounds/zombie3", 0.5, 2.0},    {"sounds/pickup", 0.2, 1.0},  {"sounds/click", 0.02, 0.2},
      {"sounds/music1", 60.0, 90.0},   {"sounds/music2", 60.0, 90.0}, {"sounds/music3", 60.0, 90.0},
  };
  for (const Case& c : cases) {
    // Two registries: each loads and synthesises the file on its own.
    engine::AssetRegistry first{engine::ContentDirectory(engine::Content::DefaultRoot())};
    engine::AssetRegistry second{engine::ContentDirectory(engine::Content::DefaultRoot())};
    const auto a = *first.Load<engine::AudioClip>(c.path);
    const auto b = *second.Load<engine::AudioClip>(c.path);
    // Two separate clips are needed here; comparing one shared clip with itself would prove
    // nothing about determinism.
    ASSERT_NE(a.get(), b.get());
    // A music track renders only when first read, but its length is known before.
    const double length = a->length();
    EXPECT_EQ(a->samples(), b->samples()) << c.path;
    EXPECT_EQ(a->samples().size(), a->frames() * std::size_t(a->channels())) << c.path;
    // The samples have been read by now, so this compares the length promised beforehand with the
    // one after rendering.
    EXPECT_EQ(a->length(), length) << c.path;
    EXPECT_GE(length, c.minSeconds) << c.path;
    EXPECT_LE(length, c.maxSeconds) << c.path;
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in 16 bits. The bar of 8000 is
    // about a quarter of full scale.
    for (std::int16_t s : a->samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000) << c.path;
  }
}

TEST(AudioSynth, TheSeedChangesTheSoundAndBadRecipesNameTheirField) {
  const engine::Json one = {{"synth", "zombie_voice"}, {"seed", 1}};
  const engine::Json two = {{"synth", "zombie_voice"}, {"seed", 2}};
  EXPECT_NE(engine::AudioSynth::Generate(one, "a", "sounds/a.json")->samples(),
            engine::AudioSynth::Generate(two, "b", "sounds/b.json")->samples());
  struct Case {
    engine::Json json;
    const char* field;
  };
  // A recipe with no synth at all must blame the same field as one with an unknown synth.
  const Case cases[] = {
      {{{"synth", "kazoo"}}, "synth"},
      {{{"volume", 1}}, "synth"},
      {{{"synth", "music"}, {"tempo", 500}}, "tempo"},
      {{{"synth", "music"}, {"progression", {1, 9}}}, "progression"},
      {{{"synth", "shot"}, {"sampleRate", 100}}, "sampleRate"},
      // A sound is rendered whole at load: lengths and pitches that would take gigabytes, hours or
      // divide by zero are refused before a sample is made.
      {{{"synth", "explosion"}, {"duration", 1e6}}, "duration"},
      {{{"synth", "shot"}, {"duration", 1e5}}, "duration"},
      {{{"synth", "click"}, {"duration", 0}}, "duration"},
      {{{"synth", "zombie_voice"}, {"duration", "long"}}, "duration"},
      {{{"synth", "engine_loop"}, {"frequency", 0}}, "frequency"},
      {{{"synth", "zap"}, {"to", -150}}, "to"},
      {{{"synth", "shot"}, {"decay", 1e9}}, "decay"},
      {{{"synth", "pickup"}, {"note", 1000}}, "note"},
      {{{"synth", "music"}, {"duration", 1e6}}, "duration"},
      {{{"synth", "music"}, {"key", 1e300}}, "key"},
      {{{"synth", "music"}, {"progression", std::vector<int>(10000, 1)}}, "progression"},
  };
  for (const Case& c : cases) {
    if (const auto loaded = engine::AudioSynth::Generate(c.json, "x", "sounds/x.json"); loaded.ok()) {
      ADD_FAILURE() << c.json.dump();
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_EQ(e.field(), c.field) << c.json.dump();
      EXPECT_EQ(e.file(), "sounds/x.json");
    }
  }
}
