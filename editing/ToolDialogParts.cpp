// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/ToolDialogParts.h"

#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <optional>

namespace veltrona {

namespace {

/// The number a text holds: an optional sign and decimal digits, spaces around allowed. A
/// number too large for 64 bits saturates, which any range then brings to its limit.
std::optional<long long> parseWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size()) return std::nullopt;
    long long value = 0;
    constexpr long long kSaturated = std::numeric_limits<long long>::max() / 10 - 10;
    for (; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return std::nullopt;
        if (value < kSaturated) value = value * 10 + (t[i].unicode() - '0');
    }
    return negative ? -value : value;
}

}  // namespace

SpinEdit::SpinEdit(const QString& name, int minimum, int maximum, QRect place, QWidget* parent)
    : QSpinBox(parent) {
    setObjectName(name);
    setRange(minimum, maximum);
    setSingleStep(1);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setGeometry(place);
    // Typing changes the field's text; the arrows and setValue change the value and put its
    // text in the field without the field's signal.
    const auto changed = [this] { emit typedValueChanged(typedValue()); };
    connect(lineEdit(), &QLineEdit::textChanged, this, changed);
    connect(this, &QSpinBox::valueChanged, this, changed);
}

int SpinEdit::readValue(const QString& text) const {
    const std::optional<long long> number = parseWholeNumber(text);
    if (!number) return minimum();
    return static_cast<int>(std::clamp<long long>(*number, minimum(), maximum()));
}

QValidator::State SpinEdit::validate(QString& text, int&) const {
    const std::optional<long long> number = parseWholeNumber(text);
    if (number && *number >= minimum() && *number <= maximum()) return QValidator::Acceptable;
    // Anything else may be typed; it is corrected when the value is read.
    return QValidator::Intermediate;
}

void SpinEdit::fixup(QString& text) const {
    text = QString::number(readValue(text));
}

int SpinEdit::valueFromText(const QString& text) const {
    return readValue(text);
}

// ---------------------------------------------------------------------------------------------

ShapeControl::ShapeControl(const QString& name, Kind kind, Color brush, Color pen, QRect place,
                           QWidget* parent)
    : QWidget(parent), kind_(kind), brush_(brush), pen_(pen) {
    setObjectName(name);
    setGeometry(place);
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(QColor(ResolveColor(pen_)), 1));
    painter.setBrush(QColor(ResolveColor(brush_)));
    if (kind_ == Kind::Rectangle) {
        painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height());
    painter.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d - 1, d - 1));
}

}  // namespace veltrona
