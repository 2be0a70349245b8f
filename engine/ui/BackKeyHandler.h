// The back key (Escape, Android back): acts through the topmost shown panel's close button, as a tap on it
// would, so a locked button stays locked; with no panel shown it runs `NothingOpen` (pause, ask to quit).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class BackKeyHandler : public Component {
public:
    ListenerList<>& NothingOpen() { return _nothingOpen; }

    // What one press does; also run by the frame's update when the key was pressed.
    void press();

protected:
    void onUpdate(double dt) override;

private:
    ListenerList<> _nothingOpen;
};

}  // namespace engine
