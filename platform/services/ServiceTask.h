// How an asynchronous call of the hosted services ended, as its continuation sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class TaskState { Completed, Canceled, Faulted };

struct TaskError {
    std::string message;
    std::optional<int> messagingCode;  // set when the push-messaging service raised it
};

struct ServiceTask {
    TaskState state = TaskState::Completed;
    std::vector<TaskError> errors;  // for Faulted
};

// Result of the services' dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

const char* toString(DependencyStatus status);

}  // namespace platform
