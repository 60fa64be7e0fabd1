// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: ReadConfiguration on any bytes, then a full redraw of a board holding every
// kind of object with the colours, the component switch and the outline width that were read
// (whatever was read before a failure is in force, as in the program). Every one of the 14
// settings must equal what the second decoder (LayoutDecoders.h) reads over the settings
// before. The byte after the 43 of the configuration, when there is one, picks the zoom; the
// four after it the scroll origin (x, y, 16-bit little-endian). The redraw draws only inside
// the work space and leaves the current component and its shape as they were.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzInput.h"
#include "LayoutDecoders.h"
#include "components/ComponentLibrary.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "app/EditorState.h"
#include "workspace/Renderer.h"

using namespace veltrona;

namespace {

/// A library with "DIP 8" (pads, rectangle, line, arc, fill point) and "LED" (ellipse).
QByteArray libraryBytes() {
    QByteArray bytes;
    auto name = [&](const char* text) {
        bytes.append(char(101));
        const QByteArray n(text);
        bytes.append(char(n.size()));
        bytes.append(n.leftJustified(11, '\0'));
    };
    auto word = [&](int v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    };
    name("DIP 8");
    name("LED");
    bytes.append(char(100));
    bytes.append(char(101));
    bytes.append(char(1));
    word(0);
    word(0);
    bytes.append(char(5));
    bytes.append(char(1));
    word(30);
    word(0);
    bytes.append(char(5));
    bytes.append(char(2));
    word(-10);
    word(-10);
    word(40);
    word(10);
    bytes.append(char(3));
    word(-10);
    word(0);
    word(40);
    word(0);
    bytes.append(char(5));
    word(-10);
    word(-10);
    word(10);
    word(10);
    word(10);
    word(0);
    word(-10);
    word(0);
    bytes.append(char(6));
    word(15);
    word(5);
    bytes.append(char(102));
    bytes.append(char(101));
    bytes.append(char(4));
    word(-10);
    word(-10);
    word(10);
    word(10);
    bytes.append(char(102));
    return bytes;
}

void fillBoard(BoardModel& board) {
    board.textCount = 2;
    board.texts[1] = BoardText{20, 20, "Text", "DejaVu Sans", 10, kFontBold};
    board.texts[2] = BoardText{200, 40, "NoSuchFont", "No Such Font", 255, 0x0F};
    board.compCount = 3;
    board.comps[1] = BoardComponent{100, 100, "DIP 8", 1, 1, false};
    board.comps[2] = BoardComponent{200, 150, "LED", -1, -1, true};
    board.comps[3] = BoardComponent{300, 150, "MISSING", 1, -1, false};
    board.trackCount = 3;
    board.tracks[1] = TrackSegment{10, 200, 400, 200, 5};
    board.tracks[2] = TrackSegment{10, 10, 10, 290, 255};
    board.tracks[3] = TrackSegment{-30000, -30000, 30000, 30000, 1};
    board.padCount = 2;
    board.pads[1] = BoardPad{50, 250, 5};
    board.pads[2] = BoardPad{400, 50, 255};
    board.viaCount = 2;
    board.vias[1] = BoardVia{80, 250, 10, 5};
    board.vias[2] = BoardVia{120, 250, 5, 200};
    board.fillCount = 2;
    board.fills[1] = FillSeed{30, 220};
    board.fills[2] = FillSeed{-1, -1};
    board.isSelected(ObjectKind::Track, 1) = true;
    board.isSelected(ObjectKind::Component, 2) = true;
    board.isSelected(ObjectKind::Pad, 1) = true;
}

/// The lists' counts and the entries in use are equal.
template <int Fields>
bool sameList(const CompShape::List<Fields>& a, const CompShape::List<Fields>& b) noexcept {
    if (a.count != b.count) return false;
    for (int f = 0; f < Fields; ++f) {
        for (int i = 1; i <= a.count; ++i) {
            if (a.at(f, i) != b.at(f, i)) return false;
        }
    }
    return true;
}

bool sameShape(const CompShape& a, const CompShape& b) noexcept {
    return sameList(a.pads, b.pads) && sameList(a.lines, b.lines) &&
           sameList(a.rectangles, b.rectangles) && sameList(a.ellipses, b.ellipses) &&
           sameList(a.arcs, b.arcs) && sameList(a.fillPoints, b.fillPoints);
}

constexpr uint32_t kSentinel = 0xFF123456u;

/// The fourteen settings board.cfg holds, in file order, as plain numbers.
fuzz::layout::Settings settingsOf(const EditorState& s) {
    const ColorSet& c = s.settings.colors;
    return {c.boardColor,     c.gridColor,  c.selectionColor,
            c.textColor,      c.componentColor, c.trackColor,
            c.padColor,       c.viaColor,   c.fillColor,
            s.settings.display.showComponents ? 1 : 0, s.settings.display.componentWidth,
            s.settings.print.portrait ? 1 : 0, s.settings.print.printerDpi, s.settings.print.boardPpi};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Canvas text needs a GUI application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto prototype = [] {
        auto state = std::make_unique<EditorState>();
        state->setDefaults();
        const QByteArray lib = libraryBytes();
        const QString path =
            fuzz::writeInput("board.lib", reinterpret_cast<const uint8_t*>(lib.constData()),
                             static_cast<std::size_t>(lib.size()));
        ReadComponentLibrary(state->components.library, path);
        fillBoard(state->document.board);
        state->surface.setClientSize({639, 441});
        return state;
    }();
    static auto state = std::make_unique<EditorState>();
    // Everything but the surface, which keeps its image and canvases.
    state->document.board = prototype->document.board;
    state->components.library = prototype->components.library;
    state->components.current = prototype->components.current;
    state->settings.colors = prototype->settings.colors;
    state->settings.display = prototype->settings.display;
    state->settings.print = prototype->settings.print;
    state->view = ViewState{};
    state->surface.setClientSize({639, 441});

    const QString input = fuzz::writeInput("board.cfg", data, size);
    const fuzz::layout::Settings before = settingsOf(*state);
    bool failed = false;
    try {
        ReadConfiguration(input, {state->settings.colors, state->settings.display, state->settings.print});
    } catch (const IoError&) {
        // The fields read before the failure are in force: the redraw uses them.
        failed = true;
    }
    bool complete = false;
    const fuzz::layout::Settings expected =
        fuzz::layout::decodeConfiguration(data, size, before, complete);
    fuzz::require(failed != complete, "a configuration of 43 bytes or more is read");
    fuzz::require(settingsOf(*state) == expected,
                  "every colour, switch and resolution is the second decoder's");
    if (size > static_cast<std::size_t>(kConfigFileSize)) {
        const int pick = data[kConfigFileSize] % (kMaxZoom + 1);
        state->view.zoom = static_cast<int16_t>(pick == 0 ? -1 : pick);
    }
    if (size >= static_cast<std::size_t>(kConfigFileSize) + 5) {
        const uint8_t* origin = data + kConfigFileSize + 1;
        state->view.originX = static_cast<int16_t>(static_cast<uint16_t>(origin[0] | (origin[1] << 8)));
        state->view.originY = static_cast<int16_t>(static_cast<uint16_t>(origin[2] | (origin[3] << 8)));
    }

    QImage& image = state->surface.image;
    image.fill(kSentinel);
    RedrawWorkSpace(state->workSpaceDrawing());

    const QRect workSpace = state->surface.layout.workSpace;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!workSpace.contains(x, y)) {
                fuzz::require(line[x] == kSentinel, "the redraw draws only inside the work space");
            }
        }
    }
    const CurrentComponent& current = state->components.current;
    fuzz::require(current.name == prototype->components.current.name &&
                      current.orientation == prototype->components.current.orientation,
                  "the redraw leaves the current component as it was");
    fuzz::require(sameShape(state->components.library.shape(current.name.view()),
                            prototype->components.library.shape(current.name.view())),
                  "the library gives the current component's shape after the redraw");
    return 0;
}
