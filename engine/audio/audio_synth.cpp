#include "engine/audio/audio_synth.h"

#include <functional>
#include <map>

#include "engine/audio/music_synth.h"
#include "engine/audio/synth_dsp.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"

namespace engine {
namespace {

using D = SynthDsp;

// What a recipe may be given. A sound is rendered whole at load, so its length is memory and load
// time: a minute is far beyond any effect (they last seconds), where a day would not fit in memory.
constexpr ValueRange kDuration = ValueRange::Above(0.0, 60.0);
constexpr ValueRange kFrequency = ValueRange::Closed(1.0, 20000.0);  // hertz, what ears hear
constexpr ValueRange kDecay = ValueRange::Above(0.0, 60.0);
constexpr ValueRange kAmount = ValueRange::Closed(0.0, 10.0);
constexpr ValueRange kMidiNote = ValueRange::Closed(0.0, 127.0);

struct Params {
  const Json& json;
  ReadContext& context;
  float rate;
  Random random;
  float Get(const char* key, float fallback, const ValueRange& range) const {
    return json_numbers::FloatOr(json, key, fallback, context, range);
  }
  std::size_t Frames(float seconds) const { return std::size_t(std::max(0.0f, seconds) * rate); }
};

// Engine loop: a firing pulse train with harmonics, a rough exhaust noise and a slow wobble. The
// game changes the source's pitch with rpm, so the clip is one steady idle-to-mid note. Its length
// holds a whole number of firing periods so the loop point does not beat.
std::vector<float> EngineLoop(Params& p) {
  const float base = p.Get("frequency", 55.0f, kFrequency);
  const float seconds = std::round(p.Get("duration", 2.0f, kDuration) * base) / base;
  const std::size_t frames = p.Frames(seconds), fade = p.Frames(0.05f);
  const float roughness = p.Get("roughness", 0.35f, kAmount);
  std::vector<float> out(frames + fade);
  D::OnePole rumble;
  D::Svf body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / p.rate;
    const float phase = D::Wrap(base * t);
    const float pulse = std::exp(-phase * 6.0f) - 0.17f;  // each cylinder firing: a sharp knock
    const float tone = 0.5f * D::Saw(D::Wrap(base * 0.5f * t)) + 0.3f * D::Sine(D::Wrap(base * 2.0f * t));
    const float noise = rumble.Low(D::Noise(p.random), 400.0f, p.rate) * (0.6f + pulse);
    body.Run(pulse + 0.4f * tone + roughness * 3.0f * noise, base * 6.0f, 1.5f, p.rate);
    out[i] = body.low;
  }
  return D::Loop(out, frames);
}

// Tyre screech: narrow resonant noise around a wavering squeal tone; loops while the car slides.
std::vector<float> Screech(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 1.5f, kDuration)), fade = p.Frames(0.1f);
  const float pitch = p.Get("frequency", 1400.0f, kFrequency);
  std::vector<float> out(frames + fade);
  D::Svf band;
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / p.rate;
    const float f = pitch * (1.0f + 0.04f * D::Sine(D::Wrap(7.3f * t)) + 0.02f * D::Sine(D::Wrap(2.1f * t)));
    phase = D::Wrap(phase + f / p.rate);
    band.Run(D::Noise(p.random), f, 12.0f, p.rate);
    out[i] = 0.6f * D::Triangle(phase) + 0.8f * band.band;
  }
  return D::Loop(out, frames);
}

// Gunshot: a crack of bright noise on a dropping low thump.
std::vector<float> Shot(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 0.4f, kDuration));
  const float decay = p.Get("decay", 0.06f, kDecay);
  std::vector<float> out(frames);
  D::OnePole tone;
  float phase = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / p.rate;
    phase = D::Wrap(phase + (60.0f + 140.0f * std::exp(-t * 30.0f)) / p.rate);
    const float crack = D::Noise(p.random) * D::Percussive(t, 0.001f, decay);
    const float thump = D::Sine(phase) * D::Percussive(t, 0.002f, decay * 2.0f);
    out[i] = tone.Low(crack, 5000.0f, p.rate) + 0.8f * thump;
  }
  return out;
}

// Explosion: a long rumble of darkening noise with a deep boom under it.
std::vector<float> Explosion(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 2.2f, kDuration));
  const float decay = p.Get("decay", 0.6f, kDecay);
  std::vector<float> out(frames);
  D::OnePole low, sub;
  float phase = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / p.rate;
    const float env = D::Percussive(t, 0.005f, decay);
    phase = D::Wrap(phase + (35.0f + 50.0f * std::exp(-t * 4.0f)) / p.rate);
    const float cutoff = 200.0f + 3000.0f * std::exp(-t * 5.0f);
    const float noise = low.Low(D::Noise(p.random), cutoff, p.rate);
    out[i] = env * (1.6f * noise + 0.7f * D::Sine(phase) + sub.Low(D::Noise(p.random), 80.0f, p.rate) * 3.0f);
  }
  return out;
}

// Flame thrower: soft roaring noise whose loudness flickers like a fire.
std::vector<float> FlameLoop(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 2.0f, kDuration)), fade = p.Frames(0.2f);
  std::vector<float> out(frames + fade);
  D::OnePole roar, flicker;
  D::Svf hiss;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float level = 0.6f + 4.0f * flicker.Low(D::Noise(p.random), 6.0f, p.rate);
    const float n = D::Noise(p.random);
    hiss.Run(n, 2500.0f, 0.7f, p.rate);
    out[i] = level * (roar.Low(n, 500.0f, p.rate) * 2.5f + 0.15f * hiss.band);
  }
  return D::Loop(out, frames);
}

// Water or acid spray: a steady bright hiss.
std::vector<float> SprayLoop(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 1.5f, kDuration)), fade = p.Frames(0.15f);
  const float cutoff = p.Get("frequency", 3000.0f, kFrequency);
  std::vector<float> out(frames + fade);
  D::Svf filter;
  D::OnePole wobble;
  for (std::size_t i = 0; i < out.size(); ++i) {
    filter.Run(D::Noise(p.random), cutoff, 0.8f, p.rate);
    out[i] = filter.high * (0.8f + 2.0f * wobble.Low(D::Noise(p.random), 3.0f, p.rate));
  }
  return D::Loop(out, frames);
}

// Electric zap: a buzzing square that sweeps down, with crackle.
std::vector<float> Zap(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 0.35f, kDuration));
  const float from = p.Get("from", 1800.0f, kFrequency), to = p.Get("to", 150.0f, kFrequency);
  std::vector<float> out(frames);
  float phase = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / p.rate, k = float(i) / float(frames);
    phase = D::Wrap(phase + (from * std::pow(to / from, k)) / p.rate);
    const float crackle = p.random.value() < 0.02f ? D::Noise(p.random) : 0.0f;
    out[i] = D::Percussive(t, 0.003f, 0.12f) * (0.6f * D::Square(phase, 0.3f) + crackle);
  }
  return out;
}

// Zombie voice: a rough, jittery glottal saw through two vowel formants that close over the groan.
std::vector<float> ZombieVoice(Params& p) {
  const float seconds = p.Get("duration", 1.2f, kDuration);
  const std::size_t frames = p.Frames(seconds);
  const float pitch = p.Get("pitch", 85.0f, kFrequency), formant = p.Get("formant", 600.0f, kFrequency);
  std::vector<float> out(frames);
  D::Svf f1, f2;
  D::OnePole jitter;
  float phase = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / p.rate, k = t / seconds;
    const float f = pitch * (1.0f - 0.25f * k) * (1.0f + 6.0f * jitter.Low(D::Noise(p.random), 30.0f, p.rate));
    phase = D::Wrap(phase + f / p.rate);
    const float source = D::Saw(phase) + 0.3f * D::Noise(p.random);
    const float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (seconds - t) / 0.25f);
    f1.Run(source, formant * (1.0f - 0.3f * k), 5.0f, p.rate);
    f2.Run(source, formant * 2.2f, 6.0f, p.rate);
    out[i] = env * (f1.band + 0.5f * f2.band);
  }
  return out;
}

// Pickup: two quick rising bell notes.
std::vector<float> Pickup(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 0.45f, kDuration));
  const float note = p.Get("note", 76.0f, kMidiNote);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / p.rate;
    const float a = D::Sine(D::Wrap(D::MidiToHz(note) * t)) * D::Percussive(t, 0.004f, 0.1f);
    const float b = D::Sine(D::Wrap(D::MidiToHz(note + 7.0f) * t)) * D::Percussive(t - 0.09f, 0.004f, 0.15f);
    const float shimmer = 0.2f * D::Sine(D::Wrap(D::MidiToHz(note + 19.0f) * t)) * D::Percussive(t - 0.09f, 0.004f, 0.06f);
    out[i] = a + b + shimmer;
  }
  return out;
}

// UI click: a tiny tick of filtered noise and a high blip.
std::vector<float> Click(Params& p) {
  const std::size_t frames = p.Frames(p.Get("duration", 0.05f, kDuration));
  const float tone = p.Get("frequency", 2000.0f, kFrequency);
  std::vector<float> out(frames);
  D::Svf band;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = float(i) / p.rate;
    band.Run(D::Noise(p.random), tone * 1.5f, 2.0f, p.rate);
    out[i] = D::Percussive(t, 0.0005f, 0.008f) * (0.7f * D::Sine(D::Wrap(tone * t)) + band.band);
  }
  return out;
}

using Recipe = std::vector<float> (*)(Params&);
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"engine_loop", EngineLoop}, {"screech", Screech}, {"shot", Shot},           {"explosion", Explosion},
      {"flame_loop", FlameLoop},   {"spray_loop", SprayLoop}, {"zap", Zap},       {"zombie_voice", ZombieVoice},
      {"pickup", Pickup},          {"click", Click}};
  return recipes;
}

}  // namespace

const char* const* AudioSynth::Kinds() {
  static const char* const kinds[] = {"engine_loop", "screech", "shot",   "explosion", "flame_loop", "spray_loop",
                                      "zap",         "zombie_voice", "pickup", "click", "music",      nullptr};
  return kinds;
}

LoadResult<AudioClip> AudioSynth::Generate(const Json& json, const std::string& name, const std::string& shownName) {
  return GuardLoadOf(shownName, [&] { return GenerateNow(json, name, shownName); });
}

AudioClip AudioSynth::GenerateNow(const Json& json, const std::string& name, const std::string& shownName) {
  auto fail = [&](const std::string& field, const std::string& message) {
    throw LoadError(shownName, "", field, message);
  };
  if (!json.is_object() || !json.contains("synth") || !json["synth"].is_string()) {
    fail("synth", "a synthesised sound names its kind in \"synth\"");
  }
  const std::string kind = json["synth"].get<std::string>();
  ReadContext context(shownName);
  const int rate = json_numbers::IntOr(json, "sampleRate", kind == "music" ? 32000 : 22050, context,
                                       ValueRange::Closed(8000, 48000));
  const std::uint64_t seed = json_numbers::UnsignedOr(json, "seed", 1, context);
  const float peak = std::clamp(json_numbers::FloatOr(json, "volume", 0.8f, context, ValueRange::Closed(0.0, 1.0)), 0.0f, 1.0f);
  if (kind == "music") return MusicSynth::Generate(json, name, rate, seed, peak, shownName);
  const auto recipe = Recipes().find(kind);
  if (recipe == Recipes().end()) {
    std::string known;
    for (const char* const* k = Kinds(); *k != nullptr; ++k) known += std::string(known.empty() ? "" : ", ") + *k;
    fail("synth", "unknown synth '" + kind + "' (known: " + known + ")");
  }
  Params params{json, context, float(rate), Random(seed)};
  const std::vector<float> samples = recipe->second(params);
  if (samples.empty()) fail("duration", "gives no samples");
  return AudioClip(name, rate, 1, D::ToPcm(samples, peak));
}

}  // namespace engine
