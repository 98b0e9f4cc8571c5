/*
 * Lists, through macros, the fields and methods of the test types that reflection can reach, and
 * holds the journal that Receiver's methods append to.
 */
#include "test_types.h"

#include "engine/reflect/type_registry.h"

namespace reflect_test {

// One list for the whole process, built on first use, so entries stay from test to test until a
// caller clears it.
std::vector<std::string>& Receiver::journal() {
  static std::vector<std::string> calls;
  return calls;
}

VORNHAUL_STRUCT(Wheel) {
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(index);
  VORNHAUL_FIELD(mount);
}

// runtimeOnly is absent from this list, which is what keeps it out of the files.
VORNHAUL_COMPONENT(Everything, engine::Behaviour) {
  VORNHAUL_FIELD(flag);
  VORNHAUL_FIELD(count);
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(precise);
  VORNHAUL_FIELD(label);
  VORNHAUL_FIELD(mode);
  VORNHAUL_FIELD(v2);
  VORNHAUL_FIELD(v3);
  VORNHAUL_FIELD(v4);
  VORNHAUL_FIELD(turn);
  VORNHAUL_FIELD(tint);
  VORNHAUL_FIELD(target);
  VORNHAUL_FIELD(anchor);
  VORNHAUL_FIELD(peer);
  VORNHAUL_FIELD(numbers);
  VORNHAUL_FIELD(targets);
  VORNHAUL_FIELD(wheel);
  VORNHAUL_FIELD(wheels);
  VORNHAUL_FIELD(curve);
  VORNHAUL_FIELD(onClick);
  VORNHAUL_FIELD(onValue);
}

VORNHAUL_COMPONENT(Receiver, engine::Behaviour) {
  VORNHAUL_METHOD(Ping);
  VORNHAUL_METHOD(SetInt);
  VORNHAUL_METHOD(SetFloat);
  VORNHAUL_METHOD(SetName);
  VORNHAUL_METHOD(Pick);
}

}  // namespace reflect_test
