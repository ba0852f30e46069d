#include "GameTypes.h"

#include "game/extras/EndingController.h"
#include "game/extras/HintController.h"
#include "game/extras/LevelRewards.h"
#include "game/extras/LevelShortcuts.h"
#include "game/extras/RootMarks.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/levels/LevelSolution.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/PanelJuiceController.h"
#include "game/meta/PrivacyPanel.h"
#include "game/meta/SettingsController.h"
#include "game/puzzle/Arm.h"
#include "game/puzzle/Connector.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/LifeSystem.h"
#include "game/puzzle/ParticleManager.h"
#include "game/puzzle/Pipe.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/TapRipple.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "game/tutorial/TutorialLevel.h"

bool RegisterGameTypes() {
    return RegisterTypes<EventManager, GameStateManager, LevelManager, LevelController, LevelSolution, CurrencyManager,
                         PanelJuiceController, PrivacyPanel, SettingsController, Arm, Connector, InputManager,
                         LifeSystem, ParticleManager, Pipe, Root, TapRipple, Target, Turner, TutorialLevel, HintController,
                         LevelRewards, LevelShortcuts, EndingController, RootMarks>();
}
