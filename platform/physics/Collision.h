#pragma once
// What a contact begin or end tells the components on the moving body's object.
#include "BoxContact.h"

class BoxCollider;
class GameObject;

struct Collision {
    BoxCollider* collider = nullptr;      // the other collider (at rest)
    GameObject* gameObject = nullptr;     // its object
    BoxCollider* thisCollider = nullptr;  // the body's own collider that touched
    ContactPoints contacts;               // world positions, the first one first; none at an end
    // How far the body's turn (Rigidbody::AddTurn) went on, within the step that found this
    // contact, past the pose where it was found: degrees about Rigidbody::TurnAxis(). Undoing
    // it puts the body back where a Begin first touched.
    float turnAfter = 0;
    int ContactCount() const { return contacts.count; }
    Vector3 GetContact(int i) const { return contacts.points[static_cast<size_t>(i)]; }
};
