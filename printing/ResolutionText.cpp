// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ResolutionText.h"

#include <limits>

namespace veltrona {

std::optional<uint16_t> ParseResolution(const QString& text) {
    const QString t = text.trimmed();
    int start = 0;
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        start = 1;
    }
    // Blank text or a lone sign has no digits and must not pass as 0.
    if (start >= t.size()) return std::nullopt;
    int64_t value = 0;
    for (int i = start; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Past the range there is no need to read further digits; the text is refused.
        if (value > std::numeric_limits<uint16_t>::max()) return std::nullopt;
    }
    // The sign counts only here: "-0" gives 0, while "-5" is refused.
    if (negative && value != 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

QString NotAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

}  // namespace veltrona
