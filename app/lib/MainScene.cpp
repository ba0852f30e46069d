#include "MainScene.h"

#include "DemoScene.h"
#include "platform/assets/Resources.h"

void LoadMainScene() {
    if (Resources::Exists(kMainScenePath)) Resources::LoadScene(kMainScenePath);
    else BuildDemoScene();
}
