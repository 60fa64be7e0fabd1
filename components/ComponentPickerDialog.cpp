// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ComponentPickerDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "components/ShapeDrawing.h"
#include "platform/ui/DialogParts.h"
#include "components/ComponentState.h"

namespace veltrona {

namespace {

// Lets the user choose a library component and its orientation while a preview follows each
// change. A pick writes components_.pickedName at once, a tick box writes shown_, and both then
// call drawPreview, which paints previewImage_ through previewCanvas_; PaintBox only copies that
// image to the screen. Nothing reaches components_.current until accept. The constructor calls
// showCurrentValues once the controls exist, which loads the boxes and the list from the shared
// ComponentState.
constexpr QRect kFrameBevel{8, 8, 409, 217};
// Lies 8 pixels inside the bevel on every side. Its size is also that of previewImage_, so the
// image is shown pixel for pixel without scaling.
constexpr QRect kWorkSpace{16, 16, 393, 201};
constexpr QRect kFileListBox{8, 232, 137, 97};
constexpr QRect kFxBox{168, 240, 97, 17};
constexpr QRect kFyBox{168, 264, 97, 17};
constexpr QRect kFxyBox{168, 288, 97, 17};
constexpr QRect kOkButtonPlace{336, 256, 89, 33};
constexpr QRect kCancelButtonPlace{336, 296, 89, 33};
constexpr int kListItemHeight = 16;
constexpr int kPreviewDotStep = 10;

/// Alphabetical order as a sorted list box keeps it: case is ignored first, and names that
/// differ only in case keep a fixed order among themselves.
bool alphabeticallyBefore(const QString& a, const QString& b) {
    // "dip" and "DIP" are equal here, so the case-sensitive comparison below decides and puts
    // "DIP" first, capitals having the lower codes.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

}  // namespace

/// The preview paint box: shows the drawn preview image, nothing before the first preview.
class ComponentPickerDialog::PaintBox final : public QWidget {
public:
    PaintBox(const ComponentPickerDialog& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    // Copies the finished image and draws nothing of its own, so a repaint after the window was
    // covered needs no new walk over the shape.
    void paintEvent(QPaintEvent*) override {
        if (!owner_.previewDrawn()) return;
        QPainter painter(this);
        painter.drawImage(0, 0, owner_.previewImage());
    }

private:
    const ComponentPickerDialog& owner_;
};

// Keeps references to the component state and the colours, so both must outlive the dialog.
ComponentPickerDialog::ComponentPickerDialog(ComponentState& components, const ColorSet& colors,
                                             uint8_t componentWidth, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()),
      components_(components),
      colors_(colors),
      componentWidth_(componentWidth),
      previewImage_(kWorkSpace.size(), QImage::Format_RGB32) {
    SetUpFixedDialog(*this, QStringLiteral("ScompWin"), QStringLiteral("Select component"),
                     {kClientWidth, kClientHeight});

    // A new QImage holds undefined pixels, and previewImage() can be called before the first
    // preview.
    previewImage_.fill(ResolveColor(kButtonFaceColor));
    previewCanvas_ = std::make_unique<Canvas>(previewImage_, QPoint(0, 0), previewImage_.size());

    frameBevel = MakeBevel(this, QStringLiteral("Bevel1"), kFrameBevel);

    workSpaceArea = new PaintBox(*this, this);
    workSpaceArea->setObjectName(QStringLiteral("workSpaceArea"));
    workSpaceArea->setGeometry(kWorkSpace);

    componentList = new QListWidget(this);
    componentList->setObjectName(QStringLiteral("componentList"));
    componentList->setGeometry(kFileListBox);
    componentList->setSelectionMode(QAbstractItemView::SingleSelection);
    componentList->setUniformItemSizes(true);

    const auto makeBox = [this](const char* name, const char* caption, const QRect& geometry) {
        return MakeControl<QCheckBox>(this, QString::fromLatin1(name), QString::fromLatin1(caption),
                                      geometry);
    };
    flipXBox = makeBox("flipXBox", "Flip X", kFxBox);
    flipYBox = makeBox("flipYBox", "Flip Y", kFyBox);
    swapBox = makeBox("swapBox", "Flip X,Y", kFxyBox);

    okButton = MakeOkButton(this, kOkButtonPlace);
    cancelButton = MakeCancelButton(this, kCancelButtonPlace);

    // A pick changes the selection, by pointer or keyboard; a click on the entry already
    // picked picks it again. Only the user's toggles of the boxes count, not showCurrentValues's.
    connect(componentList, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is removed; the picked name and the preview then
        // stay as they are.
        if (!componentList->selectedItems().isEmpty()) componentClicked();
    });
    connect(componentList, &QListWidget::itemClicked, this, [this] { componentClicked(); });
    connect(flipXBox, &QCheckBox::clicked, this, [this] { flipXToggled(); });
    connect(flipYBox, &QCheckBox::clicked, this, [this] { flipYToggled(); });
    connect(swapBox, &QCheckBox::clicked, this, [this] { swapToggled(); });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    // Must come after the controls are created, because it writes through their pointers.
    showCurrentValues();
}

ComponentPickerDialog::~ComponentPickerDialog() = default;

// Looks the name up on each call, so the result follows the last pick. With no name picked the
// shape is empty, and toggling a box previews the dots alone.
const CompShape& ComponentPickerDialog::previewedShape() const noexcept {
    return components_.library.shape(components_.pickedName.view());
}

// Draws no preview and leaves pickedName alone, so a name picked in an earlier dialog on the same
// state is the one that a toggled box previews.
void ComponentPickerDialog::showCurrentValues() {
    shown_ = components_.current.orientation;
    const ShapeOrientation& o = shown_;
    swapBox->setChecked(o.swapAxes);
    // A factor of 1 clears the box and -1 ticks it.
    flipXBox->setChecked(o.xFactor <= 0);
    flipYBox->setChecked(o.yFactor <= 0);

    const ComponentLibrary& library = components_.library;
    QStringList names;
    // Entry 0 is unused. The second condition keeps the index inside the array whatever the count
    // says.
    for (int i = 1; i <= library.componentCount && i <= kLibraryMaxNames; ++i) {
        names.append(library.names[static_cast<std::size_t>(i)].toQString());
    }
    // Equal names are all listed, but picking any of them previews the first in the library, since
    // the lookup goes by name.
    std::stable_sort(names.begin(), names.end(), alphabeticallyBefore);
    componentList->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, componentList);
        item->setSizeHint(QSize(0, kListItemHeight));
    }
}

void ComponentPickerDialog::componentClicked() {
    const QListWidgetItem* item = componentList->currentItem();
    if (item == nullptr) return;
    // Stored before drawing, because drawPreview finds its shape through this name. Cancel does
    // not take it back.
    components_.pickedName = ShortString<12>::fromQString(item->text());
    drawPreview();
}

void ComponentPickerDialog::flipXToggled() {
    shown_.xFactor = flipXBox->isChecked() ? -1 : 1;
    drawPreview();
}

void ComponentPickerDialog::flipYToggled() {
    shown_.yFactor = flipYBox->isChecked() ? -1 : 1;
    drawPreview();
}

// The flips act on the shape's own offsets before the exchange. With Flip X and the swap both
// ticked, offset (10, 5) becomes (-10, 5) and then (5, -10), so Flip X now mirrors top to bottom.
void ComponentPickerDialog::swapToggled() {
    shown_.swapAxes = swapBox->isChecked();
    drawPreview();
}

void ComponentPickerDialog::accept() {
    // OK before any name was ever picked keeps the component placed so far (and takes the
    // ticks): an empty name would place components that draw nothing.
    if (!components_.pickedName.empty()) components_.current.name = components_.pickedName;
    // Written before QDialog::accept, so whoever is told of the acceptance already finds the new
    // component.
    components_.current.orientation = shown_;
    QDialog::accept();
}

void ComponentPickerDialog::reject() {
    QDialog::reject();
}

void ComponentPickerDialog::drawPreview() {
    Canvas& canvas = *previewCanvas_;
    // Pen and brush share the background colour, so the rectangle wipes the previous preview,
    // border included.
    canvas.setPenColor(kButtonFaceColor);
    canvas.setBrushColor(kButtonFaceColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());

    DrawPreviewShape(previewedShape(), shown_, colors_, componentWidth_, canvas);

    // The dots come last so that pads do not cover them. They stand at 0, 10, 20 and so on, so the
    // anchor (50, 50) falls on one.
    for (int y = 0; y < canvas.height(); y += kPreviewDotStep) {
        for (int x = 0; x < canvas.width(); x += kPreviewDotStep) canvas.setPixel(x, y, kWhite);
    }
    // Set before the repaint is requested, since paintEvent shows nothing while it is false.
    previewDrawn_ = true;
    workSpaceArea->update();
}

}  // namespace veltrona
