// Plain HTML with no inline script or style, so the Content-Security-Policy can forbid both.
#include "rewardserver/ConsolePages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "reward/store/QivNumberText.h"
#include "rewardserver/DeviceChecks.h"

namespace rewardserver {
namespace {

using Text = std::string;

// Builds the console's HTML pages as strings from data the caller has already fetched; nothing
// here reads a store or keeps state between calls. Small helpers make cells, rows, links and
// flags, the page methods join them into a body, and layout wraps that body with the head, the
// navigation and the title. Text from outside is escaped where it enters the markup, while row and
// layout insert cells and bodies as they are, so a new caller must hand them finished HTML.
// Projection returns a fragment, which the configuration pages take as a parameter and embed
// unescaped.
Text number(double value) {
    return ConsolePages::Escape(QivNS::FormatDouble(value));
}

// The title is plain text and is escaped here, twice over for its two places; the body is HTML and
// goes in unchanged. A refresh of 0 leaves out the meta tag, so the page stays still.
Text layout(const Text& title, const Text& csrf, const Text& body, int refreshSeconds = 0) {
    Text page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">" +
                (refreshSeconds > 0
                     ? "<meta http-equiv=\"refresh\" content=\"" + std::to_string(refreshSeconds) + "\">"
                     : Text()) +
                "<title>" + ConsolePages::Escape(title) +
                " · Brixel rewards</title><link rel=\"stylesheet\" href=\"/console.css\">"
                "<script src=\"/console.js\" defer></script></head><body>";
    // An empty csrf stands for a page without a session: the navigation and its sign-out form are
    // left out, as on the sign-in page.
    if (!csrf.empty())
        page +=
            "<nav><a href=\"/\">Requests</a> <a href=\"/summary\">Summary</a> <a "
            "href=\"/config\">Configuration</a> <a href=\"/audit\">Audit</a>"
            "<form method=\"post\" action=\"/logout\" class=\"inline\"><input type=\"hidden\" name=\"csrf\" "
            "value=\"" +
            ConsolePages::Escape(csrf) + "\"><button id=\"signOut\">Sign out</button></form></nav>";
    return page + "<main><h1>" + ConsolePages::Escape(title) + "</h1>" + body + "</main></body></html>\n";
}

// The hidden field that carries the session's CSRF token in a POST form. A new form that changes
// something needs it too, next to its own fields.
Text csrfField(const Text& csrf) {
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + ConsolePages::Escape(csrf) + "\">";
}

Text notice(const Text& text) {
    return text.empty() ? "" : "<p class=\"notice\">" + ConsolePages::Escape(text) + "</p>";
}

// Cells are inserted as HTML, which lets them hold links and spans; plain text must go through
// Escape before it gets here. The tag is "th" for heading rows.
Text row(const std::vector<Text>& cells, const char* tag = "td") {
    Text html = "<tr>";
    for (const Text& cell : cells) html += std::string("<") + tag + ">" + cell + "</" + tag + ">";
    return html + "</tr>";
}

// Whole units, rounded down, with the unit chosen by size: 3599 gives "59 min", 7200 gives "2 h",
// 172799 still gives "47 h", and 172800 gives "2 days".
Text ageText(long long seconds) {
    if (seconds < 3600) return std::to_string(seconds / 60) + " min";
    if (seconds < 172800) return std::to_string(seconds / 3600) + " h";
    return std::to_string(seconds / 86400) + " days";
}

// Returns HTML, empty when the claim is within the ceiling, so callers can append it to a cell
// without a check.
Text flagText(const ClaimCheck& check) {
    return check.flagged ? "<span class=\"flag\" title=\"more than the configuration can have paid\">above " +
                               number(check.ceiling) + "</span>"
                         : "";
}

// The server's own findings, by name, with the detail on hover; the claim flag above is shown on its own.
Text storedFlags(const ReviewStore::Review& review) {
    // The leading space in each span separates it from the text or flag before it, since the
    // result is appended straight after flagText.
    Text html;
    for (const auto& flag : review.flags)
        if (flag.name != DeviceChecks::claimFlag)
            html += " <span class=\"flag\" title=\"" + ConsolePages::Escape(flag.detail) + "\">" +
                    ConsolePages::Escape(flag.name) + "</span>";
    return html;
}

// The link carries the whole id even when the visible text is shortened, so a cut label still
// opens the right device. A cut of 0 shows the id in full, as the request page does.
Text deviceLink(const std::string& deviceId, size_t cut) {
    return "<a href=\"/device?id=" + ConsolePages::Escape(ConsolePages::UrlEncode(deviceId)) + "\">" +
           ConsolePages::Escape(cut ? ConsolePages::Cut(deviceId, cut) : deviceId) + "</a>";
}

// The columns the request list and the device page share.
Text requestRows(const std::vector<ConsolePages::Listed>& rows, const ConsolePages::Clock& clock, bool address) {
    std::vector<Text> heads = {"Request", "Age", "Expires in", "Device", "Currency", "Item", "Value",
                               "Reported balance", "State", "Review"};
    // This heading and the extra cell below depend on the same flag and must both stay last, or
    // the columns would no longer line up.
    if (address) heads.push_back("Client address");
    Text table = row(heads, "th");
    // One byte limit for the device, currency and item cells, so that a long value sent by a
    // client cannot stretch the table.
    const size_t cut = ConsolePages::listCut;
    for (const auto& listed : rows) {
        const auto& r = listed.review;
        std::vector<Text> cells = {
            "<a href=\"/requests/" + ConsolePages::Escape(r.reviewId) + "\">" + ConsolePages::Escape(r.reviewId) + "</a>",
            ageText(clock.now - r.createdAt), ConsolePages::Escape(ConsolePages::ExpiresIn(r, clock)),
            deviceLink(r.deviceId, cut), ConsolePages::Escape(ConsolePages::Cut(r.currency, cut)),
            ConsolePages::Escape(ConsolePages::Cut(r.itemName, cut)), number(r.itemValue), number(r.amount),
            ConsolePages::Escape(r.state), flagText(listed.check) + storedFlags(r)};
        if (address) cells.push_back(ConsolePages::Escape(r.clientAddress));
        table += row(cells);
    }
    return table;
}

}  // namespace

// Makes text fit for both element content and quoted attribute values, which is why both kinds of
// quote are replaced. Bytes of multi-byte UTF-8 characters are above the ASCII range and pass
// through unchanged. Apply it once: a second pass would turn "&lt;" into "&amp;lt;", which shows
// as code on the page.
std::string ConsolePages::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Shortens to at most limit bytes, plus the ellipsis, without splitting a UTF-8 character. Call it
// before Escape; cutting escaped text could leave half an entity such as "&am".
std::string ConsolePages::Cut(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // The loop steps back while the first dropped byte is a continuation byte. For the bytes 61 C3
    // A9 and a limit of 2, the byte at 2 is A9, so the cut moves to 1 and the result is "a…".
    // Indexing at limit is in range because the text is longer than that.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "…";
}

// Percent-encodes each byte outside the unreserved set, so a space becomes %20 and "é" in UTF-8
// becomes %C3%A9. The result can stand as one query value, since & and = are encoded too.
std::string ConsolePages::UrlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned because isalnum is undefined for negative values and the shift below has to
    // give an index from 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The filter as a query string that can be put in a link to get the same list again. The
// separators are bare &, so it must go through Escape as a whole before it enters an attribute.
// The page cursor is not part of it.
std::string ConsolePages::FilterQuery(const ReviewStore::Filter& filter) {
    return "state=" + UrlEncode(filter.state) + "&currency=" + UrlEncode(filter.currency) +
           "&min_age_hours=" + UrlEncode(QivNS::FormatDouble(filter.minAgeHours)) +
           "&sort=" + (filter.newestFirst ? "newest" : "oldest") + "&limit=" + std::to_string(filter.limit);
}

// The state decides first, so only a pending request gets a countdown; other decided states show a
// dash. With createdAt 1000, a lifetime of 7200 and now at 4600, 3600 seconds are left and the
// cell reads "1 h".
std::string ConsolePages::ExpiresIn(const ReviewStore::Review& review, const Clock& clock) {
    if (review.state == "expired") return "expired";
    if (review.state != "pending") return "–";
    // A lifetime of zero or less means that requests do not expire, so this check must come before
    // the subtraction, which would otherwise report them as expired.
    if (clock.expireAfterSeconds <= 0) return "never";
    const long long left = review.createdAt + clock.expireAfterSeconds - clock.now;
    // A request past its deadline reads "expired" here even while its stored state is still
    // pending.
    return left <= 0 ? "expired" : ageText(left);
}

std::string ConsolePages::UtcText(long long seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, whereas gmtime shares one buffer between threads.
    // The struct counts years from 1900 and months from 0, hence the two corrections below; 0
    // seconds prints as "1970-01-01 00:00".
    gmtime_r(&time, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min);
    return text;
}

// Passes an empty csrf because there is no session yet, so layout leaves out the navigation. An
// empty message shows no notice.
std::string ConsolePages::SignIn(const std::string& message) {
    return layout(
        "Sign in", "",
        notice(message) +
            "<form method=\"post\" action=\"/login\" id=\"signIn\"><label>Operator token "
            "<input type=\"password\" name=\"token\" id=\"token\" autocomplete=\"current-password\" required>"
            "</label> <button id=\"signInButton\">Sign in</button></form>");
}

std::string ConsolePages::Requests(const std::string& csrf, const ReviewStore::Filter& filter,
                                   const std::vector<std::string>& currencies,
                                   const std::vector<Listed>& rows, const Clock& clock, const Page& page) {
    // The form uses GET, so the chosen filter ends up in the address and the page can be reloaded
    // or bookmarked with it.
    Text form =
        "<form method=\"get\" action=\"/\" class=\"filters\"><label>State <select name=\"state\" "
        "id=\"state\">";
    // The empty string is the choice for no state filter; it is sent as an empty value and
    // labelled "any".
    for (const char* state : {"pending", "approved", "rejected", "expired", "withdrawn", ""})
        form += std::string("<option value=\"") + state + "\"" + (filter.state == state ? " selected" : "") +
                ">" + (*state ? state : "any") + "</option>";
    form +=
        "</select></label> <label>Currency <select name=\"currency\" id=\"currency\"><option "
        "value=\"\">any</option>";
    for (const auto& currency : currencies)
        form += "<option value=\"" + Escape(currency) + "\"" +
                (filter.currency == currency ? " selected" : "") + ">" + Escape(currency) + "</option>";
    // The step of "any" lets the browser accept fractions of an hour, such as 0.5.
    form +=
        "</select></label> <label>Older than <input type=\"number\" name=\"min_age_hours\" min=\"0\" "
        "step=\"any\" "
        "value=\"" +
        number(filter.minAgeHours) + "\"> hours</label> <label>Order <select name=\"sort\" id=\"sort\">" +
        "<option value=\"oldest\"" + (filter.newestFirst ? "" : " selected") + ">oldest first</option>" +
        "<option value=\"newest\"" + (filter.newestFirst ? " selected" : "") + ">newest first</option>" +
        "</select></label> <label>Per page <input type=\"number\" name=\"limit\" id=\"limit\" min=\"1\" "
        "max=\"1000\" value=\"" + std::to_string(filter.limit) + "\"></label> <button>Filter</button></form>";
    // Escaped once here as a whole, so the links below use it as it is and write their own
    // separator as "&amp;".
    const Text query = Escape(FilterQuery(filter));
    // The total counts the matches of the filter, while rows holds only this page, so the two
    // numbers differ on a list of several pages.
    Text paging = "<p class=\"paging\"><span id=\"total\">" + std::to_string(page.total) +
                  "</span> requests match; this page shows " + std::to_string(rows.size()) + ".";
    // An empty cursor means there is no further page. The cursor is encoded for the URL first and
    // then escaped for the attribute.
    if (!page.nextCursor.empty())
        paging += " <a id=\"nextPage\" href=\"/?" + query + "&amp;cursor=" + Escape(UrlEncode(page.nextCursor)) +
                  "\">Next page</a>";
    // The export links carry the filter but no cursor, so they are the same on whichever page of
    // the list they are clicked.
    paging += " Export all of them: <a id=\"exportCsv\" href=\"/export/requests.csv?" + query +
              "\">CSV</a> <a id=\"exportJson\" href=\"/export/requests.json?" + query + "\">JSON</a></p>";
    Text table = "<table id=\"requests\">" + requestRows(rows, clock, false) + "</table>";
    if (rows.empty()) table += "<p>No requests match.</p>";
    return layout("Redeem requests", csrf, form + paging + table);
}

std::string ConsolePages::Request(const std::string& csrf, const Listed& shown,
                                  const std::vector<ReviewStore::Step>& steps, const std::string& message,
                                  const Clock& clock) {
    const auto& r = shown.review;
    const auto& c = shown.check;
    Text body = notice(message) + "<table id=\"request\">";
    // Values are finished HTML and names are plain text: the loop below escapes only the name. A
    // new field holding stored or client text must therefore call Escape here.
    const std::vector<std::pair<Text, Text>> fields = {
        {"Request", Escape(r.reviewId)},
        {"State", "<strong id=\"requestState\">" + Escape(r.state) + "</strong>"},
        {"Filed", UtcText(r.createdAt) + " UTC"},
        {"Expires in", "<span id=\"expiresIn\">" + Escape(ExpiresIn(r, clock)) + "</span>"},
        {"Device", deviceLink(r.deviceId, 0)},
        {"Client address", "<span id=\"clientAddress\">" + Escape(r.clientAddress) + "</span>"},
        {"Game", Escape(r.gameId)},
        {"Item", Escape(r.itemName)},
        {"Value", number(r.itemValue) + " " + Escape(r.currency)},
        {"Reported balance", number(r.amount) + " " + flagText(c)},
        {"E-mail", "<span id=\"email\">" + Escape(r.email) + "</span>"},
        {"Account", Escape(r.account)},
        {"Active days", std::to_string(c.activeDays)},
        {"Rewarded videos", std::to_string(c.videos)},
        {"Most the configuration can have paid",
         number(c.ceiling) + " (largest award " + number(c.largestAward) + ")"},
        {"Payout reference", Escape(r.payoutRef)},
        {"Reason", Escape(r.reason)},
    };
    for (const auto& [name, value] : fields)
        body += "<tr><th>" + Escape(name) + "</th><td>" + value + "</td></tr>";
    body += "</table>";
    // Unlike the Review column of the lists, this table shows the claim flag as well, and prints
    // the detail in full instead of as hover text.
    if (!r.flags.empty()) {
        body += "<h2>Flags</h2><table id=\"flags\">" + row({"Flag", "What the server found"}, "th");
        for (const auto& flag : r.flags)
            body += row({"<span class=\"flag\">" + Escape(flag.name) + "</span>", Escape(flag.detail)});
        body += "</table>";
    }
    // Only a pending request can be decided, so in other states neither form is drawn. Each form
    // has its own CSRF field because the browser sends only the fields of the form submitted.
    // Rejecting also asks first, through the data-confirm attribute that Script looks for.
    if (r.state == "pending")
        body += "<div class=\"decide\"><form method=\"post\" action=\"/requests/" + Escape(r.reviewId) +
                "/approve\" id=\"approveForm\">" + csrfField(csrf) +
                "<label>Payout reference <input name=\"payout_ref\" id=\"payoutRef\" required "
                "maxlength=\"200\"></label> "
                "<button id=\"approve\">Approve (paid)</button></form>"
                "<form method=\"post\" action=\"/requests/" +
                Escape(r.reviewId) +
                "/reject\" id=\"rejectForm\" "
                "data-confirm=\"Reject this request? The game gives the value back.\">" +
                csrfField(csrf) +
                "<label>Reason <input name=\"reason\" id=\"reason\" required maxlength=\"500\"></label> "
                "<button id=\"reject\">Reject</button></form></div>";
    body += "<h2>Steps</h2><table id=\"steps\">" + row({"When (UTC)", "Step", "Detail", "By"}, "th");
    for (const auto& step : steps)
        body += row({UtcText(step.at), Escape(step.step), Escape(step.detail), Escape(step.operatorName)});
    body += "</table><h2>Achievement values</h2><table id=\"achievement\">";
    // With false as the last argument a parse failure gives a discarded value instead of an
    // exception, so a malformed stored text leaves the table empty and the rest of the page still
    // shows.
    const nlohmann::json values = nlohmann::json::parse(r.achievement, nullptr, false);
    // Strings are shown without their JSON quotes and other values as compact JSON:
    // {"a":"x","b":3} gives the cells x and 3. The replace handler keeps dump from throwing on
    // invalid UTF-8. Both results are escaped.
    if (values.is_object())
        for (const auto& [key, value] : values.items())
            body += row({Escape(key),
                         Escape(value.is_string()
                                    ? value.get<std::string>()
                                    : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))});
    // The id goes in unescaped because layout escapes the title itself.
    return layout("Request " + r.reviewId, csrf, body + "</table>");
}

std::string ConsolePages::Device(const std::string& csrf, const std::string& deviceId,
                                 const std::vector<Listed>& rows, const Totals& totals, const Clock& clock) {
    // Passes true to requestRows for the client address column, which helps to compare requests
    // that came from different devices. The rows can belong to several devices while the totals
    // are for this one, so the two need not add up.
    Text body = "<p>Every request of this device, and of every device that used one of its e-mail addresses or "
                "accounts, newest first; the totals count this device's own.</p><table id=\"totals\">" +
                row({"Requested", "Approved", "Paid", "Refunded"}, "th") +
                row({number(totals.requested), number(totals.approved), number(totals.paid),
                     number(totals.refunded)}) +
                "</table><table id=\"deviceRequests\">" + requestRows(rows, clock, true) + "</table>";
    if (rows.empty()) body += "<p>This device has no requests.</p>";
    // The id is shortened to 80 bytes for the heading and the title; layout then escapes it, in
    // the order that Cut needs.
    return layout("Device " + Cut(deviceId, 80), csrf, body);
}

std::string ConsolePages::Audit(const std::string& csrf, const std::vector<AuditLog::Entry>& entries) {
    Text body = "<table id=\"audit\">" + row({"When (UTC)", "Operator", "Action", "Subject", "Detail"}, "th");
    for (const auto& entry : entries) {
        // For these three actions the subject is used as a request id and links to its page; for
        // others it is printed as plain text. A new action on requests has to be added here to get
        // its link.
        const bool request = entry.action == "approve" || entry.action == "reject" || entry.action == "set_state";
        const Text subject = request ? "<a href=\"/requests/" + Escape(UrlEncode(entry.subject)) + "\">" +
                                           Escape(entry.subject) + "</a>"
                                     : Escape(entry.subject);
        // Entries are timed in milliseconds and UtcText takes seconds. The detail is cut to 200
        // bytes before it is escaped, so no entity is split.
        body += row({UtcText(entry.atMs / 1000), Escape(entry.operatorName), Escape(entry.action), subject,
                     Escape(Cut(entry.detail, 200))});
    }
    body += "</table>";
    if (entries.empty()) body += "<p>Nothing has been decided or changed yet.</p>";
    return layout("Audit", csrf, body);
}

// A queued projection counts as running too, so the pages show the same waiting text until it is
// done or has failed.
bool ConsolePages::Running(const ConfigProjections::Projection& projection) {
    return projection.stage == ConfigProjections::Stage::queued ||
           projection.stage == ConfigProjections::Stage::running;
}

// Builds the projection section that the configuration pages embed. The candidate may be null:
// then there is only the served column and no list of changes. When it is given, the two sides are
// matched by figure key, not by position.
std::string ConsolePages::Projection(const ProjectionSettings& settings, long long servedVersion,
                                     const ConfigProjections::Projection& served,
                                     const ConfigProjections::Projection* candidate) {
    using Figures = std::vector<ProjectionFigure>;
    // Gives a pointer into the side's own figures, or nullptr when the key is missing there. It is
    // valid only as long as that projection is.
    const auto figureOf = [](const ConfigProjections::Projection& side,
                             const std::string& key) -> const ProjectionFigure* {
        for (const auto& figure : side.figures)
            if (figure.key == key) return &figure;
        return nullptr;
    };
    // The stage is checked before the figures, so an unfinished or failed side shows its stage in
    // each row. A finished side that lacks the figure shows a dash. The text returned is already
    // escaped.
    const auto cell = [&](const ConfigProjections::Projection& side, const std::string& key) -> Text {
        if (Running(side)) return "running…";
        if (side.stage == ConfigProjections::Stage::failed) return "failed";
        const ProjectionFigure* figure = figureOf(side, key);
        return figure ? Escape(figure->text) : "–";
    };
    // The number as well, for scripts that read the page.
    const auto td = [&](const char* side, const ConfigProjections::Projection& projection,
                        const std::string& key) {
        // The data-value attribute is written only when the figure exists and has a number; a
        // figure with text alone gets a plain cell.
        const ProjectionFigure* figure = figureOf(projection, key);
        return Text("<td class=\"") + side + "\"" +
               (figure && figure->value ? " data-value=\"" + number(*figure->value) + "\"" : Text()) + ">" +
               cell(projection, key) + "</td>";
    };
    // The id and the name of the side are inserted as they are, so pass only fixed texts; the
    // error is escaped. The result is empty unless the stage is failed.
    const auto failure = [](const char* id, const char* whose,
                            const ConfigProjections::Projection& side) -> Text {
        if (side.stage != ConfigProjections::Stage::failed) return "";
        return Text("<p class=\"warning\" id=\"") + id + "\">The projection of " + whose +
               " failed: " + Escape(side.error) +
               ". Serving a configuration never waits for a projection.</p>";
    };
    Text body = "<h2>Projection</h2><p>What brixel-economy expects of " + std::to_string(settings.players) +
                " players of each shipped profile over " + std::to_string(settings.days) +
                " days, on the game's own reward rules.</p>";
    // The null check has to come before the dereference, since the page without a candidate comes
    // through here too.
    if (Running(served) || (candidate && Running(*candidate)))
        body +=
            "<p class=\"notice\" id=\"projectionRunning\">projection running… reload the page to see it.</p>";
    body += failure("servedProjectionFailed", "the served version", served);
    if (candidate) body += failure("candidateProjectionFailed", "the candidate", *candidate);

    // Every figure either side has, in the served side's order.
    std::vector<std::pair<std::string, std::string>> rows;
    // Keys already listed are skipped, so served figures a, b and candidate figures b, c give the
    // rows a, b, c, with b keeping the served label. A figure that only the candidate has is still
    // shown, at the end.
    for (const Figures* side : {&served.figures, candidate ? &candidate->figures : nullptr})
        if (side)
            for (const auto& figure : *side)
                if (std::none_of(rows.begin(), rows.end(),
                                 [&](const auto& r) { return r.first == figure.key; }))
                    rows.emplace_back(figure.key, figure.label);
    // Both sides must be done; otherwise the comparison below would report "running…" or "failed"
    // against a number as a change in each row.
    if (candidate && served.stage == ConfigProjections::Stage::done &&
        candidate->stage == ConfigProjections::Stage::done) {
        Text changes;
        for (const auto& [key, label] : rows) {
            // Compares the text as shown, not the numbers, so a difference too small to alter the
            // printed figure is not listed. A figure missing on one side appears as a change from
            // or to a dash.
            const Text before = cell(served, key), after = cell(*candidate, key);
            if (before != after) changes += "<li>" + Escape(label) + ": " + before + " → " + after + "</li>";
        }
        body += changes.empty() ? "<p id=\"projectionChanges\">No figure changes.</p>"
                                : "<ul id=\"projectionChanges\">" + changes + "</ul>";
    }
    // With no figures on either side there is no table, but the notices and failure texts built so
    // far are still returned.
    if (rows.empty()) return body;
    const Text servedHead = "Served (version " + std::to_string(servedVersion) + ")";
    // The heading has a third column only with a candidate, under the same condition as the third
    // cell of each row below.
    body += "<table id=\"projection\">" + row(candidate ? std::vector<Text>{"Figure", servedHead, "Candidate"}
                                                        : std::vector<Text>{"Figure", servedHead},
                                              "th");
    for (const auto& [key, label] : rows) {
        body += "<tr data-figure=\"" + Escape(key) + "\"><td>" + Escape(label) + "</td>" +
                td("served", served, key);
        if (candidate) body += td("candidate", *candidate, key);
        body += "</tr>";
    }
    return body + "</table>";
}

std::string ConsolePages::Config(const std::string& csrf, const ConfigHistory::Served& served,
                                 const std::vector<ConfigHistory::Version>& history,
                                 const std::string& message, const std::string& projection) {
    // The projection is HTML from Projection and goes in unescaped, while the served document is
    // text and is escaped. The replace form posts to /config/candidate, so sending it leads to the
    // check, not straight to serving.
    Text body =
        notice(message) + "<p>Serving version <strong id=\"servedVersion\">" +
        std::to_string(served.version) +
        "</strong>.</p><details><summary>Served document</summary><pre id=\"servedDocument\">" +
        Escape(served.document) + "</pre></details>" + projection +
        "<h2>Replace</h2><p>A candidate is checked and projected beside the served version before it is "
        "served.</p><form method=\"post\" action=\"/config/candidate\" id=\"replaceForm\" "
        "enctype=\"multipart/form-data\">" +
        csrfField(csrf) +
        "<textarea name=\"document\" id=\"document\" rows=\"12\" required></textarea>"
        "<label>Note <input name=\"note\" id=\"note\" maxlength=\"200\"></label> "
        "<button id=\"replace\">Check and project</button></form>"
        "<h2>History</h2><table id=\"history\">" +
        row({"Version", "Saved (UTC)", "Note", "Bytes", ""}, "th");
    for (const auto& version : history) {
        // The version being served gets a plain label in place of a button. Each other row has a
        // complete form of its own, with a CSRF field and the version number, and asks first
        // through data-confirm.
        const Text rollback =
            version.version == served.version
                ? Text("serving")
                : "<form method=\"post\" action=\"/config/rollback\" data-confirm=\"Serve version " +
                      std::to_string(version.version) + " again?\">" + csrfField(csrf) +
                      "<input type=\"hidden\" name=\"version\" value=\"" + std::to_string(version.version) +
                      "\"><button>Roll back to this</button></form>";
        body += row({std::to_string(version.version), UtcText(version.createdAt), Escape(version.note),
                     std::to_string(version.bytes), rollback});
    }
    return layout("Configuration", csrf, body + "</table>");
}

// The served form posts the document itself: serving depends on nothing the server keeps for the candidate.
std::string ConsolePages::Candidate(const std::string& csrf, const std::string& digest,
                                    const std::string& document, const std::string& note,
                                    const std::string& projection, bool running) {
    // The document appears twice, both times escaped: in a hidden textarea that the serve form
    // posts, and in a pre element for reading. The size shown is that of the unescaped document in
    // bytes.
    Text body = "<p>Candidate <code id=\"candidateDigest\">" + Escape(digest) + "</code>, " +
                std::to_string(document.size()) + " bytes" +
                (note.empty() ? "" : ", note “" + Escape(note) + "”") + ".</p>" + projection +
                "<form method=\"post\" action=\"/config\" id=\"serveForm\" enctype=\"multipart/form-data\">" +
                csrfField(csrf) + "<textarea name=\"document\" hidden>" + Escape(document) +
                "</textarea><input type=\"hidden\" name=\"note\" value=\"" + Escape(note) +
                "\"><button id=\"serve\">Serve this version</button></form>"
                "<p><a href=\"/config\">Keep the served configuration</a></p>"
                "<details><summary>Candidate document</summary><pre id=\"candidateDocument\">" +
                Escape(document) + "</pre></details>";
    // While a projection runs the page reloads every 3 seconds to pick up the figures; once
    // running is false the reload stops.
    return layout("Candidate configuration", csrf, body, running ? 3 : 0);
}

// Shown before a change that affects players' cash-out. It repeats the request as a new form with
// a confirm field added, so what was submitted has to be carried along in hidden fields.
std::string ConsolePages::ConfirmConfig(const std::string& csrf, const std::string& document,
                                        const std::string& note, long long rollbackVersion,
                                        const std::vector<std::string>& differences,
                                        const std::string& projection) {
    Text body =
        "<p class=\"warning\">This document closes or changes cash-out for players who hold these:</p>"
        "<ul id=\"differences\">";
    for (const auto& difference : differences) body += "<li>" + Escape(difference) + "</li>";
    body += "</ul>";
    // A version above zero means a rollback, which needs only the number; otherwise the document
    // and its note are sent again. Both branches leave the form open, and the shared confirm
    // button below closes it.
    body += rollbackVersion > 0
                ? "<form method=\"post\" action=\"/config/rollback\">" + csrfField(csrf) +
                      "<input type=\"hidden\" name=\"version\" value=\"" + std::to_string(rollbackVersion) +
                      "\">"
                : "<form method=\"post\" action=\"/config\" enctype=\"multipart/form-data\">" +
                      csrfField(csrf) + "<textarea name=\"document\" hidden>" + Escape(document) +
                      "</textarea>"
                      "<input type=\"hidden\" name=\"note\" value=\"" +
                      Escape(note) + "\">";
    body +=
        "<input type=\"hidden\" name=\"confirm\" value=\"1\"><button id=\"confirm\">Serve it "
        "anyway</button></form>"
        "<p><a href=\"/config\">Keep the served configuration</a></p>" +
        projection;
    return layout("Confirm the change", csrf, body);
}

std::string ConsolePages::ConfigRefused(const std::string& csrf, const std::string& error) {
    return layout("Configuration refused", csrf,
                  "<p class=\"warning\" id=\"refused\">" + Escape(error) +
                      "</p><p><a href=\"/config\">Back to the configuration</a></p>");
}

std::string ConsolePages::Summary(const std::string& csrf, const std::vector<ActivitySummary::Hour>& hours,
                                  const std::vector<ActivitySummary::Paid>& paid) {
    Text body = "<h2>Last 24 hours</h2><table id=\"perHour\">" +
                row({"Hour (UTC)", "Redeem requests", "Configuration fetches"}, "th");
    // The hour is a count of whole hours since the epoch, so multiplying by 3600 gives the seconds
    // UtcText expects: hour 1 prints as "1970-01-01 01:00".
    for (const auto& hour : hours)
        body += row({UtcText(hour.hour * 3600), std::to_string(hour.requests), std::to_string(hour.fetches)});
    body += "</table><h2>Paid</h2><table id=\"paid\">" + row({"Currency", "Value paid", "Requests"}, "th");
    for (const auto& currency : paid)
        body += row({Escape(currency.currency), number(currency.value), std::to_string(currency.requests)});
    return layout("Summary", csrf, body + "</table>");
}

// A general page for a single sentence. Title and text are both taken as plain text, so markup in
// them would be shown literally.
std::string ConsolePages::Message(const std::string& csrf, const std::string& title,
                                  const std::string& text) {
    return layout(title, csrf, "<p>" + Escape(text) + "</p>");
}

const char* ConsolePages::Stylesheet() {
    // The class names here are the ones written by the page methods above, such as flag, notice,
    // warning, decide and filters; rename them in both places.
    return "body{font:15px/1.4 system-ui,sans-serif;margin:0;color:#1d2330;background:#f6f7f9}"
           "nav{background:#1d2330;padding:.6em 1.2em}nav "
           "a{color:#fff;margin-right:1.2em;text-decoration:none}"
           "nav form{float:right}main{padding:1em 1.5em;max-width:70em}"
           "table{border-collapse:collapse;background:#fff;margin:.5em 0}"
           "td,th{border:1px solid #d5d9e0;padding:.3em .6em;text-align:left;vertical-align:top}"
           "th{background:#eef0f4}.flag{color:#fff;background:#c0392b;padding:0 .4em;border-radius:3px}"
           ".notice{background:#e8f5e9;padding:.5em}.warning{background:#fdecea;padding:.5em}"
           ".decide form{margin:.6em 0}.inline{display:inline}textarea{width:100%;font-family:monospace}"
           "pre{background:#fff;padding:.5em;max-height:24em;overflow:auto}.filters{margin-bottom:.8em}"
           ".flag+.flag{margin-left:.2em}";
}

const char* ConsolePages::Script() {
    // Finds the forms marked with data-confirm and cancels the submit when the user declines. It
    // runs once, over the forms already present, which works because layout loads it with defer,
    // after the page has been parsed. Without scripting the forms still post, only without the
    // question.
    return "document.querySelectorAll('form[data-confirm]').forEach(function(form){"
           "form.addEventListener('submit',function(event){"
           "if(!window.confirm(form.getAttribute('data-confirm')))event.preventDefault();});});";
}

}  // namespace rewardserver
