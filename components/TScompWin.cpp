/*
 * Runs the dialog in which a component and its orientation are picked with a live preview. The
 * controls write straight into the shared ProgramState: a list pick sets SelectedComponentName,
 * the check boxes set drawOrientation, and both redraw the preview, which also loads the picked
 * shape into compShape. CurrentComponent keeps the accepted choice meanwhile and is changed by OK
 * alone. Cancel uses it to bring the shape and orientation back. The preview is drawn into an
 * image that the paint box copies to the screen.
 */
#include "components/TScompWin.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "components/ShapeDrawing.h"
#include "platform/ui/DialogParts.h"
#include "view/ProgramState.h"

namespace veltrona {

namespace {

constexpr QRect kBevel1{8, 8, 409, 217};
// The preview sits 8 pixels inside the bevel on every side: 8 + 8 = 16 for the corner, 409 - 16 =
// 393 and 217 - 16 = 201 for the size. The preview image takes its size from here as well.
constexpr QRect kWorkSpace{16, 16, 393, 201};
constexpr QRect kFileListBox{8, 232, 137, 97};
constexpr QRect kFxBox{168, 240, 97, 17};
constexpr QRect kFyBox{168, 264, 97, 17};
constexpr QRect kFxyBox{168, 288, 97, 17};
constexpr QRect kBitBtn1{336, 256, 89, 33};
constexpr QRect kBitBtn2{336, 296, 89, 33};
constexpr int kListItemHeight = 16;
constexpr int kPreviewDotStep = 10;

/// Alphabetical order as a sorted list box keeps it: case is ignored first, and names that
/// differ only in case keep a fixed order among themselves.
bool alphabeticallyBefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

}  // namespace

/// The preview paint box: shows the drawn preview image, nothing before the first preview.
class TScompWin::PaintBox final : public QWidget {
public:
    PaintBox(const TScompWin& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_.previewDrawn()) return;
        QPainter painter(this);
        painter.drawImage(0, 0, owner_.previewImage());
    }

private:
    const TScompWin& owner_;
};

TScompWin::TScompWin(ProgramState& state, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()),
      state_(state),
      previewImage_(kWorkSpace.size(), QImage::Format_RGB32) {
    SetUpFixedDialog(*this, QStringLiteral("ScompWin"), QStringLiteral("Select component"),
                     {kClientWidth, kClientHeight});

    previewImage_.fill(resolveColor(kButtonFaceColor));
    // The canvas draws into previewImage_, the same image the paint box shows, so the image must
    // be set up first and stay in place while the canvas is in use.
    previewCanvas_ = std::make_unique<Canvas>(previewImage_, QPoint(0, 0), previewImage_.size());

    Bevel1 = MakeBevel(this, QStringLiteral("Bevel1"), kBevel1);

    WorkSpace = new PaintBox(*this, this);
    WorkSpace->setObjectName(QStringLiteral("WorkSpace"));
    WorkSpace->setGeometry(kWorkSpace);

    FileListBox = new QListWidget(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setGeometry(kFileListBox);
    FileListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBox->setUniformItemSizes(true);

    const auto makeBox = [this](const char* name, const char* caption, const QRect& geometry) {
        return MakeControl<QCheckBox>(this, QString::fromLatin1(name), QString::fromLatin1(caption),
                                      geometry);
    };
    fxbox = makeBox("fxbox", "Flip X", kFxBox);
    fybox = makeBox("fybox", "Flip Y", kFyBox);
    fxybox = makeBox("fxybox", "Flip X,Y", kFxyBox);

    BitBtn1 = MakeOkButton(this, kBitBtn1);
    BitBtn2 = MakeCancelButton(this, kBitBtn2);

    // A pick changes the selection, by pointer or keyboard; a click on the entry already
    // picked picks it again. Only the user's toggles of the boxes count, not WinCreate's.
    connect(FileListBox, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is emptied, which is not a pick and must not load
        // a shape.
        if (!FileListBox->selectedItems().isEmpty()) FileListBoxClick();
    });
    connect(FileListBox, &QListWidget::itemClicked, this, [this] { FileListBoxClick(); });
    connect(fxbox, &QCheckBox::clicked, this, [this] { fxboxClick(); });
    connect(fybox, &QCheckBox::clicked, this, [this] { fyboxClick(); });
    connect(fxybox, &QCheckBox::clicked, this, [this] { fxyboxClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    WinCreate();
}

TScompWin::~TScompWin() = default;

// Sets the controls from the program state without drawing a preview, since setChecked does not
// emit clicked. The list is cleared before it is filled, so a repeated call does not double the
// names.
void TScompWin::WinCreate() {
    const ShapeOrientation& o = state_.drawOrientation;
    fxybox->setChecked(o.swapAxes);
    fxbox->setChecked(o.xFactor <= 0);
    fybox->setChecked(o.yFactor <= 0);

    const ComponentLibrary& library = state_.library;
    QStringList names;
    // Library names are counted from 1, and the second bound keeps the index within
    // kLibraryMaxNames even if componentCount is larger.
    for (int i = 1; i <= library.componentCount && i <= kLibraryMaxNames; ++i) {
        names.append(library.names[static_cast<std::size_t>(i)].toQString());
    }
    std::stable_sort(names.begin(), names.end(), alphabeticallyBefore);
    FileListBox->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, FileListBox);
        item->setSizeHint(QSize(0, kListItemHeight));
    }
}

void TScompWin::FileListBoxClick() {
    const QListWidgetItem* item = FileListBox->currentItem();
    if (item == nullptr) return;
    // The pick is stored apart from CurrentComponent, so that Cancel can still return to the
    // earlier component.
    state_.SelectedComponentName = ShortString<12>::fromQString(item->text());
    DrawComponentPreview();
}

void TScompWin::fxboxClick() {
    // The factor is set from the box's state rather than negated, so box and orientation cannot
    // drift apart over repeated clicks.
    state_.drawOrientation.xFactor = fxbox->isChecked() ? -1 : 1;
    DrawComponentPreview();
}

void TScompWin::fyboxClick() {
    state_.drawOrientation.yFactor = fybox->isChecked() ? -1 : 1;
    DrawComponentPreview();
}

void TScompWin::fxyboxClick() {
    state_.drawOrientation.swapAxes = fxybox->isChecked();
    DrawComponentPreview();
}

void TScompWin::BitBtn1Click() {
    state_.CurrentComponent.name = state_.SelectedComponentName;
    state_.CurrentComponent.orientation = state_.drawOrientation;
    // OK can be pressed without a preview having been drawn, so the shape is loaded here to make
    // compShape agree with the accepted name.
    LoadComponentShape(state_.library, state_.compShape, state_.CurrentComponent.name.view());
    accept();
}

// Previews have overwritten compShape and drawOrientation, so both are restored from
// CurrentComponent, which still holds the choice made before the dialog opened.
void TScompWin::BitBtn2Click() {
    LoadComponentShape(state_.library, state_.compShape, state_.CurrentComponent.name.view());
    state_.drawOrientation = state_.CurrentComponent.orientation;
    // The base class is named explicitly because the override of reject calls this method; a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// Escape and the window's close button reach QDialog through reject, so they undo the previews
// just as Cancel does.
void TScompWin::reject() {
    BitBtn2Click();
}

void TScompWin::DrawComponentPreview() {
    Canvas& canvas = *previewCanvas_;
    // The image keeps the previous preview, so it is painted over in the button face colour,
    // border included, before the next shape is drawn.
    canvas.setPenColor(kButtonFaceColor);
    canvas.setBrushColor(kButtonFaceColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());

    LoadComponentShape(state_.library, state_.compShape, state_.SelectedComponentName.view());
    DrawPreviewShape(state_, canvas);

    // The dots go on last and so stay visible on top of the shape. At 393 by 201 pixels they fall
    // on x = 0 to 390 and y = 0 to 200, which makes 40 columns and 21 rows.
    for (int y = 0; y < canvas.height(); y += kPreviewDotStep) {
        for (int x = 0; x < canvas.width(); x += kPreviewDotStep) canvas.setPixel(x, y, kWhite);
    }
    // The flag must be set by the time the requested repaint runs, because the paint box draws
    // nothing while it is false.
    previewDrawn_ = true;
    WorkSpace->update();
}

}  // namespace veltrona
