/*
 * Each enabling overwrites the shared TouchScreenTest::index, so the provider enabled last
 * decides.
 */
#include "cannon/index_provider.h"

#include "cannon/cannon_level_controller.h"

namespace rs {

void IndexProvider::onEnable() { TouchScreenTest::index = index; }

void IndexProvider::bind(ClassBinder<IndexProvider>& b) { b.field("index", &IndexProvider::index); }

}  // namespace rs
