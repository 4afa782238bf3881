#pragma once
#include <string>

#include "engine/core/opacity.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_widget.h"

namespace engine {

// A sprite (from an atlas) or a plain colour filling the element's rectangle. Sliced
// images keep the sprite's nine-slice borders unstretched. A button on the same entity
// tints it by its state.
class UIImage : public UIWidget, public IOpacity {
public:
    enum class Type { Simple, Sliced };

    std::string atlas;
    std::string sprite;
    Color color;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool raycastTarget = false;

    void read(FieldReader& reader) override;
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;
    bool receivesPointer() const override { return raycastTarget; }

    void setSprite(const std::string& atlasName, const std::string& spriteName);
    void setSprite(const Sprite& sprite);
    float opacity() const override { return color.a; }
    void setOpacity(float opacity) override { color.a = opacity; }

private:
    const Sprite* resolved();
    Sprite resolved_;
    bool resolvedOnce_ = false;
};

}  // namespace engine
