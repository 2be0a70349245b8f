// Lets images take their native size from the PNG headers of the current engine's resources.
#pragma once

namespace engine {

// Call once at start-up, by every front end.
void serveImageSizesFromResources();

}  // namespace engine
