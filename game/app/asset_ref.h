#pragma once
#include <string>

// A reference to an engine asset by name: a sprite "atlas:sprite/name", an animation
// controller name, an audio clip path under the assets, a stage template name.
// An empty reference means the designer left the field empty (or the key is missing).
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

using SpriteRef = AssetRef;
using AnimatorRef = AssetRef;
using AudioClipRef = AssetRef;
using StageTemplateRef = AssetRef;
