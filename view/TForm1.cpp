/*
 * Builds the main window and turns its commands into changes of the program state, each drawn into
 * the retained surface and then brought to the screen. The constructor makes controls and menus
 * first, then lets each subsystem connect its own handlers; start() reads the settings and shows
 * the window. A new size arrives through the central widget and ends in SetObjectSize, which lays
 * out the surface and the controls again. Drawing commands share one path: change the state, call
 * a drawing routine, then refreshSurface(), which hands the changed pixels to the widget. File
 * commands catch IoError and show it in a box.
 */
#include "view/TForm1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <type_traits>
#include <vector>

#include "components/ComponentLibrary.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "platform/ui/ButtonGlyphs.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SurfaceWidgets.h"
#include "settings/ConfigFile.h"
#include "view/Grid.h"
#include "view/Renderer.h"
#include "view/Rulers.h"

namespace veltrona {

namespace {

// Read at start-up and by Openconfiguration1Click, and written by Saveconfiguration1Click, so all
// of them work on the same file. The library is read only in SetDefaults.
const QString kConfigFileName = QStringLiteral("board.cfg");
const QString kLibraryFileName = QStringLiteral("board.lib");


}  // namespace

TForm1::TForm1(DialogService* dialogs, QWidget* parent)
    : QMainWindow(parent), state_(std::make_unique<ProgramState>()), dialogs_(dialogs) {
    // After this dialogs_ is never null: either the caller's object, which must outlive the
    // window, or a SystemDialogs that ownDialogs_ deletes.
    if (dialogs_ == nullptr) {
        ownDialogs_ = std::make_unique<SystemDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrona"));
    setFont(SystemFont());
    // The controls and the actions have to exist before the connect functions, which attach
    // handlers to those members; until then the members are null.
    createControls();
    createMenus();
    connectEditing();
    connectSelection();
    connectSettings();
    connectPrinting();
    // The window is created at its designed size; the strips drawn at start-up have that
    // size's length until the next zoom command redraws them.
    resize(kDesignedOuterSize.width() - kFrameWidth,
           kDesignedOuterSize.height() - kFrameHeight + menuBar()->sizeHint().height());
    // Gives the picture the designed client area, 646 - 7 by 486 - 45 = 639 x 441, without waiting
    // for the first resize event.
    state_->surface.setClientSize(kDesignedOuterSize - QSize(kFrameWidth, kFrameHeight));
}

// Defined here and not in the header, where DialogService is only declared: deleting through the
// unique_ptr needs the complete type.
TForm1::~TForm1() = default;

void TForm1::start() {
    // Has to run before the window is shown, so that the first layout already draws with the
    // colours and settings read from the files.
    Form1Create();
    // Without a window manager the maximise request is not acted on, so the window also
    // takes the screen's available area itself; with one, the maximised state wins.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

QSize TForm1::outerSize() const {
    return {surfaceWidget_->width() + kFrameWidth, surfaceWidget_->height() + kFrameHeight};
}

// Inverts outerSize() by trial, since the window's own size includes the menu bar and the layout's
// outer size does not. With a menu bar hint of 22, an outer size of 646 x 486 asks for 639 x 463,
// which leaves 639 x 441 for the central widget.
void TForm1::setOuterSize(QSize outer) {
    showNormal();
    // The menu bar's height is the toolkit's: size once by its hint, then correct by what the
    // client area came out as.
    resize(outer - QSize(kFrameWidth, kFrameHeight - menuBar()->sizeHint().height()));
    QApplication::processEvents();
    // Each round adds the remaining difference: a client area 2 pixels too low makes the window 2
    // pixels higher. Events are processed first so that outerSize() measures the new layout, and
    // three rounds are the limit because the window system may refuse the size.
    for (int attempt = 0; attempt < 3 && outerSize() != outer; ++attempt) {
        resize(size() + (outer - outerSize()));
        QApplication::processEvents();
    }
}

// ---------------------------------------------------------------------------------------------
// Controls and menus

SpeedButton* TForm1::addSpeedButton(const QString& name, const QString& hint, QRect place) {
    auto* button = new SpeedButton(name, hint, surfaceWidget_);
    button->setGeometry(place);
    // The name also selects the picture, so renaming a button here changes which glyph is looked
    // up.
    button->setIcon(buttonGlyph(name));
    return button;
}

QFrame* TForm1::addBevel(const QString& name, QRect place) {
    // The shape follows from the size, width first: 2 x 457 gives a vertical line, 593 x 2 a
    // horizontal one, and 557 x 367 a box.
    const QFrame::Shape shape = place.width() == 2    ? QFrame::VLine
                                : place.height() == 2 ? QFrame::HLine
                                                      : QFrame::Box;
    auto* bevel = new BevelFrame(name, shape, surfaceWidget_);
    bevel->setGeometry(place);
    return bevel;
}

QLabel* TForm1::addLabel(const QString& name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, surfaceWidget_);
    label->setObjectName(name);
    label->setGeometry(place);
    // Pointer moves over a caption go on to the surface widget beneath it, as if the label were
    // not there.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void TForm1::createControls() {
    // Made first because it is the parent of the controls below: their places count from its
    // corner, and Qt deletes them with it.
    surfaceWidget_ = new SurfaceWidget(state_->surface.image, this);
    setCentralWidget(surfaceWidget_);
    surfaceWidget_->onMouseMove = [this] { Form1MouseMove(); };
    surfaceWidget_->onResize = [this] { SetObjectSize(); };

    SelectButton = addSpeedButton("SelectButton", "Select object/Selection mode", {8, 8, 33, 25});
    FontButton = addSpeedButton("FontButton", "Put text/Select font", {8, 40, 33, 25});
    CompButton = addSpeedButton("CompButton", "Put component/Select component", {8, 72, 33, 25});
    TrackButton = addSpeedButton("TrackButton", "Put track/Change track width", {8, 104, 33, 25});
    PadButton = addSpeedButton("PadButton", "Put pad/Change pad size", {8, 136, 33, 25});
    ViaButton = addSpeedButton("ViaButton", "Put via/Change via sizes", {8, 168, 33, 25});
    FillButton = addSpeedButton("FillButton", "Put fill", {8, 200, 33, 25});
    SizeButton = addSpeedButton("SizeButton", "Change board size", {8, 240, 33, 25});
    CutButton = addSpeedButton("CutButton", "Cut selected object(s)", {8, 280, 33, 25});
    CopyButton = addSpeedButton("CopyButton", "Copy selected object(s)", {8, 312, 33, 25});
    MoveButton = addSpeedButton("MoveButton", "Move selected object(s)", {8, 344, 33, 25});
    NewButton = addSpeedButton("NewButton", "New (Clear)", {56, 8, 25, 25});
    OpenButton = addSpeedButton("OpenButton", "Open zodi file", {88, 8, 25, 25});
    SaveButton = addSpeedButton("SaveButton", "Save zodi file", {120, 8, 25, 25});
    PrintButton = addSpeedButton("PrintButton", "Print board", {160, 8, 25, 25});
    ZoomInButton = addSpeedButton("ZoomInButton", "Zoom in", {200, 8, 25, 25});
    ZoomOutButton = addSpeedButton("ZoomOutButton", "Zoom out", {232, 8, 25, 25});

    Label1 = addLabel("Label1", "Inch*100", {344, 16, 57, 16});
    Bevel5 = addBevel("Bevel5", {408, 16, 89, 17});
    Ilabel = new ReadOutLabel("Ilabel", "Ilabel", surfaceWidget_);
    Ilabel->setGeometry(416, 18, 24, 14);
    Label2 = addLabel("Label2", "mm", {512, 16, 24, 16});
    Bevel4 = addBevel("Bevel4", {544, 16, 89, 17});
    cmlabel = new ReadOutLabel("cmlabel", "cmlabel", surfaceWidget_);
    cmlabel->setGeometry(552, 18, 35, 14);
    // The font goes on before the width is worked out, since sizeHint() measures the caption in
    // the label's current font.
    for (QLabel* readOut : {Ilabel, cmlabel}) {
        QFont font(QStringLiteral("Souvenir Lt BT"));
        font.setPixelSize(11);
        readOut->setFont(font);
        // The read-outs size themselves to their caption, from their designed place, never
        // below their designed width.
        readOut->setMinimumWidth(readOut->width());
        readOut->resize(std::max(readOut->width(), readOut->sizeHint().width()), readOut->height());
    }

    // Made before the pointer areas: Qt stacks later siblings higher, so these lie above the frame
    // and receive the mouse. Their places come from placeControls().
    Bevel6 = addBevel("Bevel6", {64, 56, 557, 367});
    HorzPos = new PointerArea("HorzPos", surfaceWidget_);
    HorzPos->setToolTip("Horizontal position");
    VertPos = new PointerArea("VertPos", surfaceWidget_);
    VertPos->setToolTip("Vertical positon");
    WorkSpace = new PointerArea("WorkSpace", surfaceWidget_);

    HorzScrollBar1 = new QScrollBar(Qt::Horizontal, surfaceWidget_);
    HorzScrollBar1->setObjectName("HorzScrollBar1");
    VertScrollBr = new QScrollBar(Qt::Vertical, surfaceWidget_);
    VertScrollBr->setObjectName("VertScrollBr");
    for (QScrollBar* bar : {HorzScrollBar1, VertScrollBr}) {
        // A bar's value is a step number from 0 to ScrollMax, not a pixel or a board coordinate;
        // OriginForScrollPosition converts it. Without focus the bars take no keys away from the
        // window.
        bar->setRange(0, ScrollMax);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    connect(HorzScrollBar1, &QScrollBar::valueChanged, this, [this] { HorzScrollBar1Change(); });
    connect(VertScrollBr, &QScrollBar::valueChanged, this, [this] { VertScrollBrChange(); });

    struct Separator {
        const char* name;
        QRect place;
    };
    // Each of these is 2 pixels wide or high, so addBevel makes it a line. The pointers are not
    // kept, as nothing moves these lines later.
    for (const Separator& s : {Separator{"Bevel1", {47, 0, 2, 457}}, Separator{"Bevel7", {152, 0, 2, 41}},
                               Separator{"Bevel8", {192, 0, 2, 41}}, Separator{"Bevel9", {264, 0, 2, 41}},
                               Separator{"Bevel2", {47, 40, 593, 2}}, Separator{"Bevel3", {0, 232, 49, 2}},
                               Separator{"Bevel10", {0, 272, 49, 2}}, Separator{"Bevel11", {0, 376, 49, 2}}}) {
        addBevel(s.name, s.place);
    }

    // These buttons call the same handlers as their menu items. The remaining buttons get theirs
    // from the subsystems' connect functions.
    connect(NewButton, &QToolButton::clicked, this, [this] { New1Click(); });
    connect(OpenButton, &QToolButton::clicked, this, [this] { Open1Click(); });
    connect(SaveButton, &QToolButton::clicked, this, [this] { Save1Click(); });
    connect(ZoomInButton, &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(ZoomOutButton, &QToolButton::clicked, this, [this] { ZoomOut(); });
}

void TForm1::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(SystemFont());
    // Adds one item and stores its action in the member passed as slot. An empty shortcut sets
    // none. With nullptr as handler the connect call is compiled out, which needs if constexpr
    // because it would not compile with a null pointer; such items are left to connectSettings and
    // connectPrinting.
    auto item = [this](QMenu* menu, QAction*& slot, const char* name, const QString& caption,
                       const QString& shortcut, auto handler) {
        slot = menu->addAction(caption);
        slot->setObjectName(name);
        if (!shortcut.isEmpty()) slot->setShortcut(QKeySequence(shortcut));
        if constexpr (!std::is_null_pointer_v<decltype(handler)>) {
            connect(slot, &QAction::triggered, this, handler);
        }
    };
    QMenu* file = bar->addMenu("File");
    file->setObjectName("File1");
    item(file, New1, "New1", "New", "", [this] { New1Click(); });
    file->addSeparator();
    item(file, Open1, "Open1", "Open", "Ctrl+O", [this] { Open1Click(); });
    item(file, Save1, "Save1", "Save", "Ctrl+S", [this] { Save1Click(); });
    item(file, SaveAs1, "SaveAs1", "Save As...", "", [this] { SaveAs1Click(); });
    file->addSeparator();
    QMenu* print = file->addMenu("Print");
    print->setObjectName("Print1");
    item(print, Print2, "Print2", "Print...", "", nullptr);
    item(print, Printsetup1, "Printsetup1", "Print setup", "", nullptr);
    item(print, Printersetup1, "Printersetup1", "Printer setup", "", nullptr);
    item(print, Whattoprint1, "Whattoprint1", "What to print?", "", nullptr);
    item(print, Printpreview1, "Printpreview1", "Print preview", "", nullptr);
    file->addSeparator();
    item(file, Exit1, "Exit1", "Exit", "Alt+X", [this] { Exit1Click(); });

    QMenu* setup = bar->addMenu("Setup");
    setup->setObjectName("Setup1");
    item(setup, Colors1, "Colors1", "Colors...", "", nullptr);
    item(setup, Showcomponents1, "Showcomponents1", "Show components", "", [this] { Showcomponents1Click(); });
    Showcomponents1->setCheckable(true);
    Showcomponents1->setChecked(true);
    QMenu* width = setup->addMenu("Component Width [2:1]");
    width->setObjectName("ComponentWidth1");
    item(width, N11, "N11", "Single", "Alt+1", [this] { N11Click(); });
    item(width, N21, "N21", "Double", "Alt+2", [this] { N21Click(); });
    setup->addSeparator();
    item(setup, Openconfiguration1, "Openconfiguration1", "Open configuration", "",
         [this] { Openconfiguration1Click(); });
    item(setup, Saveconfiguration1, "Saveconfiguration1", "Save configuration", "",
         [this] { Saveconfiguration1Click(); });

    QMenu* view = bar->addMenu("View");
    view->setObjectName("View1");
    item(view, Normal1, "Normal1", "Normal", "F4", [this] { ZoomNormal(); });
    view->addSeparator();
    item(view, ZoomIn1, "ZoomIn1", "Zoom In", "F6", [this] { ZoomIn(); });
    item(view, ZoomOut1, "ZoomOut1", "Zoom Out", "F5", [this] { ZoomOut(); });
    view->addSeparator();
    item(view, Redrawgrid1, "Redrawgrid1", "Redraw grid", "F7", [this] { Redrawgrid1Click(); });

    QMenu* help = bar->addMenu("Help");
    help->setObjectName("Help1");
    item(help, Info1, "Info1", "Info...", "", nullptr);
    help->addSeparator();
    item(help, About1, "About1", "About", "", nullptr);
}

// ---------------------------------------------------------------------------------------------
// Start-up and layout

void TForm1::Form1Create() {
    // Exclusive, so checking one tool releases the one before it. The size, copy and move buttons
    // are checkable too but stay outside the group, so they can be down together with a tool.
    auto* group1 = new QButtonGroup(this);
    group1->setExclusive(true);
    for (SpeedButton* b : {SelectButton, FontButton, CompButton, TrackButton, PadButton, ViaButton, FillButton}) {
        b->setCheckable(true);
        group1->addButton(b);
    }
    SizeButton->setCheckable(true);
    CopyButton->setCheckable(true);
    MoveButton->setCheckable(true);
    SelectButton->setChecked(true);
    SetDefaults();
    // Nothing has been drawn on the work space yet: it shows the Board colour.
    fillUndrawnWorkSpace(QRegion(state_->surface.layout.workSpace));
}

// Resets the state, then reads the configuration, the component library and the current
// component's shape, in that order, because the shape is looked up in the library. The reads share
// one try block: if the configuration fails, the library is not read either, and the rulers are
// not drawn here.
void TForm1::SetDefaults() {
    ProgramState& s = *state_;
    s.SetDefaults();
    // setChecked() emits toggled but not triggered, so Showcomponents1Click does not run and
    // nothing is redrawn from here.
    Showcomponents1->setChecked(true);
    try {
        ReadConfiguration(kConfigFileName, {s.colors, s.display, s.print});
        Showcomponents1->setChecked(s.display.ShowComponents);
        ReadComponentLibrary(s.library, kLibraryFileName);
        LoadComponentShape(s.library, s.compShape, s.CurrentComponent.name.view());
    } catch (const IoError& error) {
        // ReadConfiguration may have changed the setting before it or a later read failed, so the
        // tick is taken from the state again.
        Showcomponents1->setChecked(s.display.ShowComponents);
        showIoError(error);
        return;
    }
    DrawRulers(s);
    refreshSurface();
}

// No layout happens here: the formulas need the central widget's size, so SetObjectSize is called
// from that widget's onResize.
void TForm1::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

void TForm1::placeControls() {
    const SurfaceLayout& layout = state_->surface.layout;
    const QSize outer = outerSize();
    const int w = outer.width();
    const int h = outer.height();
    HorzPos->setGeometry(layout.horzPos);
    VertPos->setGeometry(layout.vertPos);
    WorkSpace->setGeometry(layout.workSpace);
    // At the designed 646 x 486 this is 557 x 367, starting 3 pixels left of and above the work
    // space (64, 56 against 67, 59). The max() calls keep sizes from going negative in a very
    // small window.
    Bevel6->setGeometry(64, 56, std::max(0, w - 89), std::max(0, h - 119));
    // The frame around the work space occupies only its edges: masked to them, it takes no
    // part in repainting the work space inside it.
    const QRect frame = Bevel6->rect();
    Bevel6->setMask(QRegion(frame).subtracted(QRegion(frame.adjusted(3, 3, -3, -3))));
    // Ends at the client area's right edge: 646 - 24 + 17 = 639. The horizontal bar ends at its
    // bottom edge in the same way: 486 - 62 + 17 = 441.
    VertScrollBr->setGeometry(w - 24, 56, 17, std::max(0, h - 117));
    HorzScrollBar1->setGeometry(64, h - 62, std::max(0, w - 85), 17);
}

// Brings surface, controls and drawing to the window's present size. The image and the layout come
// first, since placeControls() reads the layout and the drawing routines paint into the resized
// image.
void TForm1::SetObjectSize() {
    ProgramState& s = *state_;
    const QSize outer = outerSize();
    SurfaceLayout layout = s.surface.layout;
    // At the designed size this gives 646 - 96 = 550 across and 486 - 125 = 361 down. Each strip
    // takes the work space's length along its own direction, so they have to change together.
    layout.horzPos.setWidth(std::max(0, outer.width() - 96));
    layout.workSpace.setWidth(std::max(0, outer.width() - 96));
    layout.vertPos.setHeight(std::max(0, outer.height() - 125));
    layout.workSpace.setHeight(std::max(0, outer.height() - 125));
    // Taken before setClientSize changes the image; afterwards the subtraction below would find no
    // new pixels.
    const QRect drawnBefore = s.surface.image.rect();
    s.surface.setClientSize(surfaceWidget_->size());
    s.surface.setLayout(layout);
    // Work-space pixels that the surface did not have before show the Board colour, as a
    // cleared work space does; what was drawn stays.
    fillUndrawnWorkSpace(QRegion(layout.workSpace).subtracted(QRegion(drawnBefore)));
    placeControls();
    DrawBoard(s);
    DrawGrid(s);
    refreshSurface();
}

void TForm1::fillUndrawnWorkSpace(const QRegion& area) {
    ProgramState& s = *state_;
    const QRgb board = resolveColor(s.colors.BoardColor);
    // Clipping to the image keeps scanLine() and the row pointer inside its memory, and an empty
    // area paints nothing. The cast relies on the 32-bit pixels of Format_RGB32.
    for (const QRect& part : area.intersected(s.surface.image.rect())) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(s.surface.image.scanLine(y));
            // QRect::right() is the last pixel inside the box, while std::fill stops before its
            // end, hence the + 1.
            std::fill(row + part.left(), row + part.right() + 1, board);
        }
    }
}

namespace {

/// Joins changed boxes that lie close together into their bounding box when that adds few
/// pixels: copying a few unchanged pixels of the surface again is cheaper than copying many
/// thin strips one by one (a pointer move changes two cross-hair lines and a ghost outline at
/// the old and at the new place, a few pixels apart).
QRegion coalesced(const QRegion& changed) {
    std::vector<QRect> boxes(changed.begin(), changed.end());
    bool merged = true;
    while (merged && boxes.size() > 1) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const QRect& a = boxes[i];
                const QRect& b = boxes[j];
                const QRect both = a.united(b);
                // The pixels that the joined box would copy in vain. Two 100 x 1 lines at y 0 and
                // y 3 join to 100 x 4: 400 - 200 = 200 extra against an allowance of 8 * 100 =
                // 800, so they merge. At y 0 and y 20 the extra is 2100 - 200 = 1900, and they
                // stay apart.
                const qint64 extra = qint64(both.width()) * both.height() -
                                     qint64(a.width()) * a.height() - qint64(b.width()) * b.height();
                const qint64 allowance = 8 * qint64(std::max({both.width(), both.height(), 8}));
                if (extra <= allowance) {
                    boxes[i] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    // The search starts again from the first box, because the grown box may now
                    // lie close to one that was rejected before. Each merge removes a box, so the
                    // loop ends.
                    merged = true;
                    break;
                }
            }
        }
    }
    QRegion result;
    for (const QRect& box : boxes) result += box;
    return result;
}

}  // namespace

void TForm1::refreshSurface() {
    // Only what the canvases changed since the last refresh goes to the screen.
    Surface& s = state_->surface;
    // The four canvases draw into one image, so their changes are joined into one region before
    // the widget sees them. The overlay's marking canvases are not asked here.
    QRegion changed;
    for (Canvas* canvas : {&s.window, &s.workSpace, &s.horzPos, &s.vertPos}) {
        changed += canvas->takeChangedRegion();
    }
    surfaceWidget_->showChanges(coalesced(changed));
}

void TForm1::showIoError(const IoError& error) { dialogs_->showMessage(this, error.boxText()); }

// ---------------------------------------------------------------------------------------------
// File commands

void TForm1::New1Click() {
    // Empties the board and gives it the default name, so a following Save writes to NONAME.TRX
    // without asking.
    ProgramState& s = *state_;
    ClearWorkSpace(s);
    s.fileName = QStringLiteral("NONAME.TRX");
    // Setting the counts to zero is what empties the board; the stored objects themselves are not
    // touched here.
    for (int k = 0; k < kObjectKindCount; ++k) s.board.count(static_cast<ObjectKind>(k)) = 0;
    DrawGrid(s);
    ClearSelection(s.board);
    refreshSurface();
}

void TForm1::Open1Click() {
    const std::optional<QString> chosen =
        dialogs_->openFileName(this, QStringLiteral("Zodi Files (*.trx)"), QStringLiteral("trx"));
    // An empty result means that the user cancelled, and board, name and picture stay as they are.
    if (!chosen) return;
    ProgramState& s = *state_;
    try {
        LoadBoardFile(s.board, *chosen);
    } catch (const IoError& error) {
        showIoError(error);
        return;
    }
    // Set only after a successful load, so that after a failed one Save still goes to the earlier
    // file.
    s.fileName = *chosen;
    HidePointerDecorations();
    RedrawWorkSpace(s);
    refreshSurface();
}

void TForm1::SaveAs1Click() {
    const std::optional<QString> chosen =
        dialogs_->saveFileName(this, QStringLiteral("Zodi File (*.trx)"), QStringLiteral("trx"));
    if (!chosen) return;
    // Save1Click writes to the name held in the state, so it is set first. It stays set even if
    // the write fails, and the next Save tries the same file.
    state_->fileName = *chosen;
    Save1Click();
}

void TForm1::Save1Click() {
    try {
        SaveBoardFile(state_->board, state_->fileName);
    } catch (const IoError& error) {
        showIoError(error);
    }
}

void TForm1::Exit1Click() { close(); }

// ---------------------------------------------------------------------------------------------
// View commands

void TForm1::setZoomOutEnabled(bool enabled) {
    // Button and menu item change together, and disabling the action also turns off its shortcut
    // key.
    ZoomOutButton->setEnabled(enabled);
    ZoomOut1->setEnabled(enabled);
}

void TForm1::setZoomInEnabled(bool enabled) {
    ZoomInButton->setEnabled(enabled);
    ZoomIn1->setEnabled(enabled);
}

// The common end of the zoom commands, called after view.zoom is set. A new scale moves
// everything, so work space, board, grid and rulers are all drawn again. Zooming in is enabled or
// disabled here; zooming out is left to the callers.
void TForm1::redrawAfterZoom() {
    ProgramState& s = *state_;
    ClearWorkSpace(s);
    DrawBoard(s);
    DrawGrid(s);
    DrawRulers(s);
    setZoomInEnabled(s.view.zoom < MaxZoom);
    refreshSurface();
}

void TForm1::ZoomIn() {
    HidePointerDecorations();
    state_->view.zoom = ZoomedIn(state_->view.zoom);
    redrawAfterZoom();
    setZoomOutEnabled(true);
}

void TForm1::ZoomOut() {
    HidePointerDecorations();
    state_->view.zoom = ZoomedOut(state_->view.zoom);
    // At -1 zooming out is switched off, button, menu item and F5 alike; ZoomIn and ZoomNormal
    // switch it on again.
    if (state_->view.zoom == -1) setZoomOutEnabled(false);
    redrawAfterZoom();
}

void TForm1::ZoomNormal() {
    HidePointerDecorations();
    state_->view.zoom = 1;
    redrawAfterZoom();
    setZoomOutEnabled(true);
}

void TForm1::Redrawgrid1Click() {
    HidePointerDecorations();
    DrawGrid(*state_);
    refreshSurface();
}

void TForm1::HorzScrollBar1Change() {
    ProgramState& s = *state_;
    // The conversion is given the whole view, so view has to be up to date before it is called.
    // Only this axis changes; VertScrollBrChange does the same for originY.
    s.view.originX = OriginForScrollPosition(s.view, HorzScrollBar1->value());
    RedrawWorkSpace(s);
    refreshSurface();
}

void TForm1::VertScrollBrChange() {
    ProgramState& s = *state_;
    s.view.originY = OriginForScrollPosition(s.view, VertScrollBr->value());
    RedrawWorkSpace(s);
    refreshSurface();
}

// ---------------------------------------------------------------------------------------------
// Display settings and configuration
//
// Commands that redraw the whole work space and can be given from the keyboard while the
// pointer is over it first take the pointer's decorations off, as the zoom commands do:
// otherwise the next pointer move would "erase" a cross-hair that the redraw had wiped and
// leave its line behind.

void TForm1::Showcomponents1Click() {
    // The action toggled its own tick before this runs.
    HidePointerDecorations();
    state_->display.ShowComponents = Showcomponents1->isChecked();
    RedrawWorkSpace(*state_);
    refreshSurface();
}

void TForm1::N11Click() {
    HidePointerDecorations();
    // Single is stored as 1 and Double, in N21Click, as 2. The choice reaches the configuration
    // file only through Saveconfiguration1Click.
    state_->display.ComponentWidth = 1;
    RedrawWorkSpace(*state_);
    refreshSurface();
}

void TForm1::N21Click() {
    HidePointerDecorations();
    state_->display.ComponentWidth = 2;
    RedrawWorkSpace(*state_);
    refreshSurface();
}

void TForm1::Openconfiguration1Click() {
    ProgramState& s = *state_;
    try {
        ReadConfiguration(kConfigFileName, {s.colors, s.display, s.print});
    } catch (const IoError& error) {
        // The display settings may have been changed before the read failed, so the tick follows
        // what the state holds now. The work space is not redrawn in this case.
        Showcomponents1->setChecked(s.display.ShowComponents);
        showIoError(error);
        return;
    }
    Showcomponents1->setChecked(s.display.ShowComponents);
    HidePointerDecorations();
    RedrawWorkSpace(s);
    refreshSurface();
}

void TForm1::Saveconfiguration1Click() {
    ProgramState& s = *state_;
    // Taken from the tick, so the file records what the menu shows.
    s.display.ShowComponents = Showcomponents1->isChecked();
    try {
        WriteConfiguration(kConfigFileName, s.colors, s.display, s.print);
    } catch (const IoError& error) {
        showIoError(error);
    }
}

}  // namespace veltrona
