/*
 * Keeps the transform tree: links between parents and children, and a world matrix rebuilt from
 * the parent's after it is marked stale. A change of parent marks the whole subtree and queues its
 * watched transforms on their scene's moved list. The world setters convert to local values and go
 * through the local setters. Transforms without a parent sit in the current scene's root list,
 * which gives them a sibling order too.
 */
#include "Transform.h"

#include "Scene.h"

#include <algorithm>

RS_REGISTER_COMPONENT(Transform, Component)

void Transform::DetachFromParent() {
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        _parent = nullptr;
    } else if (Scene* s = Scene::Current()) {
        auto& r = s->_roots;
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!IsAlive()) return;
    // IsChildOf counts the transform itself, so making it its own parent is refused here as well.
    if (parent && (!parent->IsAlive() || parent->IsChildOf(this))) return;  // no cycles
    if (parent == _parent) return;
    // The world pose must be read while the old parent is still linked, since all three are
    // computed through it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    else if (Scene* s = Scene::Current()) s->_roots.push_back(this);
    MarkParentChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        // World scale 6 under a parent of scale 3 gives local scale 2; a parent scale of 0 gives 0
        // in place of a division by zero.
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    GameObject* go = GetGameObject();
    bool parentActive = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
    bool now = go->ActiveSelf() && parentActive;
    // ActiveInHierarchy still has the state from before the move, so the scene is told only of a
    // real change, as when an active object goes under an inactive parent.
    if (now != go->ActiveInHierarchy())
        if (Scene* s = Scene::Current()) s->HierarchyChanged(go, now);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (_parent) list = &_parent->_children;
    else if (Scene* s = Scene::Current()) list = &s->RootObjects();
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (_parent) list = &_parent->_children;
    else if (Scene* s = Scene::Current()) list = &s->_roots;
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    // Clamped after the removal, so the size counts only the others: moving A of A, B, C to index
    // 5 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

// Takes the first child with a matching name at each step and does not go back to try a namesake.
// An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->GetGameObject()->GetName() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::RebuildWorld() const {
    Matrix4x4 m = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _world = _parent ? _parent->LocalToWorldMatrix() * m : m;
    _worldDirty = false;
}

void Transform::Queue() {
    if (_moveQueued || !_scene) return;
    _moveQueued = true;
    _scene->_movedTransforms.emplace_back(this);
}

void Transform::MarkSubtree() {
    _worldDirty = true;
    if (_watchers) Queue();
    // Children already marked are skipped: a world matrix is built from the parent's, so
    // everything below a stale transform is taken to be stale already.
    for (Transform* c : _children)
        if (!c->_worldDirty) c->MarkSubtree();
}

void Transform::MarkParentChanged() {
    // Every watcher below learns of the new parent, even where the world pose was
    // already marked.
    if (_watchers) {
        _parentChanged = true;
        Queue();
    }
    _worldDirty = true;
    for (Transform* c : _children) c->MarkParentChanged();
}

void Transform::Watch(bool on) {
    if (on) {
        ++_watchers;
        // MarkSubtree passes over children already marked, so a transform that is stale when
        // watching begins is queued now, or its move could go unreported.
        if (_worldDirty) Queue();
    } else if (_watchers) {
        --_watchers;
    }
}

Vector3 Transform::position() const { return _parent ? _parent->LocalToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition; }

Quaternion Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    // Multiplies local scales up the chain and ignores rotation: 2 under 3 under 0.5 gives 3.
    for (const Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->WorldToLocalMatrix().MultiplyPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? (Quaternion::Inverse(_parent->rotation()) * q).Normalized() : q);
}
