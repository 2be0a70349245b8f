// Why an offer was refused. A pacing rule's reason is kept as its lead words and figures and made into text only
// when read: batch runs refuse offers by the million, and the game reads the text only for its log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace QivNS {

class RefusalReason {
public:
    RefusalReason() = default;
    // A reason given as text (rare), held apart so that the reasons made by the million move as a few words.
    RefusalReason(std::string text) : _text(std::make_shared<const std::string>(std::move(text))) {}
    // Reads as `lead`, then each figure after a space. `lead` is a literal: it is kept, not copied.
    RefusalReason(const char* lead, std::initializer_list<std::int64_t> figures) : _lead(lead) {
        for (std::int64_t figure : figures)
            if (_figureCount < _figures.size()) _figures[_figureCount++] = figure;
    }

    std::string text() const;

    friend bool operator==(const RefusalReason& reason, std::string_view text) { return reason.text() == text; }
    friend std::ostream& operator<<(std::ostream& out, const RefusalReason& reason) { return out << reason.text(); }

private:
    std::shared_ptr<const std::string> _text;
    const char* _lead = nullptr;
    std::array<std::int64_t, 3> _figures{};
    std::size_t _figureCount = 0;
};

}  // namespace QivNS
