// What the two halves of CharacterManager share (CharacterManager.cpp: life, focus, actions,
// props and triggers; CharacterManagerDisguise.cpp: forms, copies and invisibility). Internal to
// game/character.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/Outline.h"
#include "game/character/PropInteract.h"
#include "game/framework/SoundManager.h"

namespace character_manager {

inline void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

inline void PlayEffect(const std::string& clip, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(clip, volume);
}

struct Layers {
    int player = eng::LayerMask::NameToLayer("Player");
    int machine = eng::LayerMask::NameToLayer("Machine");
    int prop = eng::LayerMask::NameToLayer("Prop");
};
inline const Layers& GameLayers() {
    static const Layers layers;
    return layers;
}

inline void SetOutline(PropInteract* prop, bool on) {
    if (prop && prop->outline) prop->outline->SetEnabled(on);
}

}  // namespace character_manager
