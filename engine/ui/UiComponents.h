#pragma once

namespace engine {

class ComponentRegistry;

/// Makes the UI components (Canvas, RectTransform, Image, Text, Button, Slider) and the TextAnchor enum
/// configurable from templates. Images name sprites by ".sprite.json" paths.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
