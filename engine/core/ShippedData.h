// Where the data files shipped with the programs are found, installed or in a build tree, without the
// sources.
#pragma once

#include <string>

namespace engine {

// `name` under share/brixel/ beside the running binary's folder (the installed layout: bin/ and
// share/brixel/), or else under the build tree's share/brixel/, which the build fills with the same files.
// The first place when neither holds it, so a message can say where it was looked for.
std::string shippedDataPath(const std::string& name);

}  // namespace engine
