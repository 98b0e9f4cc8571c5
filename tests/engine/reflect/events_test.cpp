/*
 * Reads a scene whose Everything component has calls wired to a Receiver, fires its two events and
 * compares the journal that the called methods write to. The journal is shared by all Receivers,
 * so it is cleared before each round. The rounds build on one another: listeners added in the
 * first two are still there until removed, and the target is destroyed last.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "temp_content.h"
#include "test_types.h"

using engine::GameObject;
using reflect_test::Everything;
using reflect_test::Receiver;

TEST(WiredEvents, WiredCallsRunInOrderWithTheirArgumentsThenCodeListeners) {
  engine::Runtime runtime;
  reflect_test::TempContent folder;
  folder.Write("scenes/Main.json", R"j({"objects": [
    {"id": 1, "name": "Button", "components": [
      {"type": "Receiver", "id": 2},
      {"type": "Everything", "fields": {
        "onClick": [
          {"target": {"ref": 2}, "method": "Ping"},
          {"target": {"ref": 2}, "method": "SetInt", "argument": 7},
          {"target": {"ref": 1, "component": "Receiver"}, "method": "SetName", "argument": "Garage"},
          {"target": {"ref": 2}, "method": "Pick", "argument": {"ref": 1}},
          {"target": {"ref": 2}, "method": "SetFloat", "argument": 2}],
        "onValue": [
          {"target": {"ref": 2}, "method": "SetFloat"},
          {"target": {"ref": 2}, "method": "SetFloat", "argument": 2.5}]}}]}]})j");
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(folder.root());
  engine::Content& content = *contentOwner;
  auto roots = *content.ReadScene("Main");
  auto* button = roots[0]->GetComponent<Everything>();
  auto& journal = Receiver::journal();
  journal.clear();

  button->onClick.AddListener([&] { journal.push_back("listener"); });
  button->onClick.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"Ping", "SetInt 7", "SetName Garage", "Pick Button",
                                               "SetFloat 2.000000", "listener"}));

  journal.clear();
  button->onValue.AddListener([&](float v) { journal.push_back("listener " + std::to_string(v)); });
  button->onValue.Invoke(0.75f);
  EXPECT_EQ(journal, (std::vector<std::string>{"SetFloat 0.750000", "SetFloat 2.500000", "listener 0.750000"}));

  journal.clear();
  // Takes away the code listener but not the five wired calls.
  button->onClick.RemoveAllListeners();
  button->onClick.Invoke();
  EXPECT_EQ(journal.size(), 5u);
  EXPECT_EQ(journal.back(), "SetFloat 2.000000");

  // A destroyed target is skipped, not called.
  journal.clear();
  engine::Object::DestroyImmediate(roots[0]->GetComponent<Receiver>());
  button->onClick.Invoke();
  EXPECT_TRUE(journal.empty());
}
