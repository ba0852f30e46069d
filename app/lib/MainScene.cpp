#include "MainScene.h"

#include "platform/assets/Resources.h"

void LoadMainScene() { Resources::LoadScene(kMainScenePath); }
