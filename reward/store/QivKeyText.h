// A store name or key joined from parts, kept on the stack when it is short: one is built for every balance
// read.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace QivNS {

class QivKeyText {
  public:
    QivKeyText(std::initializer_list<std::string_view> parts) {
        std::size_t size = 0;
        for (std::string_view part : parts) size += part.size();
        char* out = _inline.data();
        if (size > _inline.size()) {
            _long.resize(size);
            out = _long.data();
        }
        for (std::string_view part : parts) out = std::copy(part.begin(), part.end(), out);
        _view = std::string_view(size > _inline.size() ? _long.data() : _inline.data(), size);
    }
    // The view points into this object, so it is neither copied nor moved.
    QivKeyText(const QivKeyText&) = delete;
    QivKeyText& operator=(const QivKeyText&) = delete;

    operator std::string_view() const { return _view; }

  private:
    std::array<char, 64> _inline;
    std::string _long;
    std::string_view _view;
};

}  // namespace QivNS
