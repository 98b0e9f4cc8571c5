/*
 * Maps an SDL keycode to a name in two ways: runs of consecutive codes are computed, the rest are
 * looked up in a table.
 */
#include "engine/app/key_names.h"

#include <SDL.h>

#include <unordered_map>

namespace engine {

std::string KeyNames::Of(int key) {
  // SDL's codes for letters and digits are their ASCII characters, lower case for letters, so the
  // code itself is the name: SDLK_w gives "w".
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char(key));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char(key));
  // The codes F1 to F12 are consecutive: SDLK_F5 is 4 past SDLK_F1, which gives "f5".
  if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
  // Built once, on the first call that gets this far.
  static const std::unordered_map<int, const char*> named = {
      {SDLK_SPACE, "space"},        {SDLK_RETURN, "enter"},       {SDLK_TAB, "tab"},
      {SDLK_BACKQUOTE, "backquote"}, {SDLK_QUOTE, "quote"},       {SDLK_SEMICOLON, "semicolon"},
      {SDLK_COMMA, "comma"},        {SDLK_PERIOD, "period"},      {SDLK_SLASH, "slash"},
      {SDLK_BACKSLASH, "backslash"}, {SDLK_LEFTBRACKET, "leftBracket"}, {SDLK_RIGHTBRACKET, "rightBracket"},
      {SDLK_MINUS, "minus"},        {SDLK_EQUALS, "equals"},      {SDLK_ESCAPE, "escape"},
      {SDLK_BACKSPACE, "backspace"}, {SDLK_LSHIFT, "leftShift"},  {SDLK_RSHIFT, "rightShift"},
      {SDLK_LALT, "leftAlt"},       {SDLK_RALT, "rightAlt"},      {SDLK_LCTRL, "leftCtrl"},
      {SDLK_RCTRL, "rightCtrl"},    {SDLK_LGUI, "leftMeta"},      {SDLK_RGUI, "rightMeta"},
      {SDLK_UP, "upArrow"},         {SDLK_DOWN, "downArrow"},     {SDLK_LEFT, "leftArrow"},
      {SDLK_RIGHT, "rightArrow"},   {SDLK_INSERT, "insert"},      {SDLK_DELETE, "delete"},
      {SDLK_HOME, "home"},          {SDLK_END, "end"},            {SDLK_PAGEUP, "pageUp"},
      {SDLK_PAGEDOWN, "pageDown"},  {SDLK_CAPSLOCK, "capsLock"},  {SDLK_KP_ENTER, "numpadEnter"},
      {SDLK_KP_PLUS, "numpadPlus"}, {SDLK_KP_MINUS, "numpadMinus"}, {SDLK_KP_MULTIPLY, "numpadMultiply"},
      {SDLK_KP_DIVIDE, "numpadDivide"}, {SDLK_KP_PERIOD, "numpadPeriod"}};
  // SDL puts keypad 0 after keypad 9, so it falls outside this run and has its own line.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "numpad" + std::to_string(key - SDLK_KP_1 + 1);
  if (key == SDLK_KP_0) return "numpad0";
  const auto it = named.find(key);
  return it != named.end() ? it->second : "";
}

}  // namespace engine
