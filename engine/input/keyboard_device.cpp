/*
 * Keeps the state of each key in three parallel lists indexed by one fixed table of names. SetKey
 * records changes as they arrive, BeginFrame turns the presses gathered since the last frame into
 * this frame's taps, and Read reports a key that is down or tapped. BeginFrame has to run once per
 * frame before the keys are read, or a short tap is missed.
 */
#include "engine/input/keyboard_device.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// The either-side keys come first so that their indices are fixed for Read.
constexpr int kShift = 0;
constexpr int kCtrl = 1;
constexpr int kAlt = 2;
constexpr int kMeta = 3;

// Built on the first call and unchanged afterwards, so the views KeyName returns stay valid. The
// order sets the indices: the four either-side keys take 0 to 3, the letters 4 to 29 and the
// digits 30 to 39, so "w" is 26.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"shift", "ctrl", "alt", "meta"};
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (int i = 1; i <= 12; ++i) n.push_back("f" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) n.push_back("numpad" + std::to_string(i));
    for (const char* name :
         {"space", "enter", "tab", "backquote", "quote", "semicolon", "comma", "period", "slash", "backslash",
          "leftBracket", "rightBracket", "minus", "equals", "escape", "backspace", "leftShift", "rightShift",
          "leftAlt", "rightAlt", "leftCtrl", "rightCtrl", "leftMeta", "rightMeta", "upArrow", "downArrow",
          "leftArrow", "rightArrow", "insert", "delete", "home", "end", "pageUp", "pageDown", "capsLock",
          "numLock", "printScreen", "scrollLock", "pause", "numpadEnter", "numpadPlus", "numpadMinus",
          "numpadMultiply", "numpadDivide", "numpadPeriod", "numpadEquals", "contextMenu"})
      n.emplace_back(name);
    return n;
  }();
  return names;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

KeyboardDevice::KeyboardDevice()
    : down_(Names().size(), false), pressed_(Names().size(), false), tapped_(Names().size(), false) {}

// A linear search that compares without regard to case, so "LeftShift" finds "leftShift".
int KeyboardDevice::KeyIndex(std::string_view name) {
  const std::vector<std::string>& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameName(names[i], name)) return static_cast<int>(i);
  return -1;
}

std::string_view KeyboardDevice::KeyName(int index) {
  return index >= 0 && index < keyCount() ? std::string_view(Names()[static_cast<std::size_t>(index)]) : std::string_view();
}

int KeyboardDevice::keyCount() { return static_cast<int>(Names().size()); }

bool KeyboardDevice::SetKey(std::string_view keyName, bool down) {
  const int index = KeyIndex(keyName);
  // The either-side keys are read from their two sides; setting one directly would leave it stuck.
  if (index < 0 || index <= kMeta) return false;
  down_[static_cast<std::size_t>(index)] = down;
  // Remembered apart from the held state, so a release before the next frame start does not erase
  // the press.
  if (down) pressed_[static_cast<std::size_t>(index)] = true;
  return true;
}

void KeyboardDevice::BeginFrame() {
  // A key pressed and released between two frame starts is no longer down but reads 1 for this one
  // frame. The swap reuses both buffers, and the old taps are then cleared so that they don't
  // return next frame.
  tapped_.swap(pressed_);
  pressed_.assign(pressed_.size(), false);
}

bool KeyboardDevice::IsDown(std::string_view keyName) const { return Read(KeyIndex(keyName)) > 0.0f; }

float KeyboardDevice::Read(int index) const {
  // The names passed here must exist in the table: KeyIndex gives -1 for an unknown one, which the
  // cast would turn into a huge index.
  auto held = [this](const char* name) { return Held(static_cast<std::size_t>(KeyIndex(name))); };
  switch (index) {
    case kShift: return held("leftShift") || held("rightShift") ? 1.0f : 0.0f;
    case kCtrl: return held("leftCtrl") || held("rightCtrl") ? 1.0f : 0.0f;
    case kAlt: return held("leftAlt") || held("rightAlt") ? 1.0f : 0.0f;
    case kMeta: return held("leftMeta") || held("rightMeta") ? 1.0f : 0.0f;
    default: break;
  }
  // Makes an unknown name read as not held, since IsDown passes on the -1 of KeyIndex.
  if (index < 0 || index >= keyCount()) return 0.0f;
  return Held(static_cast<std::size_t>(index)) ? 1.0f : 0.0f;
}

void KeyboardDevice::ReleaseAll() {
  // Presses and taps go too; otherwise a key could still read as held in this frame or the next.
  down_.assign(down_.size(), false);
  pressed_.assign(pressed_.size(), false);
  tapped_.assign(tapped_.size(), false);
}

}  // namespace engine
