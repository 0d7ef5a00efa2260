// Every scene builder, and the registration of all of them under their names.
#pragma once

namespace rs {

class Scene;
class SceneManager;

void buildIndoorShooting(Scene& scene);
void buildOutdoorShooting(Scene& scene);
void buildMainMenuPlaceholder(Scene& scene);
void registerAllScenes(SceneManager& scenes);
// What the first scene does for the whole run: the two long-lived controllers.
void bootLongLivedControllers(Scene& scene);

}  // namespace rs
