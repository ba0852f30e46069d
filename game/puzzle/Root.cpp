#include "Root.h"

#include "InputManager.h"
#include "Pipe.h"
#include "PuzzleSound.h"
#include "Target.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tweening/Tweening.h"

#include <algorithm>

RS_REGISTER_COMPONENT(Root, Component)

void Root::Reflect(TypeBuilder<Root>& t) {
    t.Field("materials", &Root::materials).Field("matColor", &Root::matColor);
}

namespace {
template <class T>
void Gather(const GameObject& go, std::vector<Ref<T>>& out) {
    std::vector<T*> found;
    go.GetComponentsInChildren<T>(found);
    out.assign(found.begin(), found.end());
}
}  // namespace

void Root::Awake() {
    _inputManager = GetComponentInParent<InputManager>();
    Gather(*GetGameObject(), _targets);
    Gather(*GetGameObject(), _pipes);
    Gather(*GetGameObject(), _meshRenderers);
    Gather(*GetGameObject(), _skinnedMeshRenderers);
}

void Root::Start() {
    GetAllColliders();
    if (LevelManager::InfiniteLevelNumber() >= kFirstPaletteLevel) SelectRandomColor();
}

InputManager* Root::GetInputManager() const { return _inputManager.Get(); }

bool Root::OwnsTarget(const Target* target) const {
    if (!target) return false;
    for (const Ref<Target>& t : _targets)
        if (t.Get() == target) return true;
    return false;
}

void Root::GetAllColliders() {
    Gather(*GetGameObject(), _allColliders);
    _allObjects.clear();
    _allObjects.reserve(_allColliders.size());
    for (const Ref<BoxCollider>& c : _allColliders) _allObjects.emplace_back(c->GetTransform());
}

void Root::SelectRandomColor() {
    int n = static_cast<int>(materials.size());
    // An empty palette keeps the authored look. Otherwise the last entry is never drawn;
    // a palette of one has nothing else to offer, so it gives its only entry.
    if (n == 0) return;
    int i = n == 1 ? 0 : Random::Range(0, n - 1);
    const std::shared_ptr<Material>& m = materials[static_cast<size_t>(i)];
    for (const Ref<MeshRenderer>& r : _meshRenderers)
        if (MeshRenderer* mr = r.Get()) mr->material = m;
    for (const Ref<SkinnedMeshRenderer>& r : _skinnedMeshRenderers)
        if (SkinnedMeshRenderer* sr = r.Get()) sr->material = m;
}

void Root::CheckTargets() {
    if (_isRemoving) return;  // a root leaves play once
    for (const Ref<Target>& t : _targets) {
        const Target* target = t.Get();
        if (!target || !target->isMatched) return;
    }
    StartDestroyAnim();
}

void Root::StartDestroyAnim() {
    _isRemoving = true;
    PuzzleSound::Destroy();
    if (InputManager* im = _inputManager.Get()) {
        im->isBlocked = true;
        auto& roots = im->roots;
        roots.erase(std::remove_if(roots.begin(), roots.end(), [this](const Ref<Root>& r) { return r.Get() == this; }),
                    roots.end());
    }
    // A lambda holding `this` fits inside the callback; an operation pointer and its owner
    // would take the heap in the frame of the match.
    Tweening::DelayedCall(this, kDissolveDelay, Callback::Lambda(this, [this] { DissolveStep(); }));
}

namespace {
// Each piece owns its own shrink and destruction, so they run on whatever happens to the
// root (it is hidden at the finish step, and may itself be one of the pieces).
void ShrinkAway(Transform* piece) {
    GameObject* go = piece->GetGameObject();
    Tweening::LocalScaleTo(piece, Vector3::Zero(), Root::kShrinkDuration, Ease::OutSine)
        .OnComplete(Callback::Lambda(go, [go] { Scene::Current()->Destroy(go); }));
}
}  // namespace

void Root::DissolveStep() {
    for (const Ref<BoxCollider>& c : _allColliders)
        if (BoxCollider* collider = c.Get()) Scene::Current()->Destroy(collider);
    InputManager* im = _inputManager.Get();
    Transform* holder = im ? im->GetTransform() : nullptr;
    const Vector3 swell{kSwellScale, kSwellScale, kSwellScale};
    for (const Ref<Transform>& ref : _allObjects) {
        Transform* piece = ref.Get();
        if (!piece) continue;
        if (holder) piece->SetParent(holder, true);
        Tweening::LocalScaleTo(piece, swell, kSwellDuration, Ease::InCirc)
            .OnComplete(Callback::Lambda(piece, [piece] { ShrinkAway(piece); }));
    }
    Tweening::DelayedCall(this, kFinishDelay, Callback::Lambda(this, [this] { CheckLevelFinish(); }));
}

void Root::CheckLevelFinish() {
    if (InputManager* im = _inputManager.Get()) {
        if (im->roots.empty()) GameStateManager::FinishLevel(false);
        // Another root's swing may have begun since this root was matched: its own end
        // releases input, so that two swings never run at once.
        if (!im->AnyTurnerMoving()) im->isBlocked = false;
    }
    GetGameObject()->SetActive(false);
}
