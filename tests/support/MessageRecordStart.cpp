// Starts the message record with the test program, so that every test leaves a record, one that sends nothing too.
#include "services/messaging/MessageRecord.h"

namespace {

[[maybe_unused]] const bool kRecording = Voltrel::MessageRecord::on();

}  // namespace
