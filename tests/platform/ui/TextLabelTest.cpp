/*
 * Checks that a TextLabel reports its text to a trace observer only when the text differs from
 * before, and that an instantiated copy carries the current text.
 */
#include "platform/core/Core.h"
#include "tests/support/TraceProbe.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(TextLabel, TheObserverHearsOnlyActualChanges) {
    Scene scene;
    auto* label = GameObject::Create("Life")->AddComponent<TextLabel>();
    std::vector<std::string> heard;
    TraceProbe probe;
    probe.onText = [&heard](const GameObject& o, std::string_view v) { heard.push_back(o.GetName() + ":" + std::string(v)); };
    label->SetText("Life Count : 3");
    label->SetText("Life Count : 3");
    label->SetText("Last Life!");
    label->SetText("Last Life!");
    // Emptying the label is a change like others, so it is heard as "Life:" with nothing after the
    // colon.
    label->SetText("");
    // The probe stays registered but drops text reports from here on, so "unheard" reaches the
    // label and not the list.
    probe.onText = nullptr;
    label->SetText("unheard");
    EXPECT_EQ(heard, (std::vector<std::string>{"Life:Life Count : 3", "Life:Last Life!", "Life:"}));

    // The text is a registered field: a copy carries it.
    auto* copy = scene.Instantiate(*label->GetGameObject())->GetComponent<TextLabel>();
    EXPECT_EQ(copy->GetText(), "unheard");
}
