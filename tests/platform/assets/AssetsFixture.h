/*
 * Gives the asset loader types to fill from JSON, and a fixture that points Resources at a
 * temporary folder for the length of one test. A test puts files there with Write, then loads them
 * by the same path without ".json". The root is global to Resources, so the fixture saves the
 * former one and restores it at the end.
 */
#pragma once
// Test vocabulary for the data format: a component with a field of every kind, a second
// component, a data asset that refers to others, and a fixture with its own assets folder
// and scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "tests/platform/prefs/TempFolder.h"

enum class ProbeMode { First, Second, Third };

struct ProbeEntry {
    RS_STRUCT(ProbeEntry)
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    static void Reflect(TypeBuilder<ProbeEntry>& t);
};

class AssetsProbe final : public Component {
    RS_COMPONENT(AssetsProbe)
public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    double precise = 0;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    AnimationCurve curve;
    ProbeMode mode = ProbeMode::First;
    Ref<GameObject> target;
    // A typed reference: {"ref": "Arm"} resolves only if that object carries an AssetsProbe.
    Ref<AssetsProbe> peer;
    Ref<Transform> anchor;
    std::shared_ptr<Material> material;
    std::vector<int> numbers;
    std::vector<Ref<AssetsProbe>> peers;
    ProbeEntry entry;
    std::vector<ProbeEntry> entries;

    // Shared by all probes in the process, so the fixture's constructor sets it back to 0.
    static inline int awakes = 0;  // set-ups of any probe
    void Awake() override { ++awakes; }
    static void Reflect(TypeBuilder<AssetsProbe>& t);
};

class AssetsOther final : public Component {
    RS_COMPONENT(AssetsOther)
public:
    int value = 0;
    Ref<Component> any;
    static void Reflect(TypeBuilder<AssetsOther>& t);
};

class AssetsChain final : public Asset {
    RS_ASSET(AssetsChain)
public:
    int value = 0;
    std::shared_ptr<AssetsChain> next;
    std::vector<std::shared_ptr<Material>> materials;
    static void Reflect(TypeBuilder<AssetsChain>& t);
};

class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() : _folder("assets") {
        // The extra parentheses keep the macro from splitting the template arguments at their
        // commas.
        EXPECT_TRUE((RegisterTypes<ProbeEntry, AssetsProbe, AssetsOther, AssetsChain>()));
        _previousRoot = Resources::Root();
        Resources::SetRoot(_folder.Path());
        AssetsProbe::awakes = 0;
    }
    ~AssetsTest() override { Resources::SetRoot(_previousRoot); }

    // Writes <root>/<path>.json.
    void Write(const std::string& path, const std::string& text) {
        auto file = _folder.Path() / (path + ".json");
        // A path such as "Levels/L" needs its "Levels" folder first; this also brings the root
        // back after a test has removed it.
        std::filesystem::create_directories(file.parent_path());
        TempFolder::Write(file, text);
    }
    const std::filesystem::path& Root() const { return _folder.Path(); }

    // Members go after the destructor's body, so the folder is deleted only once Resources has its
    // former root again.
    TempFolder _folder;
    std::filesystem::path _previousRoot;
    Scene scene;
};
