// A scene prop a hider can turn into: standing in its trigger shows the scene-change button and
// outlines it. Using it removes the prop from the level.
#pragma once

#include "game/character/Interactable.h"
#include "game/character/PropType.h"

namespace eng {
class Outline;
}

class PropInteract : public Interactable {
  public:
    eng::Outline* outline = nullptr;    // outline of the same object, fetched when created
    PropType propType = PropType::Box;  // the form the hider takes (set in the scene)

    void Awake() override;
    // Turns the hider into this prop's kind and removes the prop.
    void Interact() override;
};
