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

TEST(ScrollBarTest, TrianglesPointTheWayTheirButtonsScroll) {
    TestBar bar(Qt::Vertical, QSize(17, 369));
    const QImage image = bar.shown();
    const QRgb text = colour(*bar, QPalette::ButtonText);
    // The width of the triangle's row through y in `box`.
    const auto rowWidth = [&](const QRect& box, int y) {
        return countOf(image, QRect(box.left(), y, box.width(), 1), text);
    };
    const QRect up = bar.part(QStyle::SC_ScrollBarSubLine);
    const QRect down = bar.part(QStyle::SC_ScrollBarAddLine);
    int upTop = -1, upBottom = -1, downTop = -1, downBottom = -1;
    for (int y = up.top(); y <= up.bottom(); ++y) {
        if (rowWidth(up, y) > 0 && upTop < 0) upTop = y;
        if (rowWidth(up, y) > 0) upBottom = y;
    }
    for (int y = down.top(); y <= down.bottom(); ++y) {
        if (rowWidth(down, y) > 0 && downTop < 0) downTop = y;
        if (rowWidth(down, y) > 0) downBottom = y;
    }
    ASSERT_GE(upTop, 0);
    ASSERT_GE(downTop, 0);
    EXPECT_EQ(rowWidth(up, upTop), 1);  // the tip on top
    EXPECT_GT(rowWidth(up, upBottom), 1);
    EXPECT_EQ(rowWidth(down, downBottom), 1);  // the tip below
    EXPECT_GT(rowWidth(down, downTop), 1);
}

TEST(ScrollBarTest, HorizontalTrianglesFollowTheLayoutDirection) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        TestBar bar(Qt::Horizontal, QSize(561, 17));
        bar->setLayoutDirection(direction);
        const QImage image = bar.shown();
        const QRgb text = colour(*bar, QPalette::ButtonText);
        // The decreasing arrow lies on the side the values decrease towards and points there:
        // its one-pixel tip is its triangle's outermost column on that side.
        const QRect sub = bar.part(QStyle::SC_ScrollBarSubLine);
        const bool onLeft = sub.right() < bar->width() / 2;
        EXPECT_EQ(onLeft, direction == Qt::LeftToRight);
        int first = -1, last = -1;
        for (int x = sub.left(); x <= sub.right(); ++x) {
            if (countOf(image, QRect(x, sub.top(), 1, sub.height()), text) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        ASSERT_GE(first, 0);
        const int tip = onLeft ? first : last;
        const int base = onLeft ? last : first;
        EXPECT_EQ(countOf(image, QRect(tip, sub.top(), 1, sub.height()), text), 1);
        EXPECT_GT(countOf(image, QRect(base, sub.top(), 1, sub.height()), text), 1);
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
