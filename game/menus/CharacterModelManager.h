// The 3D display of the menus: the seven character models under `characterParent` (child k is
// character id k), one shown at a time. Showing a model announces it on "Event_ChangeCharacter",
// which the hub's avatar follows. One live instance: a second manager destroys its own object.
// When it starts it shows the current character of the chosen side, so a fresh "Main" never
// shows all seven at once.
#pragma once

#include <map>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

class CharacterModelManager : public eng::Behaviour {
  public:
    static CharacterModelManager* instance;
    eng::GameObject* characterParent = nullptr;  // parent of the models, in id order
    std::map<int, eng::GameObject*> modelDic;    // id to model, filled when started

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Maps every child index of characterParent to that child.
    void AddCharacterModel();
    // Deactivates every child of characterParent.
    void HideAllCharacterModel();
    // Only model i shown, then "Event_ChangeCharacter" with i. An id without a model hides all
    // and announces nothing.
    void ShowCharacterModel(int i);
};
