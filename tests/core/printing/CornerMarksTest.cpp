// SPDX-License-Identifier: GPL-3.0-or-later
// The picture holds the whole corner marks at every scale.
#include <gtest/gtest.h>

#include <QImage>

#include "core/printing/PrintingTestSupport.h"
#include "printing/BoardPicture.h"
#include "printing/CalibrationPage.h"
#include "components/ShapeDrawing.h"

namespace veltrona {
namespace {

using testing::buildPicture;
using testing::makePrintingState;
using testing::pictureColor;

/// The black run across a stroke through (x, y), along the axis (dx, dy) across it.
int runAcross(const QImage& image, int x, int y, int dx, int dy) {
    if (pictureColor(image, x, y) != kBlack) return 0;
    int n = 1;
    for (int k = 1; x + k * dx >= 0 && y + k * dy >= 0 && x + k * dx < image.width() &&
                    y + k * dy < image.height() && pictureColor(image, x + k * dx, y + k * dy) == kBlack;
         ++k) {
        ++n;
    }
    for (int k = 1; x - k * dx >= 0 && y - k * dy >= 0 && x - k * dx < image.width() &&
                    y - k * dy < image.height() && pictureColor(image, x - k * dx, y - k * dy) == kBlack;
         ++k) {
        ++n;
    }
    return n;
}

TEST(CornerMarks, AllEightStrokesAreWholeInThePictureAtEveryScale) {
    for (const double s : {1.0, 3.125, 6.0, 12.0}) {
        SCOPED_TRACE(s);
        auto state = makePrintingState();
        const BoardRect rect = state->document.board.boardRect;
        const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, s);
        ASSERT_FALSE(picture.isNull());
        const int w = RoundHalfEven(3 * s);
        const int l = RoundHalfEven(2 * s), t = l;
        const int r = RoundHalfEven(s * (rect.x2 - rect.x1 + 2));
        const int b = RoundHalfEven(s * (rect.y2 - rect.y1 + 2));
        // Each stroke, halfway along its 40 pixels, is the pen's full width across.
        struct Stroke {
            int x, y, acrossX, acrossY;
        } strokes[] = {{l + 20, t, 0, 1}, {l, t + 20, 1, 0}, {l + 20, b, 0, 1}, {l, b - 20, 1, 0},
                       {r - 20, t, 0, 1}, {r, t + 20, 1, 0}, {r - 20, b, 0, 1}, {r, b - 20, 1, 0}};
        for (const Stroke& k : strokes) {
            EXPECT_EQ(runAcross(picture, k.x, k.y, k.acrossX, k.acrossY), w)
                << "stroke at " << k.x << "," << k.y;
        }
        // Nothing reaches the picture's last column or row: the far margin is there too.
        for (int y = 0; y < picture.height(); ++y) {
            ASSERT_EQ(pictureColor(picture, picture.width() - 1, y), kWhite) << y;
        }
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_EQ(pictureColor(picture, x, picture.height() - 1), kWhite) << x;
        }
        // The picture reaches at least the far margin: Round(s * (x2 - x1 + 4)).
        EXPECT_GE(picture.width(), RoundHalfEven(s * (rect.x2 - rect.x1 + 4)));
        EXPECT_GE(picture.height(), RoundHalfEven(s * (rect.y2 - rect.y1 + 4)));
    }
}

TEST(CalibrationPage, FrameIsOneHundredMillimetresWithPadsAtTheDipPitch) {
    const int dpi = 600;
    const QImage page = BuildCalibrationPicture(dpi);
    ASSERT_FALSE(page.isNull());
    const int l = CalibrationDots(5, dpi), r = CalibrationDots(105, dpi);
    const int middle = CalibrationDots(5 + 25, dpi);  // between two ticks
    // The frame's left and right lines lie 100 mm (2362 dots) apart, centre to centre.
    const auto centreOfRun = [&](int from, int to, int y) {
        int first = -1, last = -1;
        for (int x = from; x <= to; ++x) {
            if (pictureColor(page, x, y) == kBlack) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return (first + last) / 2.0;
    };
    const double left = centreOfRun(l - 20, l + 20, middle);
    const double right = centreOfRun(r - 20, r + 20, middle);
    EXPECT_NEAR(right - left, 100.0 * dpi / 25.4, 1.0);
    // Pads: 20 black discs with white drills, 2.54 mm (60 dots at 600 dpi) apart.
    const int y = CalibrationDots(55, dpi);
    // A drill is a short white run with black on both sides (inside a pad).
    std::vector<int> drills;
    for (int x = l + 30; x < r - 30; ++x) {
        if (pictureColor(page, x, y) != kWhite || pictureColor(page, x - 1, y) != kBlack) continue;
        int end = x;
        while (end < r && pictureColor(page, end, y) == kWhite) ++end;
        // The drill is 0.6 mm across; the white between two pads is over 0.9 mm.
        if (end - x < CalibrationDots(0.75, dpi) && pictureColor(page, end, y) == kBlack) {
            drills.push_back(x);
        }
        x = end;
    }
    ASSERT_EQ(drills.size(), 20u);
    EXPECT_NEAR(drills.back() - drills.front(), 19 * 2.54 * dpi / 25.4, 1.0);
    // A tick every 10 mm on the top line, pointing inwards.
    const int belowTop = CalibrationDots(5 + 2, dpi);
    for (int mm = 10; mm < 100; mm += 10) {
        EXPECT_EQ(pictureColor(page, CalibrationDots(5 + mm, dpi), belowTop), kBlack) << mm;
        EXPECT_EQ(pictureColor(page, CalibrationDots(5 + mm + 5, dpi), belowTop), kWhite) << mm;
    }
    // ... and on the other three sides.
    const int insideBottom = CalibrationDots(105 - 2, dpi);
    const int insideLeft = CalibrationDots(5 + 2, dpi), insideRight = CalibrationDots(105 - 2, dpi);
    for (int mm = 10; mm < 100; mm += 10) {
        const int at = CalibrationDots(5 + mm, dpi);
        EXPECT_EQ(pictureColor(page, at, insideBottom), kBlack) << mm;
        EXPECT_EQ(pictureColor(page, insideLeft, at), kBlack) << mm;
        EXPECT_EQ(pictureColor(page, insideRight, at), kBlack) << mm;
    }
    // The two lines of text below the frame are whole: nothing reaches the last column or
    // row, and there is text below the frame.
    int textDots = 0;
    for (int y = CalibrationDots(106, dpi); y < page.height(); ++y) {
        EXPECT_EQ(pictureColor(page, page.width() - 1, y), kWhite) << y;
        for (int x = 0; x < page.width(); ++x) textDots += pictureColor(page, x, y) == kBlack;
    }
    for (int x = 0; x < page.width(); ++x) EXPECT_EQ(pictureColor(page, x, page.height() - 1), kWhite) << x;
    EXPECT_GT(textDots, 1000);
    EXPECT_TRUE(BuildCalibrationPicture(5).isNull());
}

}  // namespace
}  // namespace veltrona
