// Base of scene-component singletons that are found in the loaded scenes or made on first use.
#pragma once

#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "services/messaging/TypeName.h"

namespace Voltrel {

template <class T>
class Singleton : public engine::Component {
public:
    static T& Instance() {
        if (!instance) {
            engine::Engine& engine = engine::Engine::current();
            T* found = engine.findComponent<T>();
            if (!found) found = &engine.createObject(qualifiedTypeName(typeid(T))).template addComponent<T>();
            instance = found;
        }
        return *instance;
    }
    static bool exists() { return static_cast<bool>(instance); }
    static void RemoveInstance() {
        if (T* held = instance.get()) engine::Engine::current().destroy(*held);
        instance.reset();
    }

protected:
    static inline engine::Ref<T> instance;
};

}  // namespace Voltrel
