// Every scene builder, and the registration of all of them under their names.
#pragma once

namespace rs {

class Scene;
class SceneManager;

void buildLoading(Scene& scene);
void buildIndoorShooting(Scene& scene);
void buildOutdoorShooting(Scene& scene);
void buildMainMenu(Scene& scene);
void buildCanonShooting(Scene& scene);
void registerAllScenes(SceneManager& scenes);
// Makes every class that scripts may call or set known to the ClassDB (class_list.cpp).
void registerScriptClasses();
// What the first scene does for the whole run: the two long-lived controllers.
void bootLongLivedControllers(Scene& scene);

}  // namespace rs
