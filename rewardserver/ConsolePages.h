// The operator console's HTML pages, stylesheet and script; every value from a client is escaped here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rewardserver/ActivitySummary.h"
#include "rewardserver/AuditLog.h"
#include "rewardserver/ClaimCheck.h"
#include "rewardserver/ConfigHistory.h"
#include "rewardserver/ConfigProjections.h"
#include "rewardserver/ReviewStore.h"

namespace rewardserver {

struct ConsolePages {
    struct Listed {
        ReviewStore::Review review;
        ClaimCheck check;
    };

    // What every page shows of the time: now, and how long a pending request has before it expires.
    struct Clock {
        long long now = 0;
        long long expireAfterSeconds = 0;  // 0: requests never expire
    };
    // One page of a filtered list, and where the next one starts.
    struct Page {
        long long total = 0;
        std::string nextCursor;
    };
    struct Totals {
        double requested = 0, approved = 0, paid = 0, refunded = 0;
    };
    // Client values longer than this are cut in lists; the request's own page shows them whole.
    static constexpr size_t listCut = 40;

    static std::string Escape(std::string_view text);
    static std::string UtcText(long long seconds);  // "yyyy-MM-dd HH:mm" UTC
    // The first `limit` bytes (whole UTF-8 characters) and "…" when there was more.
    static std::string Cut(std::string_view text, size_t limit);
    static std::string UrlEncode(std::string_view text);
    // The filter as a query string, without the cursor.
    static std::string FilterQuery(const ReviewStore::Filter& filter);
    // "3 days", "5 h" or "expired"; "never" when pending requests never expire, "–" for decided ones.
    static std::string ExpiresIn(const ReviewStore::Review& review, const Clock& clock);

    static std::string SignIn(const std::string& message);
    static std::string Requests(const std::string& csrf, const ReviewStore::Filter& filter,
                                const std::vector<std::string>& currencies, const std::vector<Listed>& rows,
                                const Clock& clock, const Page& page);
    static std::string Request(const std::string& csrf, const Listed& shown,
                               const std::vector<ReviewStore::Step>& steps, const std::string& notice,
                               const Clock& clock);
    // Every request of a device and of its payout addresses, with the totals of its own.
    static std::string Device(const std::string& csrf, const std::string& deviceId,
                              const std::vector<Listed>& rows, const Totals& totals, const Clock& clock);
    static std::string Audit(const std::string& csrf, const std::vector<AuditLog::Entry>& entries);
    // What a projection is and the figures of the served document beside a candidate's (none: the served
    // alone), with a note while one runs and when one failed; part of the pages below.
    static std::string Projection(const ProjectionSettings& settings, long long servedVersion,
                                  const ConfigProjections::Projection& served,
                                  const ConfigProjections::Projection* candidate);
    static bool Running(const ConfigProjections::Projection& projection);
    static std::string Config(const std::string& csrf, const ConfigHistory::Served& served,
                              const std::vector<ConfigHistory::Version>& history, const std::string& notice,
                              const std::string& projection);
    // A candidate document with its projection beside the served one and the form that serves it; the page
    // reloads itself while a projection runs.
    static std::string Candidate(const std::string& csrf, const std::string& digest,
                                 const std::string& document, const std::string& note,
                                 const std::string& projection, bool running);
    // The document the operator sent, its differences, and the form that confirms it (or a rollback).
    static std::string ConfirmConfig(const std::string& csrf, const std::string& document,
                                     const std::string& note, long long rollbackVersion,
                                     const std::vector<std::string>& differences,
                                     const std::string& projection);
    static std::string ConfigRefused(const std::string& csrf, const std::string& error);
    static std::string Summary(const std::string& csrf, const std::vector<ActivitySummary::Hour>& hours,
                               const std::vector<ActivitySummary::Paid>& paid);
    static std::string Message(const std::string& csrf, const std::string& title, const std::string& text);

    static const char* Stylesheet();
    static const char* Script();
};

}  // namespace rewardserver
