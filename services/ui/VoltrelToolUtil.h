// Keeps the first framework object alive across scenes; copies brought in by later scenes remove themselves.
#pragma once

#include "engine/scene/Component.h"

namespace ToolUtil {

class VoltrelToolUtil : public engine::Component {
public:
    // True once an instance has claimed the place in this engine.
    static bool IsVoltrelToolUtil();

protected:
    void onCreate() override;
};

}  // namespace ToolUtil
