// Who sends and who listens to each message, kept while the environment variable BRIXEL_MESSAGE_RECORD names a
// folder and written there, one file per process, when the process ends; tools/message_table.py turns the
// files into the table in docs/ARCHITECTURE.md.
#pragma once

#include <string>
#include <string_view>

#include "services/messaging/CallSite.h"
#include "services/messaging/MessageName.h"

namespace Voltrel::MessageRecord {

// Read once: recording costs one test per dispatch when it is off.
bool on();
void sent(MessageName name, const Voltrel::CallSite& where);
void heard(MessageName name, std::string_view listener, const Voltrel::CallSite& where);

// `file` as a path from the source tree's root ("cashout/ReceiveView.cpp"), whether the compiler was given it
// absolute or relative to the build folder.
std::string sourcePath(std::string_view file);

}  // namespace Voltrel::MessageRecord
