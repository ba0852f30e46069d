#pragma once
// A level played in the game's main scene, headless (no window, no sound) on a fixed
// frame time, as rootswing-sim plays it: start pressed, taps where the camera sees a
// turner's tap area, the game's own frame loop, engine, collision and tweens.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/LevelState.h"
#include "game/levels/Solver.h"

class FrameLoop;
class GameObject;
class InputManager;
class Scene;

struct PlayOptions {
    std::string levelName;  // its name under Levels/
    std::vector<std::string> levelList;  // the main scene's list, the level added when it is a draft
    int levelNumber = 1;                 // its place in levelList, from 1
    double dt = 1.0 / 60.0;
};

class ScenePlayer final : public Levels::LevelPlayer {
public:
    explicit ScenePlayer(PlayOptions options);
    ~ScenePlayer() override;
    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    bool Reset(std::string& error) override;
    const std::vector<std::string>& TurnerNames() const override;
    int Lives() const override { return _lives; }
    std::vector<int> LiveTurners() const override;
    std::string State() const override;
    Levels::Move Tap(int turner) override;

    // The live level's top object, the camera's centre and the level's cameraSize.
    GameObject* Level() const;
    InputManager* Input() const;
    // Warnings and errors the game logged since the latest Reset.
    const std::vector<std::string>& Complaints() const { return _complaints; }
    double SimulatedSeconds() const { return _simulated; }
    long long Frames() const { return _frames; }
    // One frame with nothing to do, for measuring.
    void IdleFrame();

    static constexpr double kRestLimit = 10;  // seconds a tap may take to come to rest

private:
    void RunFrame();
    bool Resting() const;

    PlayOptions _options;
    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<Levels::LevelStateReader> _reader;
    std::vector<std::string> _noNames;
    std::vector<std::string> _complaints;
    int _logSink = 0;
    int _lives = 3;
    double _simulated = 0;
    long long _frames = 0;
};
