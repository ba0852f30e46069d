// A small demonstration of the engine core: a few objects, a timed sequence and a
// destruction, run for a few simulated frames with what happened printed per frame.
#include "platform/core/Core.h"

#include <cstdio>

namespace {
struct Spinner : Component {
    void Start() override { std::printf("  %s: first frame\n", GetGameObjectName().c_str()); }
    void Update() override {
        GetTransform()->SetLocalRotation(GetTransform()->localRotation() * Quaternion::AngleAxis(90 * Time::DeltaTime(), {0, 0, 1}));
    }
};

struct Director : Component {
    Ref<GameObject> spinner;
    Sequence Run() {
        std::printf("  director: waiting 0.1 s\n");
        co_await Wait::Seconds(0.1);
        std::printf("  director: spinner at %.1f degrees, destroying it\n",
                    spinner ? spinner->GetTransform()->localEulerAngles().z : 0.0f);
        Scene::Current()->Destroy(spinner.Get());
        co_await Wait::NextFrame();
        std::printf("  director: spinner reads %s\n", spinner ? "alive" : "none");
    }
    void Start() override { StartCoroutine(Run()); }
};
}  // namespace

int main() {
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60.0));
    auto* spinner = GameObject::Create("Spinner");
    spinner->AddComponent<Spinner>();
    GameObject::Create("Director")->AddComponent<Director>()->spinner = spinner;
    for (int i = 0; i < 9; ++i) {
        std::printf("frame %d (t=%.4f)\n", i, static_cast<double>(i) / 60.0);
        loop.RunFrame();
    }
    std::printf("objects left: %zu\n", scene.ObjectCount());
    return 0;
}
