#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"
#include "model/ShortString.h"
#include "platform/Canvas.h"
#include "printing/PrintSettings.h"
#include "settings/DisplaySettings.h"
#include "view/ViewTransform.h"

namespace veltrona {

/// A point of the pointer state, 16-bit like the board.
struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Point16&, const Point16&) = default;
};

/// The current tool and the pointer state machine's memory.
struct EditState {
    ShortString<255> EditMode = "Select";
    ShortString<255> SavedEditMode;
    Point16 PointerPixel{-100, -100};  ///< Last snapped pointer position, work-space pixels.
    Point16 PointerBoard;              ///< PointerPixel in board units.
    Point16 AnchorPixel;               ///< Start of a track chain's rubber line or a rectangle.
    Point16 AnchorBoard;               ///< First corner of a rectangle drag, board units.
    bool TrackInProgress = false;
    bool RectangleDrag = false;
    bool ButtonHeld = false;
    bool DecorationsHidden = false;

    bool modeIs(std::string_view mode) const noexcept { return EditMode.view() == mode; }
};

/// The font of new texts, as the font dialog holds it.
struct TextFont {
    QString name = QStringLiteral("System");
    int pointSize = 10;  ///< 13 pixels at 96 pixels per inch.
    uint8_t style = 0;
};

/// Parameters of the placing tools.
struct ToolParameters {
    uint8_t TrackWidth = 5;
    uint8_t PadSize = 5;
    uint8_t ViaOuterSize = 10;
    uint8_t ViaHoleSize = 5;
    ShortString<15> CurrentText = "Text";
    TextFont font;
};

/// Which kinds a rectangle selection takes, in ObjectKind order.
struct SelectFilterRec {
    std::array<bool, kObjectKindCount> take{true, true, true, true, true, true};
    bool& operator[](ObjectKind kind) noexcept { return take[static_cast<std::size_t>(kind)]; }
    bool operator[](ObjectKind kind) const noexcept { return take[static_cast<std::size_t>(kind)]; }
};

/// The two corners of the last selection rectangle, board units.
struct SelectionRectRec {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// Where the main window's drawn areas lie in its client area (pixels). The work space, the
/// two position strips and the cross-hair's reach above and left of the work space are all
/// pixels of one retained surface image.
struct SurfaceLayout {
    QRect workSpace{67, 59, 550, 361};
    QRect horzPos{67, 46, 550, 9};
    QRect vertPos{54, 59, 9, 358};
};

/// The main window's retained picture and the canvases drawn through onto it.
struct Surface {
    QImage image;           ///< Format_RGB32, the size of the main window's client area.
    SurfaceLayout layout;
    Canvas window;          ///< The whole surface (the cross-hair draws here, unclipped).
    Canvas workSpace;       ///< The work space, offset and clipped to it.
    Canvas horzPos;
    Canvas vertPos;

    Surface();
    /// Resizes the image to the client size, keeping what was drawn, and moves the canvases.
    void setClientSize(QSize size);
    void setLayout(const SurfaceLayout& newLayout);
};

/// All program-wide state. It exists once, owned by the main window; a test creates it anew.
struct ProgramState {
    BoardModel board;
    ViewState view;
    EditState edit;
    ToolParameters tools;
    SelectFilterRec SelectFilter;
    SelectionRectRec SelectionRect;
    ColorSet colors;
    DisplaySwitches display;
    PrintSettings print;
    ComponentLibrary library;
    CompShape compShape;
    ShapeOrientation drawOrientation;
    CurrentComponentRec CurrentComponent;
    bool shapeSelected = false;  ///< Component drawing uses the Selection colour while set.
    ShortString<12> SelectedComponentName;
    /// The board file's name. Held whole (not cut to 255 bytes) so that a long or non-Latin-1
    /// path is saved to the file the user chose.
    QString fileName = QStringLiteral("NONAME.TRX");
    Surface surface;

    /// Puts every setting to its start-up value (the file reads come after).
    void SetDefaults();
};

}  // namespace veltrona
