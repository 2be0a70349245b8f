// The hosted push-messaging service: a device token, incoming messages and the notification permission.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/ServiceTask.h"

namespace platform {

struct PushNotification {
    std::string title;
    std::string body;
    std::string channelId;
};

struct PushMessage {
    std::string from;
    std::optional<PushNotification> notification;
    std::string link;
    std::map<std::string, std::string> data;
};

// Every continuation and handler runs on the main thread.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    virtual void getToken(std::function<void(const ServiceTask&, const std::string& token)> done) = 0;
    virtual void setMessageReceived(std::function<void(const PushMessage&)> handler) = 0;
    virtual void setTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual void requestPermission(std::function<void(const ServiceTask&)> done) = 0;
};

// The services' availability on this device.
class ServiceDependencies {
public:
    virtual ~ServiceDependencies() = default;
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
};

}  // namespace platform
