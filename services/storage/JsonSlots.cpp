// The default store of the slot operations: the running engine's preferences.
#include "services/storage/JsonSlots.h"

#include "engine/runtime/Engine.h"

namespace storage {

engine::PreferenceStore& currentStore() { return engine::Engine::current().prefs(); }

}  // namespace storage
