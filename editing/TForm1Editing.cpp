// The main window's tool buttons and work-space pointer events. The handlers hand over to the
// pointer state machine (editing/PointerTool.h) through a host that reaches the window's
// controls, then show the changed surface.
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

#include "components/TScompWin.h"
#include "editing/PointerTool.h"
#include "editing/TPadWin.h"
#include "editing/TTextsWin.h"
#include "editing/TTrackWin.h"
#include "editing/TViaWin.h"
#include "editing/TextFontChoice.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SurfaceWidgets.h"
#include "view/Rulers.h"
#include "view/TForm1.h"

namespace veltrona {

namespace {

/// One scroll bar position further, unless it is at its maximum; the bar's change signal
/// runs the window's scroll handling.
void stepScrollBar(QScrollBar* bar) {
    if (bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
}

/// The state machine's view of the main window.
class FormPointerHost final : public PointerHost {
public:
    explicit FormPointerHost(TForm1& form) : form_(form) {}

    void setWorkSpaceCursor(bool cross) override {
        form_.WorkSpace->setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
    }
    void scrollDownOneStep() override { stepScrollBar(form_.VertScrollBr); }
    void scrollRightOneStep() override { stepScrollBar(form_.HorzScrollBar1); }
    void releaseMoveButton() override { form_.MoveButton->setChecked(false); }
    void releaseCopyButton() override { form_.CopyButton->setChecked(false); }
    void releaseSizeButton() override { form_.SizeButton->setChecked(false); }
    void openTextDialog() override {
        form_.refreshSurface();
        TTextsWin dialog(form_.state().tools, &form_);
        dialog.exec();
    }
    void showMessage(const QString& text) override {
        form_.refreshSurface();
        form_.dialogs().showMessage(&form_, text);
    }
    void showPosition(int16_t x, int16_t y) override { form_.ShowPosition(x, y); }

private:
    TForm1& form_;
};

PointerButton pointerButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return PointerButton::Left;
        case Qt::RightButton:
            return PointerButton::Right;
        default:
            return PointerButton::Middle;
    }
}

}  // namespace

void TForm1::connectEditing() {
    connect(SelectButton, &QToolButton::clicked, this, [this] { SelectButtonClick(); });
    connect(FontButton, &QToolButton::clicked, this, [this] { FontButtonClick(); });
    connect(CompButton, &QToolButton::clicked, this, [this] { CompButtonClick(); });
    connect(TrackButton, &QToolButton::clicked, this, [this] { TrackButtonClick(); });
    connect(PadButton, &QToolButton::clicked, this, [this] { PadButtonClick(); });
    connect(ViaButton, &QToolButton::clicked, this, [this] { ViaButtonClick(); });
    connect(FillButton, &QToolButton::clicked, this, [this] { FillButtonClick(); });
    connect(SizeButton, &QToolButton::clicked, this, [this] { SizeButtonClick(); });
    connect(MoveButton, &QToolButton::clicked, this, [this] { MoveButtonClick(); });
    connect(CopyButton, &QToolButton::clicked, this, [this] { CopyButtonClick(); });

    connect(FontButton, &SpeedButton::doubleClicked, this, [this] { FontButtonDblCLick(); });
    connect(CompButton, &SpeedButton::doubleClicked, this, [this] { CompDblClick(); });
    connect(TrackButton, &SpeedButton::doubleClicked, this, [this] { TrackButtonDblClick(); });
    connect(PadButton, &SpeedButton::doubleClicked, this, [this] { PadButtonDblClick(); });
    connect(ViaButton, &SpeedButton::doubleClicked, this, [this] { ViaButtonDblClick(); });

    WorkSpace->onMove = [this](int x, int y) { WorkSpaceMouseMove(x, y); };
    WorkSpace->onPress = [this](Qt::MouseButton button) { WorkSpaceMouseDown(button); };
    WorkSpace->onRelease = [this](Qt::MouseButton button) { WorkSpaceMouseUp(button); };
    HorzPos->onMove = [this](int, int) { HorzPosMouseMove(); };
    VertPos->onMove = [this](int, int) { VertPosMouseMove(); };
}

// ---------------------------------------------------------------------------------------------
// Tool buttons

void TForm1::SelectButtonClick() {
    ChooseTool(state().edit, "Select");
}
void TForm1::FontButtonClick() {
    ChooseTool(state().edit, "Font");
}
void TForm1::CompButtonClick() {
    ChooseTool(state().edit, "Comp");
}
void TForm1::TrackButtonClick() {
    ChooseTool(state().edit, "Track");
}
void TForm1::PadButtonClick() {
    ChooseTool(state().edit, "Pad");
}
void TForm1::ViaButtonClick() {
    ChooseTool(state().edit, "Via");
}
void TForm1::FillButtonClick() {
    ChooseTool(state().edit, "Fill");
}

void TForm1::SizeButtonClick() {
    SizeButtonChanged(state().edit, SizeButton->isChecked());
}

// Move and Copy form a group in which at most one is down: the one going down releases the
// other without running its click handler.
void TForm1::MoveButtonClick() {
    if (MoveButton->isChecked()) CopyButton->setChecked(false);
    MoveButtonChanged(state().edit, MoveButton->isChecked());
}

void TForm1::CopyButtonClick() {
    if (CopyButton->isChecked()) MoveButton->setChecked(false);
    CopyButtonChanged(state().edit, CopyButton->isChecked());
}

void TForm1::FontButtonDblCLick() {
    ToolParameters& tools = state().tools;
    const std::optional<QFont> chosen = dialogs().chooseFont(this, DialogFontOf(tools.font));
    if (chosen) tools.font = TextFontFromChoice(*chosen);
}

void TForm1::CompDblClick() {
    TScompWin dialog(state(), this);
    dialog.exec();
}

void TForm1::TrackButtonDblClick() {
    TTrackWin dialog(state().tools, this);
    dialog.exec();
}

void TForm1::PadButtonDblClick() {
    TPadWin dialog(state().tools, this);
    dialog.exec();
}

void TForm1::ViaButtonDblClick() {
    TViaWin dialog(state().tools, this);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Pointer events

void TForm1::WorkSpaceMouseMove(int x, int y) {
    FormPointerHost host(*this);
    PointerMove(state(), host, x, y);
    refreshSurface();
}

void TForm1::WorkSpaceMouseDown(Qt::MouseButton button) {
    FormPointerHost host(*this);
    PointerDown(state(), host, pointerButton(button));
    refreshSurface();
}

void TForm1::WorkSpaceMouseUp(Qt::MouseButton) {
    FormPointerHost host(*this);
    PointerUp(state(), host);
    refreshSurface();
}

void TForm1::HorzPosMouseMove() {
    HidePointerDecorations();
}
void TForm1::VertPosMouseMove() {
    HidePointerDecorations();
}
void TForm1::Form1MouseMove() {
    HidePointerDecorations();
}

void TForm1::HidePointerDecorations() {
    veltrona::HidePointerDecorations(state());
    refreshSurface();
}

void TForm1::ShowPosition(int16_t x, int16_t y) {
    // The read-outs grow with their captions, never below their designed widths. A caption
    // of the same length as before needs no new size (the digits are as wide as each other),
    // so the text is measured only when its length changes.
    for (auto [readOut, caption] : {std::pair{Ilabel, inchCaption(x, y)}, std::pair{cmlabel, mmCaption(x, y)}}) {
        const bool sameLength = caption.size() == readOut->text().size();
        readOut->setText(caption);
        if (sameLength) continue;
        const int width = std::max(readOut->minimumWidth(), readOut->sizeHint().width());
        if (width != readOut->width()) readOut->resize(width, readOut->height());
    }
}

}  // namespace veltrona
