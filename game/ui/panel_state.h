// PanelState: one entry of a panel group's activeState list, the state a panel takes when the
// group is switched (true: open). Scene files write it as a plain true or false. It is a bool of
// its own because std::vector<bool> packs its bits and cannot hand the scene reader an element to
// read into.
#pragma once

#include "engine/reflect/value_types.h"

namespace game {

struct PanelState {
  bool open = false;

  // Converts both ways, so code reads and writes the list as bools: {true, false}.
  PanelState() = default;
  PanelState(bool isOpen) : open(isOpen) {}
  operator bool() const { return open; }
};

}  // namespace game

namespace engine {
template <> struct ValueTypeOf<game::PanelState> {
  using Type = WrapperType<game::PanelState, bool, &game::PanelState::open>;
};
}  // namespace engine
