// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

namespace veltrona {

/// A string of at most N bytes (a length and the characters), as the board's records hold
/// them. Storing a longer text keeps its first N bytes. Characters are single bytes,
/// shown as Latin-1.
template <std::size_t N>
class ShortString final {
    static_assert(N >= 1 && N <= 255);

public:
    ShortString() = default;
    ShortString(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
    ShortString(const char* text) : ShortString(std::string_view(text)) {}

    static constexpr std::size_t capacity() noexcept { return N; }

    void assign(std::string_view text) noexcept {
        length_ = static_cast<uint8_t>(text.size() < N ? text.size() : N);
        for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
    }
    /// Takes the text's characters as Latin-1 bytes (others become '?'), cut to N.
    static ShortString fromQString(const QString& text) {
        const QByteArray bytes = text.toLatin1();
        return ShortString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    std::size_t size() const noexcept { return length_; }
    bool empty() const noexcept { return length_ == 0; }
    std::string_view view() const noexcept { return {chars_.data(), length_}; }
    QString toQString() const { return QString::fromLatin1(chars_.data(), length_); }

    friend bool operator==(const ShortString& a, const ShortString& b) noexcept {
        return a.view() == b.view();
    }

private:
    uint8_t length_ = 0;  ///< Guaranteed to be <= N.
    std::array<char, N> chars_{};
};

}  // namespace veltrona
