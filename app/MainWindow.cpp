// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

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
#include <QFileInfo>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "components/ComponentLibrary.h"
#include "editing/PointerTool.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "printing/GerberExportDialog.h"
#include "platform/ui/BackingStoreMemory.h"
#include "platform/ui/ButtonGlyphs.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/BevelFrame.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/ReadOutLabel.h"
#include "platform/ui/SurfaceWidget.h"
#include "settings/ProgramSettings.h"
#include "settings/ConfigFile.h"
#include "workspace/Grid.h"
#include "app/ProgramIcon.h"
#include "workspace/Renderer.h"
#include "workspace/Rulers.h"

namespace veltrona {

namespace {

/// Whether the files in use are reported on the standard error output: set
/// VELTRONA_LOG_FILES=1 to see which board.lib and board.cfg a start-up read.
bool logFiles() { return qEnvironmentVariableIntValue("VELTRONA_LOG_FILES") == 1; }

void logLine(const QString& text) {
    if (logFiles()) std::fprintf(stderr, "veltrona: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

MainWindow::MainWindow(DialogService* dialogs, QWidget* parent)
    : QMainWindow(parent),
      state_(std::make_unique<EditorState>()),
      dialogs_(dialogs),
      history_(std::make_unique<DocumentHistory>(state_->document)),
      programSettingsPath_(ProgramSettings::filePath()) {
    // The maximised window's picture and backing store are at most the screen's available
    // area: their memory is mapped while the controls and menus are made.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        state_->surface.reservePicture(screen->availableGeometry().size());
        PrepareBackingStore(this, screen->availableGeometry().size());
    }
    if (dialogs_ == nullptr) {
        ownDialogs_ = std::make_unique<SystemDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrona"));
    setWindowIcon(ProgramIcon());
    setFont(SystemFont());
    createControls();
    createMenus();
    connectEditing();
    connectSelection();
    connectSettings();
    // The printing commands' dialogs open over this window; after one, the work space is
    // drawn anew, as its picture loaded other components' shapes.
    printing_ = std::make_unique<PrintingController>(
        *state_, *dialogs_, *this, programSettingsPath_, [this] {
            RedrawWorkSpace(state_->workSpaceDrawing());
            refreshSurface();
        });
    printing_->connectControls(*this);
    connectDocument();
    // The window is created at its designed size; the strips drawn at start-up have that
    // size's length until the next zoom command redraws them.
    resize(kDesignedOuterSize.width() - kFrameWidth,
           kDesignedOuterSize.height() - kFrameHeight + menuBar()->sizeHint().height());
    state_->surface.setClientSize(kDesignedOuterSize - QSize(kFrameWidth, kFrameHeight));
}

MainWindow::~MainWindow() = default;

void MainWindow::start(const QString& board) {
    initialize();
    // Without a window manager the maximise request is not acted on, so the window also
    // takes the screen's available area itself; with one, the maximised state wins.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
    offerRecoveryCopiesAtStart(board);
}

QSize MainWindow::outerSize() const {
    return {surfaceWidget_->width() + kFrameWidth, surfaceWidget_->height() + kFrameHeight};
}

void MainWindow::setOuterSize(QSize outer) {
    showNormal();
    // The menu bar's height is the toolkit's: size once by its hint, then correct by what the
    // client area came out as.
    resize(outer - QSize(kFrameWidth, kFrameHeight - menuBar()->sizeHint().height()));
    QApplication::processEvents();
    for (int attempt = 0; attempt < 3 && outerSize() != outer; ++attempt) {
        resize(size() + (outer - outerSize()));
        QApplication::processEvents();
    }
}

// ---------------------------------------------------------------------------------------------
// Controls and menus

SpeedButton* MainWindow::addSpeedButton(const QString& name, const QString& hint, QRect place) {
    auto* button = new SpeedButton(name, hint, surfaceWidget_);
    button->setGeometry(place);
    button->setIcon(ButtonGlyph(name));
    return button;
}

QFrame* MainWindow::addBevel(const QString& name, QRect place) {
    const QFrame::Shape shape = place.width() == 2    ? QFrame::VLine
                                : place.height() == 2 ? QFrame::HLine
                                                      : QFrame::Box;
    auto* bevel = new BevelFrame(name, shape, surfaceWidget_);
    bevel->setGeometry(place);
    return bevel;
}

QLabel* MainWindow::addLabel(const QString& name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, surfaceWidget_);
    label->setObjectName(name);
    label->setGeometry(place);
    FitToCaption(*label);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void MainWindow::createControls() {
    surfaceWidget_ = new SurfaceWidget(state_->surface.image, state_->surface.overlay,
                                       state_->surface.overlayMarked, this);
    setCentralWidget(surfaceWidget_);
    surfaceWidget_->onMouseMove = [this] { backgroundPointerMoved(); };
    surfaceWidget_->onResize = [this] { layOutControls(); };

    selectButton = addSpeedButton("selectButton", "Select object/Selection mode", {8, 8, 33, 25});
    textButton = addSpeedButton("textButton", "Put text/Select font", {8, 40, 33, 25});
    componentButton = addSpeedButton("componentButton", "Put component/Select component", {8, 72, 33, 25});
    trackButton = addSpeedButton("trackButton", "Put track/Change track width", {8, 104, 33, 25});
    padButton = addSpeedButton("padButton", "Put pad/Change pad size", {8, 136, 33, 25});
    viaButton = addSpeedButton("viaButton", "Put via/Change via sizes", {8, 168, 33, 25});
    fillButton = addSpeedButton("fillButton", "Put fill", {8, 200, 33, 25});
    boardSizeButton = addSpeedButton("boardSizeButton", "Change board size", {8, 240, 33, 25});
    cutButton = addSpeedButton("cutButton", "Cut selected object(s)", {8, 280, 33, 25});
    copyButton = addSpeedButton("copyButton", "Copy selected object(s)", {8, 312, 33, 25});
    moveButton = addSpeedButton("moveButton", "Move selected object(s)", {8, 344, 33, 25});
    newButton = addSpeedButton("newButton", "New (Clear)", {56, 8, 25, 25});
    openButton = addSpeedButton("openButton", "Open zodi file", {88, 8, 25, 25});
    saveButton = addSpeedButton("saveButton", "Save zodi file", {120, 8, 25, 25});
    printButton = addSpeedButton("printButton", "Print board", {160, 8, 25, 25});
    zoomInButton = addSpeedButton("zoomInButton", "Zoom in", {200, 8, 25, 25});
    zoomOutButton = addSpeedButton("zoomOutButton", "Zoom out", {232, 8, 25, 25});
    undoButton = addSpeedButton("undoButton", "Undo", {272, 8, 25, 25});
    redoButton = addSpeedButton("redoButton", "Redo", {304, 8, 25, 25});

    inchLabel = addLabel("inchCaption", "Inch*100", {344, 16, 57, 16});
    inchReadOutBevel = addBevel("Bevel5", {408, 16, 89, 17});
    inchReadOut = new ReadOutLabel("Ilabel", "Ilabel", surfaceWidget_);
    inchReadOut->setGeometry(416, 18, 24, 14);
    mmLabel = addLabel("mmCaption", "mm", {512, 16, 24, 16});
    mmReadOutBevel = addBevel("Bevel4", {544, 16, 89, 17});
    mmReadOut = new ReadOutLabel("cmlabel", "cmlabel", surfaceWidget_);
    mmReadOut->setGeometry(552, 18, 35, 14);
    for (QLabel* readOut : {inchReadOut, mmReadOut}) {
        QFont font(QStringLiteral("Souvenir Lt BT"));
        font.setPixelSize(11);
        readOut->setFont(font);
        // The read-outs size themselves to their caption, from their designed place, never
        // below their designed width.
        readOut->setMinimumWidth(readOut->width());
        readOut->resize(std::max(readOut->width(), readOut->sizeHint().width()), readOut->height());
    }

    workSpaceBevel = addBevel("Bevel6", {64, 56, 557, 367});
    horizontalRuler = new PointerArea("horizontalRuler", surfaceWidget_);
    horizontalRuler->setToolTip("Horizontal position");
    verticalRuler = new PointerArea("verticalRuler", surfaceWidget_);
    verticalRuler->setToolTip("Vertical positon");
    workSpaceArea = new PointerArea("workSpaceArea", surfaceWidget_);

    horizontalScrollBar = new ScrollBar("horizontalScrollBar", Qt::Horizontal, surfaceWidget_);
    verticalScrollBar = new ScrollBar("verticalScrollBar", Qt::Vertical, surfaceWidget_);
    for (QScrollBar* bar : {horizontalScrollBar, verticalScrollBar}) {
        bar->setRange(0, kScrollMax);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    connect(horizontalScrollBar, &QScrollBar::valueChanged, this, [this] { horizontalScrollChanged(); });
    connect(verticalScrollBar, &QScrollBar::valueChanged, this, [this] { verticalScrollChanged(); });

    struct Separator {
        const char* name;
        QRect place;
    };
    for (const Separator& s : {Separator{"Bevel1", {47, 0, 2, 457}}, Separator{"Bevel7", {152, 0, 2, 41}},
                               Separator{"Bevel8", {192, 0, 2, 41}}, Separator{"Bevel9", {264, 0, 2, 41}},
                               Separator{"Bevel2", {47, 40, 593, 2}}, Separator{"Bevel3", {0, 232, 49, 2}},
                               Separator{"Bevel10", {0, 272, 49, 2}}, Separator{"Bevel11", {0, 376, 49, 2}}}) {
        addBevel(s.name, s.place);
    }

    connect(newButton, &QToolButton::clicked, this, [this] { newBoard(); });
    connect(openButton, &QToolButton::clicked, this, [this] { openBoard(); });
    connect(saveButton, &QToolButton::clicked, this, [this] { saveBoard(); });
    connect(zoomInButton, &QToolButton::clicked, this, [this] { zoomIn(); });
    connect(zoomOutButton, &QToolButton::clicked, this, [this] { zoomOut(); });
}

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(SystemFont());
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
    item(file, newAction, "newAction", "New", "", [this] { newBoard(); });
    file->addSeparator();
    item(file, openAction, "openAction", "Open", "Ctrl+O", [this] { openBoard(); });
    item(file, saveAction, "saveAction", "Save", "Ctrl+S", [this] { saveBoard(); });
    item(file, saveAsAction, "saveAsAction", "Save As...", "", [this] { saveBoardAs(); });
    recentMenu = file->addMenu("Open recent");
    recentMenu->setObjectName("recentMenu");
    file->addSeparator();
    QMenu* print = file->addMenu("Print");
    print->setObjectName("Print1");
    item(print, printAction, "printAction", "Print...", "", nullptr);
    item(print, printSetupAction, "printSetupAction", "Print setup", "", nullptr);
    item(print, printerSetupAction, "printerSetupAction", "Printer setup", "", nullptr);
    item(print, whatToPrintAction, "whatToPrintAction", "What to print?", "", nullptr);
    item(print, printPreviewAction, "printPreviewAction", "Print preview", "", nullptr);
    QMenu* exportMenu = file->addMenu("Export");
    exportMenu->setObjectName("exportMenu");
    item(exportMenu, exportGerberAction, "exportGerberAction", "Gerber and drill files...", "",
         [this] {
             const EditorState& s = *state_;
             GerberExportDialog dialog(s.document.board, s.components.library,
                                       s.settings.display.componentWidth, s.document.fileName, this);
             dialog.exec();
         });
    exportMenu->addSeparator();
    item(exportMenu, exportPdfAction, "exportPdfAction", "PDF...", "", nullptr);
    item(exportMenu, exportSvgAction, "exportSvgAction", "SVG...", "", nullptr);
    item(exportMenu, exportPngAction, "exportPngAction", "PNG...", "", nullptr);
    file->addSeparator();
    item(file, exitAction, "exitAction", "Exit", "Alt+X", [this] { exitProgram(); });

    QMenu* setup = bar->addMenu("Setup");
    setup->setObjectName("Setup1");
    item(setup, colorsAction, "colorsAction", "Colors...", "", nullptr);
    item(setup, showComponentsAction, "showComponentsAction", "Show components", "", [this] { toggleShowComponents(); });
    showComponentsAction->setCheckable(true);
    showComponentsAction->setChecked(true);
    QMenu* width = setup->addMenu("Component Width [2:1]");
    width->setObjectName("ComponentWidth1");
    item(width, singleWidthAction, "singleWidthAction", "Single", "Alt+1", [this] { setComponentOutlineWidth(1); });
    item(width, doubleWidthAction, "doubleWidthAction", "Double", "Alt+2", [this] { setComponentOutlineWidth(2); });
    setup->addSeparator();
    item(setup, openConfigurationAction, "openConfigurationAction", "Open configuration", "",
         [this] { openConfiguration(); });
    item(setup, saveConfigurationAction, "saveConfigurationAction", "Save configuration", "",
         [this] { saveConfiguration(); });

    QMenu* view = bar->addMenu("View");
    view->setObjectName("View1");
    item(view, zoomNormalAction, "zoomNormalAction", "Normal", "F4", [this] { zoomNormal(); });
    view->addSeparator();
    item(view, zoomInAction, "zoomInAction", "Zoom In", "F6", [this] { zoomIn(); });
    item(view, zoomOutAction, "zoomOutAction", "Zoom Out", "F5", [this] { zoomOut(); });
    view->addSeparator();
    item(view, redrawAction, "redrawAction", "Redraw grid", "F7", [this] { redrawWorkSpace(); });

    QMenu* help = bar->addMenu("Help");
    help->setObjectName("Help1");
    item(help, infoAction, "infoAction", "Info...", "", nullptr);
    help->addSeparator();
    item(help, aboutAction, "aboutAction", "About", "", nullptr);
}

// ---------------------------------------------------------------------------------------------
// Start-up and layout

void MainWindow::initialize() {
    auto* group1 = new QButtonGroup(this);
    group1->setExclusive(true);
    for (SpeedButton* b : {selectButton, textButton, componentButton, trackButton, padButton, viaButton, fillButton}) {
        b->setCheckable(true);
        group1->addButton(b);
    }
    boardSizeButton->setCheckable(true);
    copyButton->setCheckable(true);
    moveButton->setCheckable(true);
    selectButton->setChecked(true);
    setDefaults();
    // Nothing has been drawn on the work space yet: it shows the Board colour.
    state_->surface.fill(QRegion(state_->surface.layout.workSpace),
                         ResolveColor(state_->settings.colors.boardColor));
}

void MainWindow::setDefaults() {
    EditorState& s = *state_;
    s.setDefaults();
    showComponentsAction->setChecked(true);
    printing_->forgetBoardResolutionChoice();
    // The etching options come from the program's own settings file; a damaged one is
    // reported and leaves them at their defaults.
    const ArtworkSettingsRead artwork = ProgramSettings::artworkOptions(programSettingsPath_);
    s.settings.artwork = artwork.options;
    if (!artwork.problem.isEmpty()) dialogs_->showMessage(this, artwork.problem);
    const SearchFolders folders = searchFolders();
    const QString configuration = FindConfiguration(folders);
    // A board.cfg that exists is the one in use even when reading it fails: saving then
    // repairs that file rather than writing one that it would hide.
    configurationInUse_ = ConfigurationExists(folders) ? configuration : QString();
    libraryInUse_.clear();
    try {
        ReadConfiguration(configuration, {s.settings.colors, s.settings.display, s.settings.print});
        logLine(QStringLiteral("configuration: %1").arg(configuration));
        showComponentsAction->setChecked(s.settings.display.showComponents);
        const QString library = FindLibrary(folders);
        ReadComponentLibrary(s.components.library, library);
        libraryInUse_ = library;
        logLine(QStringLiteral("component library: %1 (%2 components)")
                    .arg(library)
                    .arg(s.components.library.componentCount));
    } catch (const IoError& error) {
        logLine(QStringLiteral("start-up: %1").arg(error.boxText()));
        showComponentsAction->setChecked(s.settings.display.showComponents);
        showIoError(error);
        return;
    }
    DrawRulers(s.surface, s.view);
    refreshSurface();
}

void MainWindow::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

void MainWindow::placeControls() {
    const SurfaceLayout& layout = state_->surface.layout;
    const QSize outer = outerSize();
    const int w = outer.width();
    const int h = outer.height();
    horizontalRuler->setGeometry(layout.horzPos);
    verticalRuler->setGeometry(layout.vertPos);
    workSpaceArea->setGeometry(layout.workSpace);
    workSpaceBevel->setGeometry(64, 56, std::max(0, w - 89), std::max(0, h - 119));
    verticalScrollBar->setGeometry(w - 24, 56, 17, std::max(0, h - 117));
    horizontalScrollBar->setGeometry(64, h - 62, std::max(0, w - 85), 17);
}

void MainWindow::layOutControls() {
    EditorState& s = *state_;
    const QSize outer = outerSize();
    SurfaceLayout layout = s.surface.layout;
    layout.horzPos.setWidth(std::max(0, outer.width() - 96));
    layout.workSpace.setWidth(std::max(0, outer.width() - 96));
    layout.vertPos.setHeight(std::max(0, outer.height() - 125));
    layout.workSpace.setHeight(std::max(0, outer.height() - 125));
    // Only the old work space holds drawing: the surface's pixels around it were the window's
    // background (the scroll bars' strips among them) or the position strips.
    const QRect drawnBefore = s.surface.layout.workSpace.intersected(s.surface.image.rect());
    const QRegion stripsBefore = QRegion(s.surface.layout.horzPos) + QRegion(s.surface.layout.vertPos);
    // Work-space pixels that were not work space before show the Board colour, as a cleared
    // work space does; what was drawn stays. The new ones are written so at once.
    const QRegion newBoard = QRegion(layout.workSpace).subtracted(QRegion(drawnBefore));
    const QRgb boardColour = ResolveColor(s.settings.colors.boardColor);
    const QRect keptBefore = s.surface.image.rect();
    s.surface.setClientSize(surfaceWidget_->size(), newBoard, boardColour);
    s.surface.setLayout(layout);
    s.surface.fill(newBoard.intersected(keptBefore), boardColour);
    // Where a strip ends sooner than before, its old ticks beyond the new end go: the window's
    // background shows there, as around the strips. A longer strip keeps its ticks as they
    // are until the strips are drawn again.
    s.surface.fill(stripsBefore.subtracted(QRegion(layout.horzPos) + QRegion(layout.vertPos)),
                   ResolveColor(kButtonFaceColor));
    placeControls();
    DrawBoard(s.workSpaceDrawing());
    DrawGrid(s.workSpaceDrawing());
    refreshSurface();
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
                const qint64 extra = qint64(both.width()) * both.height() -
                                     qint64(a.width()) * a.height() - qint64(b.width()) * b.height();
                const qint64 allowance = 8 * qint64(std::max({both.width(), both.height(), 8}));
                if (extra <= allowance) {
                    boxes[i] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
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

void MainWindow::refreshSurface() {
    // Only what the canvases changed since the last refresh goes to the screen, and where the
    // pointer's decorations were and are now: the overlay is brought in line with the pointer
    // state here, after every change, and the screen composes it over the picture.
    Surface& s = state_->surface;
    QRegion changed = UpdateDecorationOverlay(state_->decorationContext());
    for (Canvas* canvas : {&s.window, &s.workSpace, &s.horzPos, &s.vertPos}) {
        changed += canvas->takeChangedRegion();
    }
    surfaceWidget_->showChanges(coalesced(changed));
}

void MainWindow::showIoError(const IoError& error) { dialogs_->showMessage(this, error.boxText()); }

// ---------------------------------------------------------------------------------------------
// File commands

void MainWindow::newBoard() {
    if (!maybeSaveChanges()) return;
    EditorState& s = *state_;
    const Document before = s.document;
    ClearWorkSpace(s.workSpaceDrawing());
    s.document.fileName = kUnnamedBoardFile;
    for (int k = 0; k < kObjectKindCount; ++k) s.document.board.count(static_cast<ObjectKind>(k)) = 0;
    DrawGrid(s.workSpaceDrawing());
    ClearSelection(s.document.board);
    refreshSurface();
    recordChange(before, QStringLiteral("New"));
    history_->setClean();
}

void MainWindow::openBoard() {
    if (!maybeSaveChanges()) return;
    const std::optional<QString> chosen =
        dialogs_->openFileName(this, QStringLiteral("Zodi Files (*.trx)"), QStringLiteral("trx"));
    if (chosen) openBoard(*chosen);
}

bool MainWindow::openBoard(const QString& path) {
    if (!loadBoard(path)) return false;
    offerRecoveryCopiesOf(path);
    return true;
}

bool MainWindow::loadBoard(const QString& path) {
    EditorState& s = *state_;
    const Document before = s.document;
    try {
        LoadBoardFile(s.document.board, path);
    } catch (const IoError& error) {
        logLine(QStringLiteral("board %1: %2").arg(path, error.boxText()));
        showIoError(error);
        return false;
    }
    s.document.fileName = path;
    logLine(QStringLiteral("board: %1").arg(path));
    s.editing.pointer.trackInProgress = false;
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
    recordChange(before, QStringLiteral("Open"));
    history_->setClean();
    rememberRecentFile(path);
    return true;
}

void MainWindow::saveBoardAs() {
    const std::optional<QString> chosen =
        dialogs_->saveFileName(this, QStringLiteral("Zodi File (*.trx)"), QStringLiteral("trx"));
    if (!chosen) return;
    state_->document.fileName = *chosen;
    writeBoard();
}

void MainWindow::saveBoard() {
    // An unnamed board is never written under a made-up name: the user chooses one.
    if (state_->document.fileName == kUnnamedBoardFile) {
        saveBoardAs();
        return;
    }
    writeBoard();
}

bool MainWindow::writeBoard() {
    try {
        SaveBoardFile(state_->document.board, state_->document.fileName);
    } catch (const IoError& error) {
        showIoError(error);
        updateTitle();
        return false;
    }
    history_->setClean();
    removeRecoveryCopy();
    rememberRecentFile(state_->document.fileName);
    updateTitle();
    return true;
}

void MainWindow::exitProgram() { close(); }

// ---------------------------------------------------------------------------------------------
// View commands

void MainWindow::setZoomOutEnabled(bool enabled) {
    zoomOutButton->setEnabled(enabled);
    zoomOutAction->setEnabled(enabled);
}

void MainWindow::setZoomInEnabled(bool enabled) {
    zoomInButton->setEnabled(enabled);
    zoomInAction->setEnabled(enabled);
}

void MainWindow::redrawAfterZoom() {
    EditorState& s = *state_;
    ClearWorkSpace(s.workSpaceDrawing());
    DrawBoard(s.workSpaceDrawing());
    DrawGrid(s.workSpaceDrawing());
    DrawRulers(s.surface, s.view);
    setZoomInEnabled(s.view.zoom < kMaxZoom);
    refreshSurface();
}

void MainWindow::zoomIn() {
    state_->view.zoom = ZoomedIn(state_->view.zoom);
    redrawAfterZoom();
    setZoomOutEnabled(true);
}

void MainWindow::zoomOut() {
    state_->view.zoom = ZoomedOut(state_->view.zoom);
    if (state_->view.zoom == -1) setZoomOutEnabled(false);
    redrawAfterZoom();
}

void MainWindow::zoomNormal() {
    state_->view.zoom = 1;
    redrawAfterZoom();
    setZoomOutEnabled(true);
}

void MainWindow::redrawWorkSpace() {
    DrawGrid(state_->workSpaceDrawing());
    refreshSurface();
}

void MainWindow::horizontalScrollChanged() {
    EditorState& s = *state_;
    s.view.originX = OriginForScrollPosition(s.view, horizontalScrollBar->value());
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
}

void MainWindow::verticalScrollChanged() {
    EditorState& s = *state_;
    s.view.originY = OriginForScrollPosition(s.view, verticalScrollBar->value());
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
}

// ---------------------------------------------------------------------------------------------
// Display settings and configuration

void MainWindow::toggleShowComponents() {
    // The action toggled its own tick before this runs.
    state_->settings.display.showComponents = showComponentsAction->isChecked();
    RedrawWorkSpace(state_->workSpaceDrawing());
    refreshSurface();
}

void MainWindow::setComponentOutlineWidth(int width) {
    state_->settings.display.componentWidth = static_cast<uint8_t>(width);
    RedrawWorkSpace(state_->workSpaceDrawing());
    refreshSurface();
}

SearchFolders MainWindow::searchFolders() const {
    return searchFolders_ ? *searchFolders_ : SearchFolders::forThisProgram();
}

void MainWindow::setSearchFolders(const SearchFolders& folders) { searchFolders_ = folders; }

void MainWindow::openConfiguration() {
    EditorState& s = *state_;
    const SearchFolders folders = searchFolders();
    const QString configuration = FindConfiguration(folders);
    if (ConfigurationExists(folders)) configurationInUse_ = configuration;
    try {
        ReadConfiguration(configuration, {s.settings.colors, s.settings.display, s.settings.print});
    } catch (const IoError& error) {
        showComponentsAction->setChecked(s.settings.display.showComponents);
        showIoError(error);
        return;
    }
    showComponentsAction->setChecked(s.settings.display.showComponents);
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
}

void MainWindow::saveConfiguration() {
    EditorState& s = *state_;
    s.settings.display.showComponents = showComponentsAction->isChecked();
    const QString target = ConfigurationSaveTarget(searchFolders(), configurationInUse_);
    // The user's configuration folder may not exist yet; when it cannot be made, the write
    // below reports why.
    EnsureParentFolder(target);
    // The first configuration written holds the true-size board resolution, unless the user
    // has chosen one; the built-in default stays as it is for every other purpose.
    if (configurationInUse_.isEmpty() && !printing_->boardResolutionChosen() &&
        s.settings.print.boardPpi == PrintSettings{}.boardPpi) {
        s.settings.print.boardPpi = kTrueSizeBoardPpi;
    }
    try {
        WriteConfiguration(target, s.settings.colors, s.settings.display, s.settings.print);
    } catch (const IoError& error) {
        showIoError(error);
        return;
    }
    configurationInUse_ = target;
}

}  // namespace veltrona
