/*
 * Translates between layer names and indices by scanning one fixed table. GetMask builds on
 * NameToLayer.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace eng {

namespace {

// Index = layer. 0..7 are the engine's own, 8.. the game's; empty slots are unnamed.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "",       "Water", "UI",     "",     "",
    "Player",  "Machine",       "Prop",           "Object", "Enemy", "Ground", "Wall",
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Slots past the last listed name hold empty views, so an empty name would otherwise match an
    // unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (kLayerNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return std::string(kLayerNames[static_cast<size_t>(layer)]);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, which Of turns into an empty mask. "Player" (8) and "Wall" (14)
    // give 0x4100.
    for (std::string_view n : names) mask = mask | Of(NameToLayer(n));
    return mask;
}

}  // namespace eng
