/*
 * Turns a sound file into a clip, choosing the decoder by extension, and registers the "sounds"
 * kind so that the asset registry loads clips through the same Load. Failures travel as thrown
 * LoadErrors inside LoadNow and ReadOgg, and Load's guard sits between them and the caller. A JSON
 * asset either names a recording beside it, which goes through LoadNow once more, or is handed to
 * the synthesiser.
 */
#include "engine/audio/audio_clip_loader.h"

#include <cstdlib>

#include "engine/audio/audio_synth.h"
#include "engine/audio/wav_reader.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"

// Last: the header leaves short macros behind that break the JSON library's templates.
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

std::string StemOf(const std::filesystem::path& file) { return file.stem().string(); }

// Registration is a side effect of initialising this constant, which nothing reads, hence
// maybe_unused.
[[maybe_unused]] const bool kSoundKind = [] {
  AssetRegistry::RegisterKind({"sounds", ".json", std::type_index(typeid(AudioClip)), "AudioClip",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 // The registry's loader yields an untyped pointer. The cast keeps
                                 // the shared ownership and the AudioClip deleter, and the
                                 // type_index given above records the real type.
                                 return std::static_pointer_cast<void>(Unwrap(AudioClipLoader::Load(file, shown)));
                               },
                               {".wav", ".ogg"}});
  return true;
}();

}  // namespace

AudioClip AudioClipLoader::ReadOgg(const std::filesystem::path& file, const std::string& shownName) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  // The decoder returns the frame count per channel and allocates `data` with malloc, so both
  // paths below release it with std::free. One second of stereo at 44100 Hz gives 44100 frames but
  // 88200 shorts.
  const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &data);
  if (frames < 0 || data == nullptr) throw LoadError(shownName, "", "", "is not a readable Ogg Vorbis file");
  if (channels != 1 && channels != 2) {
    std::free(data);
    throw LoadError(shownName, "", "", "has " + std::to_string(channels) + " channels; only mono or stereo");
  }
  std::vector<std::int16_t> samples(data, data + std::size_t(frames) * std::size_t(channels));
  std::free(data);
  return AudioClip(StemOf(file), rate, channels, std::move(samples));
}

LoadResult<std::shared_ptr<AudioClip>> AudioClipLoader::Load(const std::filesystem::path& file,
                                                             const std::string& shownName) {
  return GuardLoadOf(shownName, [&] { return LoadNow(file, shownName); });
}

std::shared_ptr<AudioClip> AudioClipLoader::LoadNow(const std::filesystem::path& file, const std::string& shownName) {
  const std::string extension = file.extension().string();
  if (extension == ".wav") return std::make_shared<AudioClip>(Unwrap(WavReader::Read(file, shownName)));
  if (extension == ".ogg") return std::make_shared<AudioClip>(ReadOgg(file, shownName));
  if (extension != ".json") throw LoadError(shownName, "", "", "is not a sound file (.wav, .ogg or .json)");
  const Json json = Unwrap(JsonFile::Read(file, shownName));
  if (json.is_object() && json.contains("file")) {
    if (!json["file"].is_string()) throw LoadError(shownName, "", "file", "names a .wav or .ogg file beside it");
    const std::string name = json["file"].get<std::string>();
    // Only a sibling: a content file never reaches outside its folder.
    if (!ContentDirectory::IsPlainPath(name) || name.find('/') != std::string::npos) {
      throw LoadError(shownName, "", "file", "'" + name + "' is not a file name beside the asset");
    }
    const std::filesystem::path target = file.parent_path() / name;
    const std::string targetExtension = target.extension().string();
    // Accepting just these two extensions also ends the recursion below after one step, since a
    // JSON asset can't point at another JSON asset, or at itself.
    if (targetExtension != ".wav" && targetExtension != ".ogg") {
      throw LoadError(shownName, "", "file", "'" + name + "' is not a .wav or .ogg file");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec)) throw LoadError(shownName, "", "file", "there is no '" + name + "'");
    // The sibling's shown name swaps the last path part: "sounds/alarm.json" naming "horn.ogg"
    // becomes "sounds/horn.ogg". Without a slash, rfind gives npos, and npos + 1 wraps to 0, which
    // leaves just the name.
    auto clip = LoadNow(target, shownName.substr(0, shownName.rfind('/') + 1) + name);
    // The samples are copied into a new clip so that it bears the asset's name ("alarm") and not
    // the recording's ("horn").
    return std::make_shared<AudioClip>(StemOf(file), clip->sampleRate(), clip->channels(), clip->samples());
  }
  return std::make_shared<AudioClip>(Unwrap(AudioSynth::Generate(json, StemOf(file), shownName)));
}

}  // namespace engine
