// The menu's native-ad panel and cross-promotion picture.
#pragma once

namespace rs {

class GameObject;
class Scene;

void buildMenuAdParts(Scene& scene, GameObject* menuPanel);

}  // namespace rs
