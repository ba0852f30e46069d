#pragma once
// Position, rotation and scale relative to a parent, children in sibling order.
// The world matrix is kept between changes: a change of the local pose or of the parent
// marks the transform and its subtree, and the next read rebuilds only what was marked.
#include "Component.h"
#include "Matrix4x4.h"
#include "Quaternion.h"
#include "Vector3.h"

#include <string_view>
#include <vector>

class Scene;

class Transform final : public Component {
    RS_COMPONENT(Transform)
public:
    Transform* GetParent() const { return _parent; }
    // Keeps the world pose when worldPositionStays, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(std::string_view childName) const;  // direct child by name, or "A/B/C"
    Transform* Root();

    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(Vector3 p) {
        if (p == _localPosition) return;
        _localPosition = p;
        Changed();
    }
    void SetLocalRotation(Quaternion q) {
        if (q == _localRotation) return;
        _localRotation = q;
        Changed();
    }
    void SetLocalScale(Vector3 s) {
        if (s == _localScale) return;
        _localScale = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }

    const Matrix4x4& LocalToWorldMatrix() const {
        if (_worldDirty) RebuildWorld();
        return _world;
    }
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    bool IsChildOf(const Transform* other) const;  // true for itself too

    // Moves of a watched transform (its own or an ancestor's change, a new parent) are
    // noted in its scene's list (Scene::TakeMovedTransforms): the collision sync watches the
    // objects with colliders, so objects at rest cost nothing per step. Counted: one per
    // watcher. A watched transform that is marked as moved is in that list once.
    void Watch(bool on);
    // True once after the transform or an ancestor got a new parent since the last call.
    bool TakeParentChanged() {
        bool changed = _parentChanged;
        _parentChanged = false;
        return changed;
    }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void Changed() {
        if (!_worldDirty) MarkSubtree();
    }
    void MarkSubtree();
    void MarkParentChanged();
    void Queue();
    void RebuildWorld() const;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;  // non-owning; objects are owned by the scene
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    // Invariant: a transform marked dirty has its whole subtree marked, and a watched one
    // marked dirty is queued; so marking stops at the first transform already marked.
    mutable Matrix4x4 _world;
    Scene* _scene = nullptr;  // its object's, which outlives it: moves are noted there
    mutable bool _worldDirty = true;
    bool _moveQueued = false;
    bool _parentChanged = false;
    uint16_t _watchers = 0;
};
