/*
 * Each frame a sphere overlap refills the candidate list, and one random entry becomes
 * CharacterManager's `selectedObj`, the object ChangeSelectedObject copies.
 */
#include "game/character/DetectObject.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/character/CharacterManager.h"

void DetectObject::Update() {
    static const eng::LayerMask objects = eng::LayerMask::GetMask({"Object"});
    eng::Collider* found[kMaxFound] = {};
    const int count = eng::Physics::OverlapSphereNonAlloc(transform().position(), kScanRadius,
                                                          found, kMaxFound, objects);
    // Replaces last frame's pointers; a count of 0 empties the list, which ChoiceObject takes as
    // nothing in reach.
    currentColliderObj.assign(found, found + count);
    ChoiceObject();
}

void DetectObject::ChoiceObject() {
    CharacterManager* cm = CharacterManager::Instance;
    if (currentColliderObj.empty()) {
        colliderChoice = nullptr;
        if (cm) {
            cm->selectedObj = nullptr;
            cm->InteravtButtonActive(false);
        }
        return;
    }
    // The index relies on Range excluding its upper bound: three colliders give 0 to 2.
    const int pick =
        gameObject()->app().random().Range(0, static_cast<int>(currentColliderObj.size()));
    colliderChoice = currentColliderObj[static_cast<size_t>(pick)];
    if (!cm) return;
    cm->selectedObj = colliderChoice;
    // With a copy worn the selection still changes, but the button is not shown again.
    if (!cm->isObject) cm->InteravtButtonActive(true);
}
