#include "Engine.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"

Engine* Engine::Current() {
    Scene* scene = Scene::Current();
    return scene ? scene->GetEngine() : nullptr;
}

void Engine::RunInput() {
    // The time this frame advanced is the time voices started last frame have played.
    AudioSystem::Advance();
    Canvas::LayoutAll();
    input.Sample();
}

void Engine::RunFixedStep() {
    Physics::Step(physics);
    Sequences::ResumeFixedStep();
}

void Engine::RunBeforeUpdate() {
    input.Close();
    tweens.Advance();
}
