#pragma once
// The shipped skins' models: the cat's simple shapes and the toast's slice in each skin's colours,
// registered as the templates "Player Skin/Models/<key>" that the skin assets name. The characters'
// default looks are built by the same functions, so a skin change swaps like for like.

#include "engine/math/Color.h"

#include <string>

namespace engine {
class Transform;
}

class KittyModel;
class ToastModel;

namespace SkinModels {

constexpr const char* kFolder = "Player Skin/Models";
inline constexpr engine::Color kDefaultFur{0.95f, 0.6f, 0.25f, 1};
inline constexpr engine::Color kDefaultCrust{0.93f, 0.72f, 0.38f, 1};
inline constexpr engine::Color kDefaultClone{0.58f, 0.52f, 0.46f, 1};
// The characters' sorting order: above every gadget's look, which keeps the default 0, so that a
// character walking through a portal, a tube's mouth or a sensor stays in sight. Covers that must hide
// a character draw above this.
inline constexpr int kCharacterSortingOrder = 10;

// A cat model with its animator, tail, the two toast anchors and an outline, under the parent.
KittyModel* BuildKitty(engine::Transform* parent, int layer, engine::Color fur);
// A toast model named `name` with its skinned mesh and its in- and out-of-control looks.
ToastModel* BuildToast(engine::Transform* parent, int layer, const std::string& name, engine::Color crust,
                       engine::Color outOfControl);

// A toast model for the cat's back, drawn small and hidden until the presentation shows it.
ToastModel* BuildBackToast(engine::Transform* parent, int layer, const std::string& name,
                           engine::Color crust);

// Registers the template of every shipped skin.
void Register();

} // namespace SkinModels
