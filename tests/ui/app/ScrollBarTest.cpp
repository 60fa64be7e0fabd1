// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's scroll bars paint their own classic look at the places the toolkit's
// scroll bar gives its parts, so that what is drawn is where a press acts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QTest>

#include "platform/ui/ScrollBar.h"

namespace veltrona {
namespace {

/// A scroll bar of the main window's kind, with the part rectangles its style gives.
class TestBar : public QWidget {
public:
    TestBar(Qt::Orientation orientation, QSize size) : bar_("bar", orientation, this) {
        resize(size);
        bar_.resize(size);
        bar_.setRange(0, 100);
        bar_.setSingleStep(1);
        bar_.setPageStep(1);
    }
    ScrollBar* operator->() { return &bar_; }
    ScrollBar& operator*() { return bar_; }
    QRect part(QStyle::SubControl control) const { return bar_.part(control); }
    QImage shown() { return bar_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

private:
    ScrollBar bar_;
};

QRgb colour(const QWidget& w, QPalette::ColorRole role) {
    return w.palette().color(role).rgb();
}

QPoint centre(const QRect& r) {
    return {r.left() + (r.width() - 1) / 2, r.top() + (r.height() - 1) / 2};
}

/// The pixels of `box` in `image` that have `rgb`.
int countOf(const QImage& image, const QRect& box, QRgb rgb) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) n += image.pixel(x, y) == rgb;
    }
    return n;
}

TEST(ScrollBarTest, PartsAreDrawnWhereTheStylePlacesThem) {
    for (const auto& [orientation, size] :
         {std::pair{Qt::Vertical, QSize(17, 369)}, std::pair{Qt::Horizontal, QSize(561, 17)}}) {
        SCOPED_TRACE(orientation == Qt::Vertical ? "vertical" : "horizontal");
        TestBar bar(orientation, size);
        bar->setValue(30);
        const QImage image = bar.shown();
        const QRgb face = colour(*bar, QPalette::Button);
        const QRgb light = colour(*bar, QPalette::Light);
        const QRgb shadow = colour(*bar, QPalette::Shadow);
        const QRgb text = colour(*bar, QPalette::ButtonText);
        const QRect slider = bar.part(QStyle::SC_ScrollBarSlider);
        ASSERT_FALSE(slider.isEmpty());
        // The thumb: raised, the face inside, light top-left, shadow bottom-right.
        EXPECT_EQ(image.pixel(centre(slider)), face);
        EXPECT_EQ(image.pixel(slider.topLeft()), light);
        EXPECT_EQ(image.pixel(slider.bottomRight()), shadow);
        // The track on both sides of it, one colour between the face and the light.
        const QRgb track = image.pixel(centre(bar.part(QStyle::SC_ScrollBarSubPage)));
        EXPECT_EQ(image.pixel(centre(bar.part(QStyle::SC_ScrollBarAddPage))), track);
        EXPECT_NE(track, face);
        EXPECT_GE(qGray(track), qGray(face));
        // Each arrow button: raised, with a triangle in the text colour at its middle.
        for (QStyle::SubControl arrow :
             {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect box = bar.part(arrow);
            ASSERT_FALSE(box.isEmpty());
            EXPECT_EQ(image.pixel(box.topLeft()), light);
            EXPECT_EQ(image.pixel(box.bottomRight()), shadow);
            EXPECT_EQ(image.pixel(centre(box)), text);
            EXPECT_GE(countOf(image, box, text), 4);  // a triangle, not a dot
        }
    }
}

TEST(ScrollBarTest, EachArrowPointsToTheEndOfTheBarItLiesAt) {
    struct Case {
        const char* name;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        QSize size;
    };
    for (const Case& c : {Case{"vertical", Qt::Vertical, Qt::LeftToRight, {17, 369}},
                          Case{"left to right", Qt::Horizontal, Qt::LeftToRight, {561, 17}},
                          Case{"right to left", Qt::Horizontal, Qt::RightToLeft, {561, 17}}}) {
        SCOPED_TRACE(c.name);
        TestBar bar(c.orientation, c.size);
        bar->setLayoutDirection(c.direction);
        const QImage image = bar.shown();
        const QRgb text = colour(*bar, QPalette::ButtonText);
        const bool vertical = c.orientation == Qt::Vertical;
        const int length = vertical ? c.size.height() : c.size.width();
        // The triangle's pixels in the line across the bar at position `at` along it.
        const auto across = [&](const QRect& box, int at) {
            return countOf(image,
                           vertical ? QRect(box.left(), at, box.width(), 1)
                                    : QRect(at, box.top(), 1, box.height()),
                           text);
        };
        int atStarts = 0;
        for (QStyle::SubControl arrow :
             {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect box = bar.part(arrow);
            ASSERT_FALSE(box.isEmpty());
            const int from = vertical ? box.top() : box.left();
            const int to = vertical ? box.bottom() : box.right();
            int first = -1, last = -1;
            for (int at = from; at <= to; ++at) {
                if (across(box, at) == 0) continue;
                if (first < 0) first = at;
                last = at;
            }
            ASSERT_GE(first, 0);
            // The one-pixel tip is the triangle's outermost line, towards the bar's end.
            const bool atStart = (from + to) / 2 < length / 2;
            atStarts += atStart;
            EXPECT_EQ(across(box, atStart ? first : last), 1);
            EXPECT_GT(across(box, atStart ? last : first), 1);
        }
        EXPECT_EQ(atStarts, 1);  // one arrow at each end
        // Right to left, the decreasing arrow is the one on the right.
        const QRect sub = bar.part(QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(vertical || sub.center().x() < length / 2, c.direction == Qt::LeftToRight);
    }
}

TEST(ScrollBarTest, HeldArrowShowsSunkenAndStillScrolls) {
    TestBar bar(Qt::Vertical, QSize(17, 369));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QRect down = bar.part(QStyle::SC_ScrollBarAddLine);
    const QRgb raisedCorner = bar.shown().pixel(down.topLeft());
    QTest::mousePress(&*bar, Qt::LeftButton, {}, centre(down));
    EXPECT_EQ(bar->value(), 1);
    const QImage held = bar.shown();
    EXPECT_EQ(held.pixel(down.topLeft()), colour(*bar, QPalette::Dark));
    EXPECT_NE(held.pixel(down.topLeft()), raisedCorner);
    // The triangle moves one pixel down and right with the press.
    EXPECT_EQ(held.pixel(centre(down) + QPoint(1, 1)), colour(*bar, QPalette::ButtonText));
    QTest::mouseRelease(&*bar, Qt::LeftButton, {}, centre(down));
    EXPECT_EQ(bar.shown().pixel(down.topLeft()), raisedCorner);
}

TEST(ScrollBarTest, NoThumbWithoutRangeAndGreyTrianglesWhenDisabled) {
    TestBar bar(Qt::Horizontal, QSize(561, 17));
    bar->setRange(0, 0);
    const QRgb face = colour(*bar, QPalette::Button);
    const QImage empty = bar.shown();
    const QRect groove = bar.part(QStyle::SC_ScrollBarGroove);
    EXPECT_EQ(countOf(empty, groove, face), 0);  // the track only, no raised thumb
    bar->setRange(0, 100);
    bar->setEnabled(false);
    const QImage disabled = bar.shown();
    const QRect left = bar.part(QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(disabled.pixel(centre(left)), colour(*bar, QPalette::Dark));
    EXPECT_EQ(countOf(disabled, groove, face), 0);
}

}  // namespace
}  // namespace veltrona
