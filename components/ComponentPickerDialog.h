// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "components/ComponentLibrary.h"
#include "platform/Canvas.h"

class QCheckBox;
class QFrame;
class QListWidget;
class QPushButton;

namespace veltrona {

struct ComponentState;
struct ColorSet;

/// The "Select component" dialog: the library's names sorted, a preview of the picked
/// component at scale 1 and three boxes that flip it and exchange its axes. It works directly
/// on an orientation of its own, which opening takes from the current component; OK makes the
/// picked name and the orientation shown the current component, Cancel (or the close box)
/// leaves the current component as it was.
class ComponentPickerDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 429;
    static constexpr int kClientHeight = 336;

    ComponentPickerDialog(ComponentState& components, const ColorSet& colors, uint8_t componentWidth,
                          QWidget* parent);
    ~ComponentPickerDialog() override;

    // What the controls do.
    void showCurrentValues();
    void componentClicked();
    void flipXToggled();
    void flipYToggled();
    void swapToggled();
    void accept() override;
    void drawPreview();

    /// The preview as drawn (the paint box shows it); empty until the first preview.
    const QImage& previewImage() const noexcept { return previewImage_; }
    bool previewDrawn() const noexcept { return previewDrawn_; }
    /// The orientation the boxes show and the preview is drawn in.
    const ShapeOrientation& shownOrientation() const noexcept { return shown_; }
    /// The library's shape of the picked name, which the preview draws.
    const CompShape& previewedShape() const noexcept;

    /// Closing by the close box or Escape is Cancel.
    void reject() override;

private:
    class PaintBox;

    ComponentState& components_;
    const ColorSet& colors_;
    uint8_t componentWidth_;  ///< Outline width of the preview.
    ShapeOrientation shown_;
    QImage previewImage_;
    std::unique_ptr<Canvas> previewCanvas_;
    bool previewDrawn_ = false;

    QFrame* frameBevel = nullptr;
    PaintBox* workSpaceArea = nullptr;
    QListWidget* componentList = nullptr;
    QCheckBox* flipXBox = nullptr;
    QCheckBox* flipYBox = nullptr;
    QCheckBox* swapBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

}  // namespace veltrona
