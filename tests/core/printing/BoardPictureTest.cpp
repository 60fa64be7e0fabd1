// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include "core/printing/PrintingTestSupport.h"
#include "model/Int16.h"
#include "printing/BoardPicture.h"

namespace veltrona {
namespace {

using testing::buildPicture;
using testing::makePrintingState;
using testing::pictureColor;

constexpr Color kGrey = 0x00808080;
constexpr double kDefaultScale = 300.0 / 96.0;

/// The bounding box of the pixels of `color` inside `window`.
QRect boxOf(const QImage& image, const QRect& window, Color color) {
    QRect box;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            if (pictureColor(image, x, y) == color) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

/// Counts the pixels that are neither white nor `allowed`.
int64_t otherPixels(const QImage& image, Color allowed) {
    int64_t n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color c = pictureColor(image, x, y);
            if (c != kWhite && c != allowed) ++n;
        }
    }
    return n;
}

TEST(BoardPicture, EmptyBoardAtDefaultScaleHoldsOnlyNineDotCornerMarks) {
    auto state = makePrintingState();
    const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, kDefaultScale);
    // Round(3.125 * 453) = 1416 by Round(3.125 * 303) = 947: the outline and its 2-unit
    // margin on every side.
    ASSERT_EQ(picture.size(), QSize(1416, 947));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(otherPixels(picture, kBlack), 0);
    // The upper-left mark: L = T = Round(6.25) = 6, pen Round(9.375) = 9 dots wide.
    EXPECT_EQ(pictureColor(picture, 6, 6), kBlack);
    EXPECT_EQ(boxOf(picture, QRect(20, 0, 1, 30), kBlack), QRect(20, 2, 1, 9));
    EXPECT_EQ(boxOf(picture, QRect(0, 20, 30, 1), kBlack), QRect(2, 20, 9, 1));
    // R = Round(1409.375) = 1409 and B = Round(940.625) = 941: the far marks are whole, nine
    // dots wide about their line, with white beyond them up to the picture's edge.
    EXPECT_EQ(boxOf(picture, QRect(1390, 20, 26, 1), kBlack), QRect(1405, 20, 9, 1));
    EXPECT_EQ(boxOf(picture, QRect(20, 920, 1, 27), kBlack), QRect(20, 937, 1, 9));
    // Nothing between the marks.
    EXPECT_EQ(boxOf(picture, QRect(100, 100, 1200, 700), kBlack), QRect());
}

TEST(BoardPicture, EmptyBoardAtScaleOneHasCornerMarksAtTheOutline) {
    auto state = makePrintingState();
    const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, 1.0);
    ASSERT_EQ(picture.size(), QSize(455, 305));
    EXPECT_EQ(otherPixels(picture, kBlack), 0);
    for (const QPoint corner : {QPoint(2, 2), QPoint(451, 2), QPoint(2, 301), QPoint(451, 301)}) {
        EXPECT_EQ(pictureColor(picture, corner.x(), corner.y()), kBlack)
            << corner.x() << "," << corner.y();
    }
    // Three pixels wide, 40 long: the top mark's column at x = 20 and its far end.
    EXPECT_EQ(boxOf(picture, QRect(20, 0, 1, 20), kBlack), QRect(20, 1, 1, 3));
    // 40 pixels from the corner, plus the round cap of the three-pixel pen.
    EXPECT_EQ(boxOf(picture, QRect(0, 2, 60, 1), kBlack), QRect(1, 2, 43, 1));
    EXPECT_EQ(boxOf(picture, QRect(400, 2, 55, 1), kBlack), QRect(410, 2, 43, 1));
    EXPECT_EQ(boxOf(picture, QRect(20, 290, 1, 15), kBlack), QRect(20, 300, 1, 3));
    EXPECT_EQ(boxOf(picture, QRect(100, 100, 250, 100), kBlack), QRect());
}

TEST(BoardPicture, SizesHoldTheOutlineAndItsMarginAtEveryScale) {
    struct Case {
        BoardRect rect;
        double s;
        int64_t w, h;
    } cases[] = {
        // Above s = 1.5 the far margin sets the size: Round(s * (x2 - x1 + 4)).
        {{1, 1, 450, 300}, kDefaultScale, 1416, 947},
        {{1, 1, 450, 300}, 6.0, 2718, 1818},
        {{1, 1, 450, 300}, 1.0, 455, 305},
        {{1, 1, 450, 300}, 1.5, 680, 454},     // both rules agree at 1.5
        {{1, 1, 450, 300}, 1.25, 567, 380},    // Round(561.25) + 6 = 567 > Round(566.25)
        {{0, 0, 4, 4}, 2.5, 20, 20},           // Round(20) > Round(10) + 6
        {{0, 0, 1, 3}, 2.5, 12, 18},           // Round(12.5) = 12, Round(17.5) = 18
        {{-100, -50, 100, 50}, 0.5, 106, 56},  // Round(100) + 6, Round(50) + 6
    };
    for (const Case& c : cases) {
        const PictureSize size = BoardPictureSize(c.rect, c.s);
        EXPECT_EQ(size.width, c.w) << c.s;
        EXPECT_EQ(size.height, c.h) << c.s;
    }
}

TEST(BoardPicture, RadiiRoundHalfToEven) {
    struct Case {
        uint8_t size;
        int radius;
    } cases[] = {{4, 12} /* 12.5 */, {12, 38} /* 37.5 */, {5, 16} /* 15.625 */, {2, 6} /* 6.25 */};
    for (const Case& c : cases) {
        auto state = makePrintingState();
        // x - x1 + 2 = 32 board units: the centre is at Round(100) = 100 dots.
        testing::addBoardPad(state->document.board, 31, 31, c.size);
        const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, kDefaultScale);
        const QRect window(100 - 60, 100 - 60, 120, 120);
        // The disc covers its box (X - r, Y - r) .. (X + r, Y + r) less the right and bottom edge.
        EXPECT_EQ(boxOf(picture, window, kBlack),
                  QRect(100 - c.radius, 100 - c.radius, 2 * c.radius, 2 * c.radius))
            << "size " << int(c.size);
        // The drill hole, radius Round(3.125) = 3, white.
        EXPECT_EQ(boxOf(picture, QRect(94, 99, 12, 1), kWhite), QRect(97, 99, 6, 1))
            << "size " << int(c.size);
        EXPECT_EQ(boxOf(picture, QRect(99, 94, 1, 12), kWhite), QRect(99, 97, 1, 6))
            << "size " << int(c.size);
    }
}

TEST(BoardPicture, ComponentAnchorAndOffsetsAreRoundedSeparately) {
    auto state = makePrintingState();
    // Anchor x - x1 + 2 = 3: Round(9.375) = 9. The pad offset 3: Round(9.375) = 9. The centre
    // is 18, not Round(3.125 * 6) = 19; the radius is Round(6.25) = 6.
    testing::addComponent(state->document.board, 2, 30, "OFF");
    const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, kDefaultScale);
    const int cy = PictureCoordinate(30, 1, kDefaultScale);
    ASSERT_EQ(cy, 97);  // Round(96.875)
    EXPECT_EQ(boxOf(picture, QRect(0, cy - 10, 40, 20), kBlack), QRect(12, cy - 6, 12, 12));
}

TEST(BoardPicture, MappingWrapsTheDifferenceAt16Bits) {
    EXPECT_EQ(PictureCoordinate(1, 1, kDefaultScale), 6);
    EXPECT_EQ(PictureCoordinate(450, 1, kDefaultScale), 1409);  // Round(1409.375)
    EXPECT_EQ(PictureCoordinate(451, 1, kDefaultScale), 1412);  // Round(1412.5)
    EXPECT_EQ(PictureCoordinate(-30000, 10000, 1.0), Wrap16(-30000 - 10000 + 2));
}

struct PaletteCase {
    WhatToPrint what;
    Color board;    // texts, tracks, pads, vias, fills
    Color compPad;  // component pads
    Color outline;  // component outlines and fill points; white when absent
    const char* name;
};

class PrintPalettes : public ::testing::TestWithParam<PaletteCase> {};

// The sample board at scale 1: a board point (x, y) is pixel (x + 1, y + 1).
TEST_P(PrintPalettes, ChooseWhatIsDrawnAndInWhichColour) {
    const PaletteCase& c = GetParam();
    auto state = makePrintingState();
    testing::fillSampleBoard(state->document.board);
    const QImage picture = buildPicture(*state, c.what, 1.0);

    EXPECT_EQ(pictureColor(picture, 131, 101), c.board) << "track";
    EXPECT_EQ(pictureColor(picture, 131, 131), c.board) << "fill inside the tracks";
    EXPECT_EQ(pictureColor(picture, 254, 61), c.board) << "pad ring";
    EXPECT_EQ(pictureColor(picture, 251, 61), kWhite) << "pad hole";
    EXPECT_EQ(pictureColor(picture, 307, 61), c.board) << "via ring";
    EXPECT_EQ(pictureColor(picture, 301, 61), kWhite) << "via hole";
    const QRect textBox = boxOf(picture, QRect(21, 21, 70, 20), c.board);
    if (c.board == kWhite) {
        EXPECT_EQ(boxOf(picture, QRect(21, 21, 70, 20), kBlack), QRect()) << "no text";
    } else {
        EXPECT_FALSE(textBox.isEmpty()) << "text";
        EXPECT_GE(textBox.left(), 21);
        EXPECT_GE(textBox.top(), 21);
    }
    EXPECT_EQ(pictureColor(picture, 254, 201), c.compPad) << "component pad";
    EXPECT_EQ(pictureColor(picture, 251, 201), kWhite) << "component pad hole";
    EXPECT_EQ(pictureColor(picture, 261, 195), c.outline) << "component rectangle";
    EXPECT_EQ(pictureColor(picture, 261, 211), c.outline) << "component line";
    EXPECT_EQ(pictureColor(picture, 286, 201), c.outline) << "component fill point";
    // Only the palette's colours appear: nothing in the selection or screen colours.
    int64_t foreign = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color p = pictureColor(picture, x, y);
            if (p != kWhite && p != kBlack && p != c.board) ++foreign;
        }
    }
    EXPECT_EQ(foreign, 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, PrintPalettes,
    ::testing::Values(PaletteCase{WhatToPrint::BoardOnly, kBlack, kBlack, kWhite, "BoardOnly"},
                      PaletteCase{WhatToPrint::ComponentsOnly, kWhite, kWhite, kBlack,
                                  "ComponentsOnly"},
                      PaletteCase{WhatToPrint::Both, kGrey, kGrey, kBlack, "Both"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardPicture, ComponentPadsInComponentsOnlyWhitenEarlierComponents) {
    auto state = makePrintingState();
    testing::addComponent(state->document.board, 250, 200, "BOX");
    const QImage alone = buildPicture(*state, WhatToPrint::ComponentsOnly, 1.0);
    ASSERT_EQ(pictureColor(alone, 261, 195), kBlack);
    // A PIN centred on the BOX's top edge: its white pad wipes the outline under it.
    testing::addComponent(state->document.board, 260, 194, "PIN");
    const QImage covered = buildPicture(*state, WhatToPrint::ComponentsOnly, 1.0);
    EXPECT_EQ(pictureColor(covered, 261, 195), kWhite);
    EXPECT_EQ(pictureColor(covered, 250, 195), kBlack);
}

TEST(BoardPicture, SelectionAndShowComponentsDoNotChangeThePicture) {
    for (WhatToPrint what :
         {WhatToPrint::BoardOnly, WhatToPrint::ComponentsOnly, WhatToPrint::Both}) {
        auto plain = makePrintingState();
        testing::fillSampleBoard(plain->document.board);
        const QImage reference = buildPicture(*plain, what, kDefaultScale);

        auto marked = makePrintingState();
        testing::fillSampleBoard(marked->document.board);
        for (int k = 0; k < kObjectKindCount; ++k) {
            for (int i = 1; i <= 10; ++i)
                marked->document.board.isSelected(static_cast<ObjectKind>(k), i) = true;
        }
        marked->settings.display.showComponents = false;
        marked->settings.colors.trackColor = 0x0000FF00;
        const QImage picture = buildPicture(*marked, what, kDefaultScale);
        EXPECT_TRUE(picture == reference) << int(what);
    }
}

TEST(BoardPicture, ComponentOutlineWidthIsNotScaled) {
    for (uint8_t width : {uint8_t{1}, uint8_t{2}}) {
        auto state = makePrintingState();
        state->settings.display.componentWidth = width;
        testing::addComponent(state->document.board, 100, 100, "BOX");
        const QImage picture = buildPicture(*state, WhatToPrint::ComponentsOnly, kDefaultScale);
        // The anchor is Round(315.625) = 316; the BOX's line lies Round(31.25) = 31 below it,
        // its rectangle's lower edge Round(18.75) = 19 below.
        const int x = PictureCoordinate(100, 1, kDefaultScale) + 30;
        const QRect line = boxOf(picture, QRect(x, 340, 1, 15), kBlack);
        EXPECT_EQ(line.bottom(), 347);
        EXPECT_EQ(line.height(), width) << int(width);
    }
}

TEST(BoardPicture, ObjectsLeftOfTheOutlineAreClippedNotWrapped) {
    auto empty = makePrintingState();
    const QImage reference = buildPicture(*empty, WhatToPrint::BoardOnly, kDefaultScale);

    auto state = makePrintingState();
    testing::addBoardPad(state->document.board, -20, 100, 5);  // P.x = Round(3.125 * -19) < 0
    testing::addBoardPad(state->document.board, 100, -30, 5);  // above the outline
    testing::addTrack(state->document.board, -60, 200, -10, 200, 4);
    const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, kDefaultScale);
    EXPECT_TRUE(picture == reference);

    // A track that starts outside and ends inside shows only its inner part, at the left edge.
    testing::addTrack(state->document.board, -60, 200, 10, 200, 2);
    const QImage partial = buildPicture(*state, WhatToPrint::BoardOnly, kDefaultScale);
    const int row = PictureCoordinate(200, 1, kDefaultScale);
    const QRect track = boxOf(partial, QRect(0, row - 5, partial.width(), 10), kBlack);
    EXPECT_EQ(track.left(), 0);
    EXPECT_LE(track.right(), PictureCoordinate(10, 1, kDefaultScale) + 4);
}

TEST(BoardPicture, BuildingLeavesTheCurrentComponentAndTheLibraryAsTheyWere) {
    // The picture is given the components as const, so it cannot change them; what is checked
    // here is that the shapes it looks up stay the same whatever it drew before.
    auto state = makePrintingState();
    ComponentState& components = state->components;
    components.current.name = "PIN";
    components.current.orientation = ShapeOrientation{1, -1, false};
    const CompShape pin = components.library.shape("PIN");
    const CompShape box = components.library.shape("BOX");
    ASSERT_EQ(box.rectangles.count, 2);
    const int16_t readPos = components.library.readPos;
    testing::addComponent(state->document.board, 100, 100, "PIN");
    testing::addComponent(state->document.board, 200, 100, "BOX", {-1, 1, true});
    const QImage first = buildPicture(*state, WhatToPrint::Both, 1.0);
    EXPECT_EQ(components.current.name.view(), "PIN");
    EXPECT_EQ(components.current.orientation, (ShapeOrientation{1, -1, false}));
    EXPECT_TRUE(testing::sameShape(components.library.shape("PIN"), pin));
    EXPECT_TRUE(testing::sameShape(components.library.shape("BOX"), box));
    EXPECT_EQ(components.library.readPos, readPos);
    EXPECT_TRUE(buildPicture(*state, WhatToPrint::Both, 1.0) == first) << "built again the same";
}

TEST(PrintScale, IsTheQuotientOrTheDivisionMessage) {
    PrintSettings settings;
    EXPECT_DOUBLE_EQ(PrintScaleFor(settings).s, 3.125);
    EXPECT_TRUE(PrintScaleFor(settings).error.isEmpty());
    settings.boardPpi = 0;
    EXPECT_EQ(PrintScaleFor(settings).error, "Floating point division by zero");
    settings.printerDpi = 0;
    EXPECT_EQ(PrintScaleFor(settings).error, "Invalid floating point operation");
}

TEST(PictureLimit, RefusesLargePicturesBeforeAllocating) {
    const PictureSize huge = BoardPictureSize(BoardRect{1, 1, 450, 300}, 65535.0);
    EXPECT_EQ(huge.width, int64_t{65535} * 453);
    EXPECT_GT(huge.pixels(), kMaxBoardPicturePixels);
    EXPECT_FALSE(CreateBoardPicture(huge).has_value());
    const PictureSize justOver{20001, 20000};
    EXPECT_FALSE(CreateBoardPicture(justOver).has_value());
    const PictureSize widest = BoardPictureSize(BoardRect{-32768, -32768, 32767, 32767}, 65535.0);
    EXPECT_EQ(widest.pixels(), std::numeric_limits<int64_t>::max());  // saturates, no overflow

    const QString message = PictureTooLargeMessage(justOver, true);
    EXPECT_TRUE(message.contains("20001 x 20000 pixels")) << message.toStdString();
    EXPECT_TRUE(message.contains("400 megapixels")) << message.toStdString();
    EXPECT_TRUE(message.contains("lower printer resolution")) << message.toStdString();
    EXPECT_FALSE(PictureTooLargeMessage(justOver, false).contains("resolution"));
    EXPECT_FALSE(CreateBoardPicture(PictureSize{0, 10}).has_value());
}

}  // namespace
}  // namespace veltrona
