// Base of scene-component singletons that live on their own object across scene changes.
#pragma once

#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "services/messaging/TypeName.h"

namespace Voltrel {

template <class T>
class SingletonMono : public engine::Component {
public:
    // Never looks in the scene: a T placed there by hand is not the one returned.
    static T& Instance() {
        if (!_instance) {
            engine::Engine& engine = engine::Engine::current();
            engine::SceneObject& holder = engine.createObject(shortTypeName(typeid(T)));
            engine.keepAcrossScenes(holder);
            _instance = &holder.template addComponent<T>();
        }
        return *_instance;
    }

protected:
    static inline engine::Ref<T> _instance;
};

}  // namespace Voltrel
