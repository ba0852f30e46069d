#pragma once
// A component that records every life phase it gets, with the frame number.
#include "platform/core/Core.h"

#include <ostream>
#include <string>
#include <vector>

struct PhaseRow {
    int frame;
    std::string who;
    std::string phase;
    bool operator==(const PhaseRow&) const = default;
    friend void PrintTo(const PhaseRow& r, std::ostream* os) { *os << "{" << r.frame << ", " << r.who << ", " << r.phase << "}"; }
};

inline std::vector<PhaseRow>& PhaseLog() {
    static std::vector<PhaseRow> rows;
    return rows;
}

class Recorder : public Component {
    RS_COMPONENT(Recorder)
public:
    std::string tag;
    Ref<GameObject> other;  // for copy remapping tests
    static void Reflect(TypeBuilder<Recorder>& t) { t.Field("tag", &Recorder::tag).Field("other", &Recorder::other); }
    void Note(const char* phase) { PhaseLog().push_back({Time::FrameCount(), tag, phase}); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// One scene with a fixed 1/60 s clock, and the phase log cleared.
struct CoreFixture {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    CoreFixture() { PhaseLog().clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
};
