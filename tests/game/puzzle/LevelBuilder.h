#pragma once
// Levels built in code with the same pieces as the shipped building blocks: a turner
// (tap collider on "Tap", a joint collider, one pipe of its segment), a socket, a root
// body and a plain obstacle. Poses are given in the level's plane: a turner's pivot and the
// direction of its segment in degrees counter-clockwise from screen right.
#include "game/flow/LevelController.h"
#include "game/puzzle/Arm.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/Pipe.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>

namespace puzzle_test {

inline constexpr float kPipeGap = 0.35f;     // the pipe starts and ends this far from the joints
inline constexpr float kPipeWidth = 0.3f;
inline constexpr float kJointCollider = 0.5f;
inline constexpr float kTapCollider = 0.8f;

// The local rotation that points a turner's forward along `degrees` in the plane, with its
// right axis towards the camera.
inline Quaternion TurnerPose(float degrees) { return Quaternion::Euler(-degrees, 90, 0); }
// Where a segment of `length` starting at pivot along `degrees` ends.
inline Vector3 Along(Vector3 pivot, float degrees, float length) {
    float r = degrees * 3.14159265f / 180.0f;
    return pivot + Vector3{std::cos(r), std::sin(r), 0} * length;
}

class LevelBuilder {
public:
    LevelBuilder(GameObject* prototype, const std::string& name = "TestLevel") {
        level = GameObject::Create(name, prototype->GetTransform());
        level->AddComponent<LevelController>();
        im = level->AddComponent<InputManager>();
        material = std::make_shared<Material>();
    }

    GameObject* AddRoot(const std::string& name) {
        GameObject* go = GameObject::Create(name, level->GetTransform());
        go->AddComponent<Root>();
        return go;
    }
    Arm* AddArm(GameObject* root, const std::string& name = "Arm") {
        return GameObject::Create(name, root->GetTransform())->AddComponent<Arm>();
    }
    // A turner directly under its arm (as a swing leaves it), with one pipe along its segment.
    Turner* AddTurner(Arm* arm, const std::string& name, Vector3 pivot, float degrees, float length = 2) {
        GameObject* go = GameObject::Create(name, arm->GetTransform());
        go->SetLayer(PhysicsLayers::Tap);
        go->GetTransform()->SetLocalPosition(pivot);
        go->GetTransform()->SetLocalRotation(TurnerPose(degrees));
        go->AddComponent<BoxCollider>()->size = Vector3::One() * kTapCollider;

        GameObject* joint = GameObject::Create(name + "Joint", go->GetTransform());
        joint->SetLayer(PhysicsLayers::Static);
        joint->GetTransform()->SetLocalScale(Vector3::One() * 0.7f);
        Render(joint, MeshKind::Joint);
        joint->AddComponent<BoxCollider>()->size = Vector3::One() * (kJointCollider / 0.7f);

        GameObject* pipe = GameObject::Create(name + "Pipe", go->GetTransform());
        pipe->SetLayer(PhysicsLayers::Static);
        pipe->GetTransform()->SetLocalPosition({0, 0, length / 2});
        pipe->GetTransform()->SetLocalRotation(Quaternion::Euler(0, -90, 0));
        pipe->GetTransform()->SetLocalScale({length - 2 * kPipeGap, kPipeWidth, kPipeWidth});
        pipe->AddComponent<Pipe>();
        Render(pipe, MeshKind::Pipe);

        Turner* t = go->AddComponent<Turner>();
        t->collisionObject = joint;
        return t;
    }
    // A socket at `position` (where a seated tip pipe ends) facing along `degrees`.
    Target* AddSocket(GameObject* root, const std::string& name, Vector3 position, float degrees) {
        GameObject* go = GameObject::Create(name, root->GetTransform());
        go->SetLayer(PhysicsLayers::Target);
        go->GetTransform()->SetLocalPosition(position);
        go->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, degrees));
        BoxCollider* box = go->AddComponent<BoxCollider>();
        box->center = {-0.2f, 0, 0};
        box->size = {0.6f, 1.0f, 0.6f};
        Render(GameObject::Create(name + "Ring", go->GetTransform()), MeshKind::SocketRing);
        return go->AddComponent<Target>();
    }
    // The socket that a seated tip of this turner's segment would fill after it turns to
    // `degrees` about `pivot`.
    Target* AddSocketFor(GameObject* root, const std::string& name, Vector3 pivot, float degrees, float length = 2) {
        return AddSocket(root, name, Along(pivot, degrees, length - kPipeGap), degrees);
    }
    // A resting box on "Static" (a root's body, or an obstacle).
    GameObject* AddBlock(GameObject* parent, const std::string& name, Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create(name, parent->GetTransform());
        go->SetLayer(PhysicsLayers::Static);
        go->GetTransform()->SetLocalPosition(center);
        go->GetTransform()->SetLocalScale(size);
        Render(go, MeshKind::RootBody);
        go->AddComponent<BoxCollider>();
        return go;
    }

    void Render(GameObject* go, MeshKind mesh) {
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = material;
    }

    GameObject* level = nullptr;
    InputManager* im = nullptr;
    std::shared_ptr<Material> material;
};

}  // namespace puzzle_test
