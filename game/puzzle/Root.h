#pragma once
// One coloured figure of a level: a body, its arms and the sockets they must reach.
// Set-up finds the level's input manager, the sockets, pipes and renderers below it; the
// first frame takes every box collider below it and, from the 22nd level on, draws the
// root's material from its palette. When every socket holds a tip pipe the root leaves
// play: a sound, its colliders gone after 0.15 s, its pieces swelling and shrinking away,
// and 0.85 s after the match the level-finish check.
#include "MatColor.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

class BoxCollider;
class InputManager;
class Material;
class MeshRenderer;
class Pipe;
class SkinnedMeshRenderer;
class Target;

class Root final : public Component {
    RS_COMPONENT(Root)
public:
    std::vector<std::shared_ptr<Material>> materials;  // the palette drawn from at level 22 on
    MatColor matColor = MatColor::Yellow;
    static void Reflect(TypeBuilder<Root>& t);

    void Awake() override;
    void Start() override;

    // Starts the removal when every socket of this root is matched.
    void CheckTargets();

    InputManager* GetInputManager() const;
    const std::vector<Ref<Pipe>>& Pipes() const { return _pipes; }
    bool OwnsTarget(const Target* target) const;

    // The first level number whose roots take a colour from their palettes.
    static constexpr int kFirstPaletteLevel = 22;
    // Removal timeline, from the match.
    static constexpr float kDissolveDelay = 0.15f;
    static constexpr float kSwellDuration = 0.5f;
    static constexpr float kShrinkDuration = 0.5f;
    static constexpr float kFinishDelay = 0.7f;  // after the dissolve step
    static constexpr float kSwellScale = 1.2f;

    // Read access for checks and the level tools.
    const std::vector<Ref<BoxCollider>>& AllColliders() const { return _allColliders; }
    const std::vector<Ref<Transform>>& AllObjects() const { return _allObjects; }
    bool IsRemoving() const { return _isRemoving; }

private:
    void GetAllColliders();
    void SelectRandomColor();
    void StartDestroyAnim();
    void DissolveStep();
    void CheckLevelFinish();

    std::vector<Ref<MeshRenderer>> _meshRenderers;
    std::vector<Ref<SkinnedMeshRenderer>> _skinnedMeshRenderers;
    std::vector<Ref<BoxCollider>> _allColliders;
    std::vector<Ref<Transform>> _allObjects;
    Ref<InputManager> _inputManager;
    std::vector<Ref<Target>> _targets;
    std::vector<Ref<Pipe>> _pipes;
    bool _isRemoving = false;
};
