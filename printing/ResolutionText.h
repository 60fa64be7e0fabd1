// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace veltrona {

/// A resolution typed into Print setup: decimal digits with an optional sign, spaces around
/// them allowed. Nothing when the text is not such a number or its value lies outside the
/// unsigned 16-bit range 0 .. 65535 (negative values included).
std::optional<uint16_t> ParseResolution(const QString& text);

/// "'<text>' is not a valid integer value": the refusal of a text ParseResolution rejects.
QString NotAnIntegerMessage(const QString& text);

}  // namespace veltrona
