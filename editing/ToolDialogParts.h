// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>
#include <QWidget>

#include "platform/Color.h"

namespace veltrona {

// Controls of the parameter dialogs of the placing tools; the dialog frame, the buttons and
// the bevels come from platform/ui/DialogParts.h.

/// A spin edit of whole numbers from a minimum to a maximum, stepping by 1. Any text may be
/// typed; when the value is read (the field loses the focus, Enter, or interpretText()) a
/// number outside the range is brought to the nearest limit and a text that is not a number
/// reads as the minimum.
class SpinEdit final : public QSpinBox {
    Q_OBJECT

public:
    SpinEdit(const QString& name, int minimum, int maximum, QRect place, QWidget* parent);

    /// The value a text reads as, within the range.
    int readValue(const QString& text) const;
    /// The value the text typed so far reads as: what the spin edit's value becomes when it
    /// is read, while value() still holds the last value within the range.
    int typedValue() const { return readValue(cleanText()); }

signals:
    /// The text changed: by typing (also to a text outside the range, which value() does not
    /// follow), by the arrows or by setValue.
    void typedValueChanged(int value);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    int valueFromText(const QString& text) const override;
};

/// A shape control: a rectangle filling its area, or a circle of the smaller side centred in
/// it, filled with the brush colour and outlined one pixel wide in the pen colour.
class ShapeControl final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Rectangle, Circle };

    ShapeControl(const QString& name, Kind kind, Color brush, Color pen, QRect place,
                 QWidget* parent);

    Kind kind() const noexcept { return kind_; }
    Color brushColor() const noexcept { return brush_; }
    Color penColor() const noexcept { return pen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    Color brush_;
    Color pen_;
};

}  // namespace veltrona
