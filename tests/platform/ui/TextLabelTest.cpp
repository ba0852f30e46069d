#include "platform/core/Core.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(TextLabel, TheObserverHearsOnlyActualChanges) {
    Scene scene;
    auto* label = GameObject::Create("Life")->AddComponent<TextLabel>();
    std::vector<std::string> heard;
    TextLabel::SetTextObserver([&heard](TextLabel& l) { heard.push_back(l.GetGameObjectName() + ":" + l.GetText()); });
    label->SetText("Life Count : 3");
    label->SetText("Life Count : 3");
    label->SetText("Last Life!");
    label->SetText("Last Life!");
    label->SetText("");
    TextLabel::SetTextObserver(nullptr);
    label->SetText("unheard");
    EXPECT_EQ(heard, (std::vector<std::string>{"Life:Life Count : 3", "Life:Last Life!", "Life:"}));

    // The text is a registered field: a copy carries it.
    auto* copy = scene.Instantiate(*label->GetGameObject())->GetComponent<TextLabel>();
    EXPECT_EQ(copy->GetText(), "unheard");
}
