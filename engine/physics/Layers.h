// Named physics layers and the masks that select them. Every scene object sits on one layer
// (0..31); queries take a mask of the layers they may hit. The table is fixed at build time:
// the engine's built-in names plus the game's ("Player", "Machine", "Prop", "Object", "Enemy",
// "Ground", "Wall"). Lookups are a linear scan of 32 names: cheap, but do them once at start-up
// rather than every frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;

    // Bit i selects layer i.
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT: masks read like integers

    // Every layer (the default of every query).
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    // The mask of one layer; empty for a layer outside 0..31.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask();
    }
    // True when `layer` is in the mask; a layer outside 0..31 is in no mask.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // Layer index of a name, -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace eng
