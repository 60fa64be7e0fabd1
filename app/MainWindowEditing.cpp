// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tool buttons and work-space pointer events. The handlers hand over to the
// pointer state machine (editing/PointerTool.h) through a host that reaches the window's
// controls, then show the changed surface.
#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

#include "app/MainWindow.h"
#include "components/ComponentPickerDialog.h"
#include "components/ShapeDrawing.h"
#include "editing/PadSizeDialog.h"
#include "editing/PointerTool.h"
#include "editing/TextDialog.h"
#include "editing/TextFontChoice.h"
#include "editing/TrackWidthDialog.h"
#include "editing/ViaSizeDialog.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/ReadOutLabel.h"
#include "platform/ui/SpeedButton.h"
#include "workspace/BoardChange.h"
#include "workspace/Rulers.h"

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
    FormPointerHost(MainWindow& form, const MainWindowControls& controls)
        : form_(form), controls_(controls) {}

    void drawBoardChange(const BoardChange& change) override {
        DrawBoardChange(form_.state().workSpaceDrawing(), change);
    }

    void setWorkSpaceCursor(bool cross) override {
        // Asked at every pointer move: the cursor is set only when it changes.
        const Qt::CursorShape shape = cross ? Qt::CrossCursor : Qt::ArrowCursor;
        PointerArea* area = controls_.workSpaceArea;
        if (!area->testAttribute(Qt::WA_SetCursor) || area->cursor().shape() != shape) area->setCursor(shape);
    }
    void scrollDownOneStep() override { stepScrollBar(controls_.verticalScrollBar); }
    void scrollRightOneStep() override { stepScrollBar(controls_.horizontalScrollBar); }
    void releaseMoveButton() override { controls_.moveButton->setChecked(false); }
    void releaseCopyButton() override { controls_.copyButton->setChecked(false); }
    void releaseSizeButton() override { controls_.boardSizeButton->setChecked(false); }
    void openTextDialog() override {
        form_.refreshSurface();
        TextDialog dialog(form_.state().editing.tools, &form_);
        dialog.exec();
    }
    void showMessage(const QString& text) override {
        form_.refreshSurface();
        form_.dialogs().showMessage(&form_, text);
    }
    void showPosition(int16_t x, int16_t y) override { form_.showPosition(x, y); }

private:
    MainWindow& form_;
    const MainWindowControls& controls_;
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

void MainWindow::connectEditing() {
    connect(selectButton, &QToolButton::clicked, this, [this] { chooseSelectTool(); });
    connect(textButton, &QToolButton::clicked, this, [this] { chooseTextTool(); });
    connect(componentButton, &QToolButton::clicked, this, [this] { chooseComponentTool(); });
    connect(trackButton, &QToolButton::clicked, this, [this] { chooseTrackTool(); });
    connect(padButton, &QToolButton::clicked, this, [this] { choosePadTool(); });
    connect(viaButton, &QToolButton::clicked, this, [this] { chooseViaTool(); });
    connect(fillButton, &QToolButton::clicked, this, [this] { chooseFillTool(); });
    connect(boardSizeButton, &QToolButton::clicked, this, [this] { toggleBoardSizeTool(); });
    connect(moveButton, &QToolButton::clicked, this, [this] { toggleMoveTool(); });
    connect(copyButton, &QToolButton::clicked, this, [this] { toggleCopyTool(); });

    // Only the tools whose double-click opens a dialog (and Select, connected with the
    // selection commands) treat a second quick press as a double-click; every other button
    // takes each press as a click.
    for (SpeedButton* b : {textButton, componentButton, trackButton, padButton, viaButton}) {
        b->setDoubleClickOpensDialog(true);
    }
    connect(textButton, &SpeedButton::doubleClicked, this, [this] { editTextSettings(); });
    connect(componentButton, &SpeedButton::doubleClicked, this, [this] { pickComponent(); });
    connect(trackButton, &SpeedButton::doubleClicked, this, [this] { editTrackWidth(); });
    connect(padButton, &SpeedButton::doubleClicked, this, [this] { editPadSize(); });
    connect(viaButton, &SpeedButton::doubleClicked, this, [this] { editViaSizes(); });

    // The keys of the pointer tools, anywhere in the main window.
    const auto key = [this](QAction*& slot, const char* name, Qt::Key shortcut, auto handler) {
        slot = new QAction(this);
        slot->setObjectName(name);
        slot->setShortcut(QKeySequence(shortcut));
        addAction(slot);
        connect(slot, &QAction::triggered, this, handler);
    };
    key(escapeAction, "escapeAction", Qt::Key_Escape, [this] { escapeToSelect(); });
    key(turnComponentAction, "turnComponentAction", Qt::Key_R, [this] { turnComponent(); });
    key(mirrorXAction, "mirrorXAction", Qt::Key_X, [this] { mirrorComponent(true); });
    key(mirrorYAction, "mirrorYAction", Qt::Key_Y, [this] { mirrorComponent(false); });

    workSpaceArea->onMove = [this](int x, int y) { workSpacePointerMoved(x, y); };
    workSpaceArea->onPress = [this](Qt::MouseButton button, int x, int y) { workSpacePressed(button, x, y); };
    workSpaceArea->onRelease = [this](Qt::MouseButton button, int x, int y) { workSpaceReleased(button, x, y); };
    workSpaceArea->onLeave = [this] { hidePointerDecorations(); };
    horizontalRuler->onMove = [this](int, int) { horizontalRulerPointerMoved(); };
    verticalRuler->onMove = [this](int, int) { verticalRulerPointerMoved(); };
}

// ---------------------------------------------------------------------------------------------
// Tool buttons

void MainWindow::chooseSelectTool() {
    ChooseTool(state().editing.pointer, Tool::Select);
    refreshSurface();
}
void MainWindow::chooseTextTool() {
    ChooseTool(state().editing.pointer, Tool::Text);
    refreshSurface();
}
void MainWindow::chooseComponentTool() {
    ChooseTool(state().editing.pointer, Tool::Component);
    refreshSurface();
}
void MainWindow::chooseTrackTool() {
    ChooseTool(state().editing.pointer, Tool::Track);
    refreshSurface();
}
void MainWindow::choosePadTool() {
    ChooseTool(state().editing.pointer, Tool::Pad);
    refreshSurface();
}
void MainWindow::chooseViaTool() {
    ChooseTool(state().editing.pointer, Tool::Via);
    refreshSurface();
}
void MainWindow::chooseFillTool() {
    ChooseTool(state().editing.pointer, Tool::Fill);
    refreshSurface();
}

void MainWindow::toggleBoardSizeTool() {
    SizeButtonChanged(state().editing.pointer, boardSizeButton->isChecked());
    refreshSurface();
}

// Move and Copy form a group in which at most one is down: the one going down releases the
// other without running its click handler, and the tool saved when the other went down stays
// the one to return to.
void MainWindow::toggleMoveTool() {
    const bool copyWasDown = moveButton->isChecked() && copyButton->isChecked();
    if (moveButton->isChecked()) copyButton->setChecked(false);
    MoveButtonChanged(state().editing.pointer, moveButton->isChecked(), copyWasDown);
    refreshSurface();
}

void MainWindow::toggleCopyTool() {
    const bool moveWasDown = copyButton->isChecked() && moveButton->isChecked();
    if (copyButton->isChecked()) moveButton->setChecked(false);
    CopyButtonChanged(state().editing.pointer, copyButton->isChecked(), moveWasDown);
    refreshSurface();
}

void MainWindow::editTextSettings() {
    ToolParameters& tools = state().editing.tools;
    const std::optional<QFont> chosen = dialogs().chooseFont(this, DialogFontOf(tools.font));
    if (chosen) tools.font = TextFontFromChoice(*chosen);
}

void MainWindow::pickComponent() {
    ComponentPickerDialog dialog(state().components, state().settings.colors,
                                 state().settings.display.componentWidth, this);
    dialog.exec();
    refreshSurface();  // the Comp tool's ghost shows the component picked
}

void MainWindow::editTrackWidth() {
    TrackWidthDialog dialog(state().editing.tools, this);
    dialog.exec();
}

void MainWindow::editPadSize() {
    PadSizeDialog dialog(state().editing.tools, this);
    dialog.exec();
}

void MainWindow::editViaSizes() {
    ViaSizeDialog dialog(state().editing.tools, this);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Pointer events

void MainWindow::workSpacePointerMoved(int x, int y) {
    FormPointerHost host(*this, *this);
    PointerMove(state().pointerContext(), host, x, y);
    refreshSurface();
}

void MainWindow::workSpacePressed(Qt::MouseButton button, int x, int y) {
    FormPointerHost host(*this, *this);
    const Document before = state().document;
    PointerDown(state().pointerContext(), host, pointerButton(button), x, y);
    refreshSurface();
    recordChange(before, QStringLiteral("Edit"));
}

void MainWindow::workSpaceReleased(Qt::MouseButton, int x, int y) {
    FormPointerHost host(*this, *this);
    const Document before = state().document;
    PointerUp(state().pointerContext(), host, x, y);
    refreshSurface();
    recordChange(before, QStringLiteral("Board size"));
}

void MainWindow::horizontalRulerPointerMoved() {
    hidePointerDecorations();
}
void MainWindow::verticalRulerPointerMoved() {
    hidePointerDecorations();
}
void MainWindow::backgroundPointerMoved() {
    hidePointerDecorations();
}

void MainWindow::escapeToSelect() {
    // The block and board size buttons go up without their handlers, which would bring back
    // the tool saved when they went down.
    for (SpeedButton* button : {moveButton, copyButton, boardSizeButton}) button->setChecked(false);
    selectButton->setChecked(true);
    CancelToSelect(state().editing.pointer);
    FormPointerHost host(*this, *this);
    UpdatePointerCursor(state().editing.pointer, host);
    refreshSurface();
}

void MainWindow::turnComponent() { orientComponent(QuarterTurned(state().components.current.orientation)); }

void MainWindow::mirrorComponent(bool leftToRight) {
    orientComponent(Mirrored(state().components.current.orientation, leftToRight));
}

void MainWindow::orientComponent(ShapeOrientation orientation) {
    if (state().editing.pointer.tool != Tool::Component) return;
    ComponentState& c = state().components;
    c.current.orientation = orientation;
    refreshSurface();  // the ghost, where the pointer is
}

void MainWindow::hidePointerDecorations() {
    veltrona::HidePointerDecorations(state().editing.pointer);
    refreshSurface();
}

void MainWindow::showPosition(int16_t x, int16_t y) {
    // The read-outs grow with their captions, never below their designed widths. A caption
    // of the same length as before needs no new size (the digits are as wide as each other),
    // so the text is measured only when its length changes.
    // Millimetres take one decimal below 100 mm while that caption fits inside the read-out's
    // frame; otherwise they are whole.
    QString mm = MmCaption(x, y, MmPrecision::Tenths);
    if (mmReadOut->captionWidth(mm) > mmReadOutBevel->geometry().right() - mmReadOut->x()) {
        mm = MmCaption(x, y, MmPrecision::Whole);
    }
    for (auto [readOut, caption] : {std::pair{inchReadOut, InchCaption(x, y)}, std::pair{mmReadOut, mm}}) {
        const bool sameLength = caption.size() == readOut->caption().size();
        readOut->showCaption(caption);
        if (sameLength) continue;
        const int width = std::max(readOut->minimumWidth(), readOut->sizeHint().width());
        if (width != readOut->width()) readOut->resize(width, readOut->height());
    }
}

}  // namespace veltrona
