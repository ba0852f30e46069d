/*
 * Builds a small scene in code and ties it together with one driver component, which blinks the
 * marker, counts pointer presses on the label and reports level 1 as started when the button is
 * pressed. The marker, label and driver are made before the references and the button's callback
 * that point at them. Each run also adds one to a stored count.
 */
#include "DemoScene.h"

#include <cmath>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/analytics/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace {
class DemoDriver final : public Component {
    RS_COMPONENT(DemoDriver)
public:
    Ref<GameObject> marker;
    Ref<TextLabel> label;
    static void Reflect(TypeBuilder<DemoDriver>& t) { t.Field("marker", &DemoDriver::marker).Field("label", &DemoDriver::label); }

    void Awake() override {
        RefreshRate r = Application::DisplayRefreshRate();
        // The rate is a fraction, rounded to the nearest whole: 60000/1001 gives 60. A zero
        // denominator leaves the target rate alone.
        if (r.denominator != 0) Application::SetTargetFrameRate(static_cast<int>(std::lround(double(r.numerator) / r.denominator)));
        Log::Info("no authored scene in the assets: running the demo scene");
    }
    void Start() override { Prefs::SetInt("demo_runs", Prefs::GetInt("demo_runs", 0) + 1); }
    void Update() override {
        // Toggles on frames 30, 90, 150 and so on, once every 60 frames.
        if (GameObject* m = marker.Get())
            if (Time::FrameCount() % 60 == 30) m->SetActive(!m->ActiveSelf());
        // The count grows only while the label exists, since the increment sits inside its call.
        if (Input::GetPointerDown())
            if (TextLabel* l = label.Get()) l->SetText("taps: " + std::to_string(++_taps));
    }
    void StartLevel() { Analytics::LevelStarted(1); }

private:
    int _taps = 0;
};
RS_REGISTER_COMPONENT(DemoDriver, Component)
}  // namespace

void BuildDemoScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->GetTransform()->SetLocalPosition({0, 0, -10});
    camera->AddComponent<Camera>();
    GameObject* marker = GameObject::Create("Marker");
    GameObject* label = GameObject::Create("Label");
    auto* text = label->AddComponent<TextLabel>();
    text->SetText("taps: 0");
    GameObject* demo = GameObject::Create("Demo");
    auto* driver = demo->AddComponent<DemoDriver>();
    driver->marker = Ref<GameObject>(marker);
    driver->label = Ref<TextLabel>(text);
    GameObject* start = GameObject::Create("Start");
    start->AddComponent<Button>()->AddListener(Callback::Member(driver, &DemoDriver::StartLevel));
}
