/*
 * Plays a level in the real game scene, frame by frame and without sound, and reports what each
 * tap did. Reset builds a fresh scene, starts the level and creates the state reader last, so the
 * reader's presence marks a level that is ready for taps. Tap then injects a pointer press, runs
 * frames until Resting holds and compares lives, sockets and roots with their values before the
 * tap. The preferences, random numbers, events and screen size it sets are global, so two players
 * cannot be in use at once.
 */
#include "ScenePlayer.h"

#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "app/lib/TapTarget.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/LifeSystem.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Turner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {
// The game never runs out of lives here: the search counts them itself.
constexpr int kUnlimitedLives = 1 << 20;

void RegisterSoundsOnce() {
    // The flag belongs to the process, not to a player, so later players and resets do not
    // register the sounds again.
    static bool done = false;
    if (done) return;
    done = true;
    AudioSystem::SetDevice(nullptr);
    GameAudio::RegisterGameSounds();
}
}  // namespace

ScenePlayer::ScenePlayer(PlayOptions options) : _options(std::move(options)) {
    // The sink captures this, so the destructor has to remove it. It keeps every line above Info,
    // and Reset uses the first as the reason when a level does not build.
    _logSink = Log::AddSink([this](const LogLine& line) {
        if (line.severity != LogSeverity::Info) _complaints.push_back(std::string(line.text));
    });
}

ScenePlayer::~ScenePlayer() {
    // Taken down from user to used: the reader was made from the level object and the loop holds a
    // reference to the scene, so the scene goes last.
    _reader.reset();
    _loop.reset();
    _scene.reset();
    Prefs::SetStore(nullptr);
    Log::RemoveSink(_logSink);
}

void ScenePlayer::RunFrame() {
    // Needs the loop that Reset creates, so no frame can be run before the first Reset.
    _loop->RunFrame();
    ++_frames;
    _simulated += _options.dt;
}

void ScenePlayer::IdleFrame() { RunFrame(); }

bool ScenePlayer::Reset(std::string& error) {
    _reader.reset();
    _loop.reset();
    _scene.reset();
    // Cleared after the old scene is gone, so that messages from its tear-down are not blamed on
    // the new level.
    _complaints.clear();
    RegisterSoundsOnce();
    // The store, seed and events are set before the scene loads, so each Reset starts from the
    // same state whatever was played before.
    Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
    Prefs::SetInt("level_inf", 1);
    Random::InitState(1);
    EventManager::Clear();
    Screen::SetSize(1080, 1920);
    _scene = std::make_unique<Scene>();
    _loop = std::make_unique<FrameLoop>(*_scene, std::make_unique<FixedClock>(_options.dt));
    LoadMainScene();
    GameStateManager* gsm = GameStateManager::Instance();
    LevelManager* levels = gsm ? gsm->levelManager.Get() : nullptr;
    if (!levels) {
        error = "the main scene has no game state machine and level manager";
        return false;
    }
    // Set after the level manager's set-up, so that its reconciling of the progress with the
    // list cannot move a draft placed after the last listed level.
    levels->_levelNames = _options.levelList;
    Prefs::SetInt("level", _options.levelNumber);
    // The level is built in the first frame, behind the pregame panel.
    for (int i = 0; i < 2; ++i) RunFrame();
    InputManager* input = Input();
    if (!Level() || !input) {
        error = _complaints.empty() ? "the level did not build" : _complaints.front();
        return false;
    }
    gsm->StartLevel();
    // Gives the start of the level up to 30 frames to unblock input. A level that is still blocked
    // after that counts as a failure.
    for (int i = 0; i < 30 && input->isBlocked; ++i) RunFrame();
    if (input->isBlocked) {
        error = "input stays blocked after the level starts";
        return false;
    }
    // The level's own life count is kept for the search before the life system gets its very large
    // one.
    _lives = input->lifeCount;
    if (LifeSystem* lives = LifeSystem::instance.Get()) lives->SetLifeCount(kUnlimitedLives);
    _reader = std::make_unique<Levels::LevelStateReader>(*Level());
    return true;
}

GameObject* ScenePlayer::Level() const {
    if (!_scene) return nullptr;
    GameStateManager* gsm = GameStateManager::Instance();
    LevelManager* levels = gsm ? gsm->levelManager.Get() : nullptr;
    LevelController* live = levels ? levels->CurrentLevel() : nullptr;
    return live ? live->GetGameObject() : nullptr;
}

InputManager* ScenePlayer::Input() const {
    GameObject* level = Level();
    return level ? level->GetComponentInChildren<InputManager>() : nullptr;
}

const std::vector<std::string>& ScenePlayer::TurnerNames() const { return _reader ? _reader->TurnerNames() : _noNames; }
std::vector<int> ScenePlayer::LiveTurners() const { return _reader ? _reader->LiveTurners() : std::vector<int>{}; }
std::string ScenePlayer::State() const { return _reader ? _reader->Read() : std::string(); }

// The order of the tests matters: a won level has no roots left and counts as resting even while
// input is blocked. With no level at all it returns true, so a waiting loop ends.
bool ScenePlayer::Resting() const {
    const InputManager* input = Input();
    if (!input) return true;
    if (input->AnyTurnerMoving()) return false;
    if (input->roots.empty()) return true;  // won: the finish needs no waiting for
    if (input->isBlocked) return false;
    std::vector<Root*> roots;
    Level()->GetComponentsInChildren<Root>(roots);
    for (const Root* r : roots)
        if (r->IsRemoving()) return false;  // still dissolving (its object goes inactive at the end)
    return true;
}

Levels::Move ScenePlayer::Tap(int turner) {
    Levels::Move m;
    m.turner = turner;
    Turner* t = _reader ? _reader->GetTurner(turner) : nullptr;
    InputManager* input = Input();
    LifeSystem* lives = LifeSystem::instance.Get();
    if (!t || !input || !lives) {
        m.outcome = Levels::MoveOutcome::Ignored;
        return m;
    }
    // Taken before the press, because the outcome is judged only by the difference from these
    // values.
    const int livesBefore = lives->LifeCount();
    const int seatsBefore = _reader->MatchedSockets();
    const size_t rootsBefore = input->roots.size();
    // Before "::" the compiler looks only for types and namespaces, so this is the platform's
    // Input class and not the method of that name.
    if (auto at = TapTargetScreenPoint(*t->GetGameObject())) Input::InjectPointerDown(*at);
    RunFrame();
    // One frame is enough for an accepted tap to set the turner moving; if it stands still, the
    // tap is reported as Ignored.
    if (!t->IsMoving()) {
        m.outcome = Levels::MoveOutcome::Ignored;
        return m;
    }
    // The limit counts simulated time in steps of dt, not real time, so a slow machine does not
    // turn a move into Stuck.
    for (double waited = 0; !Resting(); waited += _options.dt) {
        if (waited > kRestLimit) {
            m.outcome = Levels::MoveOutcome::Stuck;
            return m;
        }
        RunFrame();
    }
    m.livesLost = livesBefore - lives->LifeCount();
    // A lost life outranks the rest: clearing the last root while losing a life is a Crash, not a
    // Win. Seat needs one more matched socket or one root fewer than before, and anything else is
    // a plain Move.
    if (input->roots.empty() && m.livesLost == 0) m.outcome = Levels::MoveOutcome::Win;
    else if (m.livesLost > 0) m.outcome = Levels::MoveOutcome::Crash;
    else if (_reader->MatchedSockets() > seatsBefore || input->roots.size() < rootsBefore) m.outcome = Levels::MoveOutcome::Seat;
    else m.outcome = Levels::MoveOutcome::Move;
    return m;
}
