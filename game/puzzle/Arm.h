#pragma once
// A jointed limb of a root: its turners from base to tip and the pipes along it, both in
// hierarchy order as found at set-up (and never refreshed, though swings re-parent the
// turners). Set-up also gives every pipe its solid box collider.
#include "platform/core/Component.h"

#include <vector>

class Pipe;
class Turner;

class Arm final : public Component {
    RS_COMPONENT(Arm)
public:
    void Awake() override;

    const std::vector<Ref<Turner>>& Turners() const { return _turners; }
    // The last entry is the arm's tip pipe.
    const std::vector<Ref<Pipe>>& Pipes() const { return _pipes; }

    // Pipe colliders are this much shorter than the mesh along the pipe's own x axis, so
    // that pipes meeting at a joint leave a gap and do not touch.
    static constexpr float kPipeColliderLength = 0.9f;

private:
    void AddColliderToPipes();

    std::vector<Ref<Turner>> _turners;
    std::vector<Ref<Pipe>> _pipes;
};
