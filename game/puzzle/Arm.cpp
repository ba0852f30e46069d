/*
 * Gathers the turners and pipes below its object once, at set-up, and fits each pipe with a box
 * collider.
 */
#include "Arm.h"

#include "Pipe.h"
#include "Turner.h"
#include "platform/physics/BoxCollider.h"

RS_REGISTER_COMPONENT(Arm, Component)

void Arm::Awake() {
    std::vector<Turner*> turners;
    GetGameObject()->GetComponentsInChildren<Turner>(turners);
    _turners.assign(turners.begin(), turners.end());
    std::vector<Pipe*> pipes;
    GetGameObject()->GetComponentsInChildren<Pipe>(pipes);
    _pipes.assign(pipes.begin(), pipes.end());
    // Comes last because it walks the _pipes list filled just above.
    AddColliderToPipes();
}

void Arm::AddColliderToPipes() {
    for (const Ref<Pipe>& ref : _pipes) {
        Pipe* pipe = ref.Get();
        if (!pipe) continue;
        // Added from code, the collider fits itself to the pipe's mesh first.
        BoxCollider* collider = pipe->GetGameObject()->AddComponent<BoxCollider>();
        collider->isTrigger = false;
        // Scales the fitted size: a length of 2 becomes 1.8.
        collider->size.x *= kPipeColliderLength;
    }
}
