// The operator console's HTML pages, stylesheet and script; every value from a client is escaped here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rewardserver/ActivitySummary.h"
#include "rewardserver/ClaimCheck.h"
#include "rewardserver/ConfigHistory.h"
#include "rewardserver/ReviewStore.h"

namespace rewardserver {

struct ConsolePages {
    struct Listed {
        ReviewStore::Review review;
        ClaimCheck check;
    };

    static std::string Escape(std::string_view text);
    static std::string UtcText(long long seconds);  // "yyyy-MM-dd HH:mm" UTC

    static std::string SignIn(const std::string& message);
    static std::string Requests(const std::string& csrf, const ReviewStore::Filter& filter,
                                const std::vector<std::string>& currencies, const std::vector<Listed>& rows,
                                long long now);
    static std::string Request(const std::string& csrf, const Listed& shown,
                               const std::vector<ReviewStore::Step>& steps, const std::string& notice);
    static std::string Config(const std::string& csrf, const ConfigHistory::Served& served,
                              const std::vector<ConfigHistory::Version>& history, const std::string& notice);
    // The document the operator sent, its differences, and the form that confirms it (or a rollback).
    static std::string ConfirmConfig(const std::string& csrf, const std::string& document,
                                     const std::string& note, long long rollbackVersion,
                                     const std::vector<std::string>& differences);
    static std::string ConfigRefused(const std::string& csrf, const std::string& error);
    static std::string Summary(const std::string& csrf, const std::vector<ActivitySummary::Hour>& hours,
                               const std::vector<ActivitySummary::Paid>& paid);
    static std::string Message(const std::string& csrf, const std::string& title, const std::string& text);

    static const char* Stylesheet();
    static const char* Script();
};

}  // namespace rewardserver
