#pragma once
// The facilities of one scene: its scene creates the engine first and frees it last, so
// every facility's state lives and dies with the scene. The static entry points
// (Physics::Raycast, Tweening::DelayedCall, Input::GetPointerDown, ...) work on the
// current scene's engine, and do nothing (or read defaults) outside a scene.
//
// Created in this order, each free to use those before it, and freed in the reverse order:
//   1. sequences  the sequence runner (timed sequences of components)
//   2. input      the pointer: presses waiting, this frame's press
//   3. canvases   the interface canvases, laid out when something they read changed
//   4. physics    the collision world and its colliders and bodies
//   5. tweens     the tweening library's tweens and delayed calls
// The sound device is the process's one output and outlives scenes (see AudioSystem.h);
// the engine only advances it.
//
// The engine's hooks in the frame, per phase (FrameLoop.h gives the whole frame):
//   input        after the program's input hooks: audio advance, canvas layout, pointer
//                sample (and dispatch of a press to the interface)
//   fixed step   after the components' fixed operations: physics step and contact
//                reports; then the sequences waiting for a fixed step
//   before update  pointer close, then tweens and delayed calls; then the program's hooks
//   render       none: only the program's render hooks, after the late operations
#include "platform/core/SequenceRunner.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/tweening/TweenPool.h"
#include "platform/ui/CanvasRegistry.h"

class Scene;

class Engine {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current scene's engine; none outside a scene. The one way any facility finds
    // its state.
    static Engine* Current();

    SequenceRunner sequences;
    PointerInput input;
    CanvasRegistry canvases;
    PhysicsScene physics;
    TweenPool tweens;

    // The phases, as the scene calls them.
    void RunInput();
    void RunFixedStep();
    void RunBeforeUpdate();
};
