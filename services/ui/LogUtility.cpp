// Framework log lines into the engine's log.
#include "services/ui/LogUtility.h"

#include "engine/core/Log.h"

namespace ToolUtil {

void LogUtility::Log(std::string_view text) { engine::Log::write("Voltrel", text); }

}  // namespace ToolUtil
