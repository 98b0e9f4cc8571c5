/*
 * Turns a JSON recipe into a music clip in two stages. Generate reads and checks the fields and
 * fixes the length, so a bad recipe fails at load; the lambda given to AudioClip later composes
 * the track bar by bar. Track adds each note, kick and hiss into one mono buffer, which is scaled
 * to `peak` at the end. Musical choices and noise share Track's one seeded Random, so adding,
 * removing or reordering a draw changes everything drawn after it.
 */
#include "engine/audio/music_synth.h"

#include "engine/audio/synth_dsp.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"

namespace engine {
namespace {

using D = SynthDsp;

enum class Wave { Sine, Triangle, Square, Saw };

struct Track {
  std::vector<float> out;
  float rate;
  Random random;

  // Notes are rendered one by one into the mix; a note past the end is cut there.
  void Note(float start, float length, float midi, Wave wave, float gain, float attack, float release, float cutoff) {
    const float hz = D::MidiToHz(midi);
    const auto first = std::size_t(start * rate);
    // The release is added after `length`, so a note rings on into whatever starts next.
    const auto count = std::size_t((length + release) * rate);
    D::OnePole filter;
    float phase = 0.0f, detuned = 0.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const float t = float(i) / rate;
      float env = std::min(1.0f, t / attack);
      if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / release);
      phase = D::Wrap(phase + hz / rate);
      // The second saw runs 0.6% sharp, so the pair beats slowly: 220 Hz against 221.32 Hz swells
      // about 1.3 times a second.
      detuned = D::Wrap(detuned + hz * 1.006f / rate);
      float s = 0.0f;
      switch (wave) {
        case Wave::Sine: s = D::Sine(phase); break;
        case Wave::Triangle: s = D::Triangle(phase); break;
        case Wave::Square: s = 0.6f * D::Square(phase, 0.35f); break;
        case Wave::Saw: s = 0.5f * (D::Saw(phase) + D::Saw(detuned)); break;
      }
      out[first + i] += gain * env * filter.Low(s, cutoff, rate);
    }
  }

  void Kick(float start, float gain) {
    const auto first = std::size_t(start * rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < std::size_t(0.3f * rate) && first + i < out.size(); ++i) {
      const float t = float(i) / rate;
      // The pitch falls from 155 Hz towards 45 Hz, passing about 48 Hz after 0.1 s. Phase is
      // accumulated because multiplying a changing frequency by t would bend the sweep.
      phase = D::Wrap(phase + (45.0f + 110.0f * std::exp(-t * 35.0f)) / rate);
      out[first + i] += gain * D::Sine(phase) * D::Percussive(t, 0.001f, 0.12f);
    }
  }

  void Hiss(float start, float gain, float decay, float cutoff, float tone) {
    const auto first = std::size_t(start * rate);
    D::Svf filter;
    // Six decay times bring the envelope down to about 0.0025, so the cut is not heard. Each
    // sample draws from the shared Random, so the same seed at another sample rate composes
    // differently after the first hiss. A `tone` of 0 leaves noise alone.
    for (std::size_t i = 0; i < std::size_t(decay * 6.0f * rate) && first + i < out.size(); ++i) {
      const float t = float(i) / rate;
      filter.Run(D::Noise(random), cutoff, 0.9f, rate);
      const float body = tone > 0.0f ? 0.5f * D::Sine(D::Wrap(tone * t)) : 0.0f;
      out[first + i] += gain * D::Percussive(t, 0.001f, decay) * (filter.high + body);
    }
  }
};

constexpr std::size_t kMostChords = 16;
// Semitones above the key note for each of the seven scale degrees.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

}  // namespace

AudioClip MusicSynth::Generate(const Json& json, const std::string& name, int sampleRate, std::uint64_t seed,
                               float peak, const std::string& shownName) {
  auto fail = [&](const std::string& field, const std::string& message) {
    throw LoadError(shownName, "", field, message);
  };
  ReadContext context(shownName);
  const float tempo = json_numbers::FloatOr(json, "tempo", 110.0f, context, ValueRange::Closed(40.0, 240.0));
  const int key = json_numbers::IntOr(json, "key", 57, context, ValueRange::Closed(0, 127));
  std::string mode = "minor";
  if (const auto it = json.find("mode"); it != json.end()) {
    if (!it->is_string()) fail("mode", "is \"major\" or \"minor\"");
    mode = it->get<std::string>();
  }
  if (mode != "major" && mode != "minor") fail("mode", "is \"major\" or \"minor\"");
  const int* scale = mode == "major" ? kMajor : kMinor;
  std::vector<int> progression{1, 6, 4, 5};
  if (const auto it = json.find("progression"); it != json.end()) {
    ReadContext::FieldScope scope(context, "progression");
    if (!it->is_array()) context.Fail("is a list of scale degrees 1 to 7");
    progression.clear();
    // Reads at most 17 entries, just enough for the size check below to reject a longer list
    // without walking it all.
    for (std::size_t i = 0; i < it->size() && i <= kMostChords; ++i) {
      ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
      progression.push_back(json_numbers::ToInt((*it)[i], context));
    }
  }
  // A track is whole passes of the progression, rendered in full when first played: each chord
  // adds a bar to the shortest track, so a list of thousands would take gigabytes. Sixteen is four
  // times any song's.
  if (progression.empty() || progression.size() > kMostChords) fail("progression", "holds 1 to 16 chords");
  for (int degree : progression)
    if (degree < 1 || degree > 7) fail("progression", "holds scale degrees 1 to 7");
  const float minimum = json_numbers::FloatOr(json, "duration", 64.0f, context, ValueRange::Closed(1.0, 600.0));

  const float beat = 60.0f / tempo, bar = 4.0f * beat, step = beat / 4.0f;
  // Whole passes of the progression, so the loop point falls where the harmony starts over.
  const auto passLength = float(progression.size()) * bar;
  // With the defaults a bar is 2.18 s and a pass of four chords 8.73 s; 64 / 8.73 is 7.3, so 8
  // passes make 32 bars, about 69.8 s.
  const int passes = int(std::ceil(minimum / passLength));
  const int bars = passes * int(progression.size());
  const auto frames = std::size_t(std::ceil(float(bars) * bar * float(sampleRate)));
  // Rendered when first played or read: a level's tracks cost nothing where nobody hears them.
  return AudioClip(name, sampleRate, 1, frames, [=] {
    // Everything used in here is a copy, because rendering happens after Generate has returned;
    // `scale` stays valid as it points at a static table.
    Track track{std::vector<float>(frames), float(sampleRate), Random(seed)};

    // Gives a MIDI note. In key 57 minor, degree 8 at octave 0 wraps to 1 and carries one octave:
    // 57 + 12 + 2 = 71. Subtracting `wrapped` first makes the division exact, so negative degrees
    // land in the right octave too.
    auto pitchOf = [&](int degree, int octave) {  // scale degree counted from 0, any size
      const int wrapped = ((degree % 7) + 7) % 7;
      return float(key + 12 * (octave + (degree - wrapped) / 7) + scale[wrapped]);
    };
    const int arpShape = track.random.Range(0, 3);  // up, down or up-and-down, per track
    int lead = 7;                                    // the lead's scale degree, wandering
    for (int b = 0; b < bars; ++b) {
      const float t0 = float(b) * bar;
      const int root = progression[std::size_t(b) % progression.size()] - 1;
      // Sections last eight bars: section 2 (bars 16 to 23) adds the lead, section 3 (24 to 31)
      // drops the arpeggio and the backbeat. The intro is bars 0 and 1 alone and does not return
      // when the sections start over at bar 32.
      const int section = (b / 8) % 4;  // intro-ish, groove, lead, breakdown; then again
      const bool intro = b < 2;
      // Stacked thirds within the scale; a degree past 6 is carried into the next octave by
      // pitchOf.
      const int chord[3] = {root, root + 2, root + 4};

      // The release carries each pad chord past the bar line, so it fades under the next one.
      for (int c : chord) track.Note(t0, bar * 0.95f, pitchOf(c, 0), Wave::Saw, 0.07f, 0.3f, 0.4f, 1200.0f);

      if (!intro) {
        for (int e = 0; e < 8; ++e) {  // bass in eighths, root with the odd fifth or octave
          const int r = track.random.Range(0, 8);
          const int degree = r == 0 ? root + 4 : r == 1 ? root + 7 : root;
          track.Note(t0 + float(e) * 2.0f * step, step * 1.6f, pitchOf(degree, -2), Wave::Square, 0.22f, 0.005f, 0.05f, 600.0f);
        }
      }

      if (section != 3) {
        for (int s = 0; s < 16; ++s) {
          // The first two shapes repeat every three steps against accents every four, so the
          // accent moves through the chord's notes; the third goes 0, 1, 2, 1.
          const int i = arpShape == 0 ? s % 3 : arpShape == 1 ? 2 - s % 3 : (s % 4 == 3 ? 1 : s % 4);
          const float gain = (s % 4 == 0 ? 0.12f : 0.08f) * (intro ? 0.6f : 1.0f);
          track.Note(t0 + float(s) * step, step * 0.7f, pitchOf(chord[i], 1), Wave::Triangle, gain, 0.003f, 0.08f, 4000.0f);
        }
      }

      if (section == 2) {
        for (int e = 0; e < 8; ++e) {
          if (track.random.value() < 0.3f) continue;  // rests keep it singable
          lead = std::clamp(lead + track.random.RangeInclusive(-2, 2), 3, 12);
          // Chord tones lie 0, 2 or 4 degrees above the root, so an odd distance moves up one:
          // root 3 and lead 6 give 7. This can reach 13, which the next clamp pulls back.
          if (e % 4 == 0) lead += (lead - chord[0]) % 2 == 0 ? 0 : 1;  // lean on chord tones on the beat
          track.Note(t0 + float(e) * 2.0f * step, step * 1.8f, pitchOf(lead, 1), Wave::Square, 0.09f, 0.01f, 0.1f, 2500.0f);
        }
      }

      if (!intro) {
        for (int s = 0; s < 16; ++s) {
          const float at = t0 + float(s) * step;
          // Kicks fall on beats 1 and 3, with a possible extra at step 10; the toned hiss marks
          // beats 2 and 4, and the short one plays eighths.
          if (s % 8 == 0 || (s == 10 && track.random.value() < 0.5f)) track.Kick(at, 0.5f);
          if (section != 3 && (s == 4 || s == 12)) track.Hiss(at, 0.25f, 0.08f, 1500.0f, 190.0f);
          if (s % 2 == 0) track.Hiss(at, track.random.Range(0.05f, 0.1f), 0.015f, 7000.0f, 0.0f);
        }
      }
    }
    // Scaling uses the loudest sample of the whole mix, so the gains above matter only relative to
    // each other and overlapping notes may sum past 1.
    return D::ToPcm(track.out, peak);
  });
}

}  // namespace engine
