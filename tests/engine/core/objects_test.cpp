/*
 * Checks the life of game objects: creation, lookup, parenting, copying, watching for movement and
 * destruction. GameObject::Create takes no runtime, yet its objects belong to the one the test
 * declared, so the runtime comes first. Destroy only marks an object, and a frame has to run
 * before it is freed; tests therefore hold a Ref across frames, which turns false once its target
 * is gone, where a plain pointer would dangle. Holder carries references in several shapes so that
 * copying can be checked on each.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Runtime;
using engine::Transform;

namespace {

// Has a reference to an object, one to a component, a list of them and one inside a nested struct,
// because a copy must find and redirect them all. The two ints are plain data that must come
// through unchanged.
struct Holder : engine::Behaviour {
  Ref<GameObject> target;
  Ref<Transform> child;
  std::vector<Ref<Holder>> peers;
  struct Pair {
    Ref<GameObject> a;
    int n = 0;
  } nested;
  int value = 0;
};

// Allows 1e-4 on each axis, since positions that pass through rotations and scales pick up
// rounding.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

}  // namespace

TEST(Objects, DestroyTakesEffectAtOnceAndFreesAtTheEndOfTheFrame) {
  Runtime runtime;
  GameObject* go = GameObject::Create("Doomed");
  GameObject* child = GameObject::Create("Child", &go->transform());
  Ref<GameObject> handle(go);
  Ref<GameObject> childHandle(child);
  // Object, child and component each get a handle, to show that destroying the parent frees all
  // three. The plain pointers must not be used once the frame has run.
  Ref<Holder> component(go->AddComponent<Holder>());

  Object::Destroy(go);
  EXPECT_TRUE(go->destroyPending());
  EXPECT_TRUE(child->destroyPending());
  EXPECT_TRUE(handle) << "still readable until the end of the frame";
  runtime.Frame(1.0 / 60.0);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(component);
  EXPECT_EQ(runtime.objectCount(), 0u);
}

TEST(Objects, DelayedDestroyWaitsForItsTime) {
  Runtime runtime;
  Ref<GameObject> handle(GameObject::Create("Later"));
  Object::Destroy(handle.get(), 0.5f);
  runtime.RunFrames(29);  // 0.483 s
  EXPECT_TRUE(handle);
  EXPECT_FALSE(handle->destroyPending());
  runtime.RunFrames(1);  // 0.5 s
  // Gone after the very frame in which the time is reached: the delayed destroy falls due and is
  // freed without a further frame.
  EXPECT_FALSE(handle);
}

TEST(Objects, DestroyingAComponentKeepsTheObject) {
  test::Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  GameObject* go = GameObject::Create("Keeper");
  Ref<test::Recorder> r(test::AddRecorder(*go, j, "R"));
  Object::Destroy(r.get());
  runtime.Frame(1.0 / 60.0);
  EXPECT_FALSE(r);
  EXPECT_EQ(go->GetComponent<test::Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "R.OnDestroy");
  Object::Destroy(&go->transform());  // refused, logged
  runtime.Frame(1.0 / 60.0);
  // The object survives both calls, the loss of its recorder and the attempt on its transform.
  EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST(Objects, InstantiateCopiesDeeplyAndRemapsInsideReferences) {
  Runtime runtime;
  GameObject* outside = GameObject::Create("Outside");
  GameObject* prefab = GameObject::CreateTemplate("Car");
  prefab->SetLayer(9);
  prefab->SetTag("Player");
  GameObject* wheel = GameObject::Create("Wheel", &prefab->transform());
  wheel->transform().SetLocalPosition({1, 0, 2});
  // The references below run from root to wheel, from wheel back to root and from root to itself.
  // No order of copying could have each target copied before whatever points to it.
  auto* rootHolder = prefab->AddComponent<Holder>();
  auto* wheelHolder = wheel->AddComponent<Holder>();
  rootHolder->target = outside;
  rootHolder->child = &wheel->transform();
  rootHolder->peers = {rootHolder, wheelHolder};
  rootHolder->nested.a = wheel;
  rootHolder->nested.n = 7;
  rootHolder->value = 42;
  wheelHolder->target = prefab;

  // The quaternion is given w first, so this is no rotation. The wheel's local (1, 0, 2) under a
  // root at (10, 0, 0) comes out at (11, 0, 2).
  GameObject* copy = Object::Instantiate(*prefab, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy->name(), "Car(Clone)");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(prefab->activeInHierarchy()) << "a template never becomes active";
  ASSERT_EQ(copy->transform().childCount(), 1u);
  GameObject& copiedWheel = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedWheel.name(), "Wheel") << "only the root carries (Clone)";
  EXPECT_TRUE(Near(copiedWheel.transform().position(), {11, 0, 2}));

  auto* h = copy->GetComponent<Holder>();
  auto* wh = copiedWheel.GetComponent<Holder>();
  // These stop the test here, since the lines below go through both pointers.
  ASSERT_NE(h, nullptr);
  ASSERT_NE(wh, nullptr);
  EXPECT_NE(h, rootHolder);
  EXPECT_EQ(h->value, 42);
  EXPECT_EQ(h->target.get(), outside) << "outside references are kept";
  EXPECT_EQ(h->child.get(), &copiedWheel.transform());
  ASSERT_EQ(h->peers.size(), 2u);
  EXPECT_EQ(h->peers[0].get(), h);
  EXPECT_EQ(h->peers[1].get(), wh);
  EXPECT_EQ(h->nested.a.get(), &copiedWheel);
  EXPECT_EQ(h->nested.n, 7);
  EXPECT_EQ(wh->target.get(), copy);
  EXPECT_EQ(rootHolder->child.get(), &wheel->transform()) << "the original is untouched";

  // A copy of a scene object works the same and lands beside it.
  GameObject* again = Object::Instantiate(*copy);
  EXPECT_EQ(again->name(), "Car(Clone)(Clone)");
  // The second copy must point to its own wheel, not to that of the copy it was made from.
  EXPECT_EQ(again->GetComponent<Holder>()->child.get(), &again->transform().GetChild(0)->transform());
}

TEST(Objects, InstantiateUnderAParentRunsCallbacksInsideTheCall) {
  test::Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  GameObject* prefab = GameObject::CreateTemplate("Zombie");
  test::AddRecorder(*prefab, j, "Z");
  // A component added to a template does not wake; the journal entries below come from the copy
  // alone.
  EXPECT_TRUE(j.empty());
  GameObject* parent = GameObject::Create("Horde");
  parent->transform().SetPosition({0, 5, 0});
  GameObject* z = Object::Instantiate(*prefab, &parent->transform());
  EXPECT_EQ(j, (test::Journal{"Z.Awake", "Z.OnEnable"}));
  EXPECT_EQ(z->transform().parent(), &parent->transform());
  // The template's pose is taken as local to the parent: (0, 0, 0) under a parent at (0, 5, 0)
  // gives (0, 5, 0) in the world.
  EXPECT_TRUE(Near(z->transform().position(), {0, 5, 0}));
}

TEST(Objects, LookupsFollowHierarchyOrder) {
  Runtime runtime;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject* a1 = GameObject::Create("A1", &a->transform());
  GameObject* b = GameObject::Create("B", &root->transform());
  // Added in the order B, A1, Root, so that the expected Root, A1, B can only come from walking
  // the hierarchy, parents first and each branch to its end.
  auto* hb = b->AddComponent<Holder>();
  auto* ha1 = a1->AddComponent<Holder>();
  auto* hroot = root->AddComponent<Holder>();
  EXPECT_EQ(root->GetComponentsInChildren<Holder>(), (std::vector<Holder*>{hroot, ha1, hb}));
  // Switching off A hides A1 with it, though A1's own flag is untouched.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Holder>(), (std::vector<Holder*>{hroot, hb}));
  EXPECT_EQ(root->GetComponentsInChildren<Holder>(true), (std::vector<Holder*>{hroot, ha1, hb}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Holder>(), (std::vector<Holder*>{hroot, hb}));
  EXPECT_EQ(GameObject::FindObjectOfType<Holder>(), hroot);
  EXPECT_EQ(GameObject::Find("A1"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(GameObject::Find("B"), b);
  // A path from a transform still reaches an object under an inactive parent, unlike the search by
  // name above.
  EXPECT_EQ(root->transform().Find("A/A1"), &a1->transform());
  // The upward search begins at the object itself: A1 finds its own holder, while A has none and
  // gets the root's.
  EXPECT_EQ(a1->GetComponentInParent<Holder>(), ha1);
  EXPECT_EQ(a->GetComponentInParent<Holder>(), hroot);
  EXPECT_EQ(root->GetComponent<Transform>(), &root->transform());
}

TEST(Objects, TransformsComposeAndReparentKeepingTheWorldPose) {
  Runtime runtime;
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  parent->transform().SetPosition({1, 2, 3});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetPosition({5, 0, 0});
  std::uint64_t before = child->transform().version();

  // The world position stays (5, 0, 0), an offset of (4, -2, -3) from the parent at (1, 2, 3).
  // Moving the parent to the origin then leaves the child at just that offset.
  child->transform().SetParent(&parent->transform());
  EXPECT_TRUE(Near(child->transform().position(), {5, 0, 0}));
  parent->transform().SetPosition({0, 0, 0});
  EXPECT_NE(child->transform().version(), before) << "moving a parent moves its children";
  EXPECT_TRUE(Near(child->transform().position(), {4, -2, -3}));
  EXPECT_TRUE(Near(parent->transform().forward(), {1, 0, 0})) << "a turn of +90 degrees about Y faces +X";
  EXPECT_TRUE(Near(parent->transform().right(), {0, 0, -1}));

  child->transform().SetParent(nullptr, false);
  EXPECT_EQ(child->transform().parent(), nullptr);
  // Without a parent the child is a root of the scene again, beside the former parent.
  EXPECT_EQ(runtime.scenes().activeScene().rootObjects().size(), 2u);

  parent->transform().SetParent(&child->transform());
  child->transform().SetParent(&parent->transform());  // would make a cycle: refused
  EXPECT_EQ(child->transform().parent(), nullptr);
}

// The watcher's list of moved transforms: each moved one on it once, taken off by an unwatch or
// its object's end from anywhere on the list, the others staying on it.
TEST(Objects, WatchedTransformsLeaveTheListOfChangesFromAnywhereOnIt) {
  // The list outlives the objects, as a watcher's does: the last one still on it leaves it when
  // the runtime frees the scene.
  std::vector<Transform*> changes;
  Runtime runtime;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 5; ++i) {
    objects.push_back(GameObject::Create("W" + std::to_string(i)));
    objects.back()->transform().Watch(changes);
  }
  ASSERT_EQ(changes.size(), 5u) << "what a transform is when first watched is news";
  // Takes one from the middle, then the first, then the last, leaving W2 and W3. DestroyImmediate
  // has to clear its entry within the call, as no frame runs here.
  objects[1]->transform().Unwatch();
  Object::DestroyImmediate(objects[0]);
  objects[4]->transform().Unwatch();
  // Compared as sets because the test leaves open in what order the remaining entries stand.
  EXPECT_EQ(std::set<Transform*>(changes.begin(), changes.end()),
            (std::set<Transform*>{&objects[2]->transform(), &objects[3]->transform()}));
  // The watcher takes each change and then empties the list itself; after that a new move must put
  // a transform back on it.
  for (Transform* t : changes) t->TakeChange();
  changes.clear();
  objects[3]->transform().SetPosition({1, 0, 0});
  objects[3]->transform().SetPosition({2, 0, 0});
  objects[1]->transform().SetPosition({1, 0, 0});  // no longer watched
  EXPECT_EQ(changes, std::vector<Transform*>{&objects[3]->transform()}) << "on the list once, however often it moved";
  objects[2]->transform().SetPosition({1, 0, 0});
  // W3 was listed before W2, so this removes an entry with another behind it, which must stay.
  objects[3]->transform().Unwatch();
  EXPECT_EQ(changes, std::vector<Transform*>{&objects[2]->transform()});
}

TEST(Objects, EulerAnglesRoundTrip) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 45, 0), glm::vec3(0, 180, 90), glm::vec3(80, 300, 270)}) {
    // Different angles can describe the same turn, so the rotations are compared and not the
    // numbers. The absolute value is needed because q and -q are one rotation, with a dot product
    // of -1.
    glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
    glm::quat a = Transform::EulerToQuat(e), b = Transform::EulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Objects, DontDestroyOnLoadMovesToThePersistentScene) {
  Runtime runtime;
  GameObject* parent = GameObject::Create("P");
  GameObject* keeper = GameObject::Create("Keeper", &parent->transform());
  // A child is cut loose from its parent, which stays behind in its own scene; the search by name
  // still finds the moved object.
  Object::DontDestroyOnLoad(keeper);
  EXPECT_EQ(keeper->transform().parent(), nullptr);
  EXPECT_EQ(keeper->scene(), &runtime.scenes().persistentScene());
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}
