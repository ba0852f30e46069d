/*
 * Checks the refresh that numbers guide markers, links each to the next and points a drag's arrow
 * at its drop point. Each test builds markers under the scenario, runs the refresh over the scene
 * by hand and reads the results from the markers, without running any frames. Pointers such as
 * IdText are filled in by the refresh, so they are read only after it.
 */
#include "GuideFixture.h"

#include <vector>

using namespace Zestworks;
using namespace guide_test;

TEST_F(GuideFixture, AuthoringRefreshNumbersMarkersAndPointsTheDragAtItsDropPoint) {
    scenario->SetPosition({100, 50, 0});  // local and world positions differ
    std::vector<ZestGuideMarker*> m = {
        AddMarker(MarkerType::ClickHere, {0, 0, 0}),
        AddMarker(MarkerType::DragThis, {0, 200, 0}),
        AddMarker(MarkerType::DropHere, {50, 320, 0}),  // 130 from the drag: (50, 120)
        AddMarker(MarkerType::ClickHere, {-80, 0, 0}),
    };
    EXPECT_EQ(ZestGuide::RunAuthoringRefresh(scene), 4u);

    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(m[i]->IdText(), nullptr);
        EXPECT_EQ(m[i]->IdText()->GetText(), std::to_string(i));
        EXPECT_EQ(m[i]->MarkerIndex(), i);
        // The last marker has no successor, so its link is null. Only the drag at index 1, whose
        // next marker is a drop point, shows its arrow.
        EXPECT_EQ(m[i]->NextMarker(), i < 3 ? m[i + 1] : nullptr);
        EXPECT_EQ(m[i]->Arrow()->IsEnabled(), i == 1) << "marker " << i;
        EXPECT_TRUE(m[i]->Arrow()->GetGameObject()->ActiveSelf());  // only the image is switched
    }
    RectTransform* rt = m[1]->ArrowRect();
    ASSERT_NE(rt, nullptr);
    // The offset (50, 120) has length 130, and the arrow is 30 shorter than that.
    EXPECT_NEAR(rt->Size().x, 100, 1e-3f);  // 130 apart, less the gap at the tip
    EXPECT_NEAR(rt->Size().y, 24, 1e-3f);   // its height stays
    const Vector3 right = m[1]->Arrow()->GetTransform()->right();
    // The arrow's own right axis has to point from the drag to the drop, that is along (50, 120) /
    // 130.
    ExpectNear(right, Vector3{50, 120, 0}.Normalized(), 1e-4f);
    // In world space: the scenario's (100, 50) plus the drag's local (0, 200).
    ExpectNear(m[1]->arrowPos(), {100, 250, 0});
    EXPECT_TRUE(m[1]->GetGameObject()->ActiveSelf());  // authoring never hides a marker
}

TEST(ZestGuideMarkerRefresh, DragWithoutADropPointAfterItHidesItsArrow) {
    struct Case {
        const char* name;
        std::vector<MarkerType> types;
    };
    // An arrow needs a drop point directly after its drag. The cases cover the other kinds of
    // follower and no follower at all.
    const Case cases[] = {
        {"followed by a tap", {MarkerType::DragThis, MarkerType::ClickHere}},
        {"followed by a drag", {MarkerType::DragThis, MarkerType::DragThis}},
        {"last", {MarkerType::ClickHere, MarkerType::DragThis}},
    };
    for (const Case& c : cases) {
        GuideWorld w;
        std::vector<ZestGuideMarker*> m;
        for (size_t i = 0; i < c.types.size(); ++i) m.push_back(w.AddMarker(c.types[i], {float(i) * 100, 0, 0}));
        // Switches all the arrows on first, so the refresh has to turn them off itself. The image
        // is fetched by name because the marker has not looked it up yet.
        for (ZestGuideMarker* marker : m) GuideWorld::ArrowOf(marker)->SetEnabled(true);  // shown as authored
        ZestGuide::RunAuthoringRefresh(w.scene);
        for (ZestGuideMarker* marker : m) EXPECT_FALSE(GuideWorld::ArrowOf(marker)->IsEnabled()) << c.name;
    }
}

TEST_F(GuideFixture, AuthoringRefreshSkipsInactiveMarkersAndFollowsHierarchyOrder) {
    ZestGuideMarker* first = AddMarker(MarkerType::ClickHere, {0, 0, 0});
    ZestGuideMarker* hidden = AddMarker(MarkerType::ClickHere, {10, 0, 0});
    ZestGuideMarker* nested = AddMarker(MarkerType::ClickHere, {20, 0, 0});
    // Numbering goes through a marker's children before its next sibling. With nested under first
    // and hidden passed over, the order is first, nested, last: 0, 1, 2.
    nested->GetTransform()->SetParent(first->GetTransform(), true);  // a child before the next sibling
    ZestGuideMarker* last = AddMarker(MarkerType::ClickHere, {30, 0, 0});
    hidden->GetGameObject()->SetActive(false);
    // Three of the four markers: the inactive one is not counted and uses up no number, so no gap
    // shows in the labels.
    EXPECT_EQ(ZestGuide::RunAuthoringRefresh(scene), 3u);
    EXPECT_EQ(first->IdText()->GetText(), "0");
    EXPECT_EQ(nested->IdText()->GetText(), "1");
    EXPECT_EQ(last->IdText()->GetText(), "2");
    EXPECT_EQ(hidden->IdText(), nullptr);  // never refreshed, so its label was never looked up
    EXPECT_EQ(hidden->GetTransform()->Find("Number")->GetGameObject()->GetComponent<TextLabel>()->GetText(), "");
}
