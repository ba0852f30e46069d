// Every interface button is at least 48 dp across and lies wholly on the screen, on the
// phones, tablets and landscape screens players have, at a phone's density and at 1 px a
// dp; measured from the laid-out rectangles with every panel open.
#include "PuzzleWorld.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace puzzle_test;

namespace {
struct Display {
    int width, height;
    float pixelsPerDp;
};

// The panels that open over the level; the start panel shows from the first frame.
const char* const kPanels[] = {"Settings", "Privacy/PrivacyPanel", "Win", "Fail", "EndingCard"};
// HUD buttons that show only in play (the hint hides again each frame outside it).
const char* const kInPlayButtons[] = {"HintButton", "SkipButton"};
}  // namespace

TEST(ButtonSize, EveryButtonIsAtLeast48DpAndOnScreenOnEveryDisplay) {
    const int sizes[][2] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1536, 2048}, {1920, 1080}, {2400, 1080}};
    for (auto [width, height] : sizes)
        for (float density : {1.0f, 2.625f}) {
            const Display d{width, height, density};
            SCOPED_TRACE(testing::Message() << d.width << "x" << d.height << " at " << d.pixelsPerDp << " px/dp");
            PuzzleWorld w;
            Screen::SetSize(d.width, d.height);
            Screen::SetPixelsPerDp(d.pixelsPerDp);
            w.BootMainScene();
            // The panels open one over the other; each button's rectangle is its own, so
            // their overlap does not matter here.
            GameObject* canvas = w.scene.Find("Canvas");
            ASSERT_NE(canvas, nullptr);
            for (const char* path : kPanels) {
                Transform* panel = canvas->GetTransform()->Find(path);
                ASSERT_NE(panel, nullptr) << path;
                panel->GetGameObject()->SetActive(true);
            }
            w.Frames(120);  // past every entrance animation, so the rectangles are at full size
            for (const char* path : kInPlayButtons) {
                Transform* button = canvas->GetTransform()->Find(path);
                ASSERT_NE(button, nullptr) << path;
                button->GetGameObject()->SetActive(true);
            }
            std::vector<Button*> buttons;
            w.scene.FindObjectsOfType<Button>(buttons);
            EXPECT_GE(buttons.size(), 15u);
            const float least = 48 * d.pixelsPerDp - 0.5f;
            for (const Button* b : buttons) {
                UiRect r = b->GetComponent<RectTransform>()->ScreenRect();
                const std::string& name = b->GetGameObject()->GetName();
                EXPECT_GE(r.width, least) << name << " is " << r.width / d.pixelsPerDp << " dp wide";
                EXPECT_GE(r.height, least) << name << " is " << r.height / d.pixelsPerDp << " dp tall";
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= d.width + 0.5f && r.y + r.height <= d.height + 0.5f)
                    << name << " at [" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "] leaves the screen";
            }
        }
}
