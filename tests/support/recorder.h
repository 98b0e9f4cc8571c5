// A behaviour that writes each callback it receives into a shared journal, so tests can check the
// engine's call order as one list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Journal* journal = nullptr;
  std::string label;
  int fixedUpdates = 0;
  int updates = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (fixedUpdates++ == 0) Note("FixedUpdate");
  }
  void Update() override {
    if (updates++ == 0) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (journal != nullptr) journal->push_back(label + "." + what);
  }
};

/// Adds a recorder labelled `label` to `go`, writing to `journal`; its Awake is recorded too.
inline Recorder* AddRecorder(engine::GameObject& go, Journal& journal, std::string label) {
  // The journal must be set before Awake runs, which happens inside AddComponent on a live object.
  struct Primed : Recorder {
    Primed(Journal* j, std::string l) {
      journal = j;
      label = std::move(l);
    }
  };
  return go.AddComponent<Primed>(&journal, std::move(label));
}

}  // namespace test
