// SPDX-License-Identifier: GPL-3.0-or-later
// Text: QPainter on the image without anti-aliasing, every pixel exactly the font colour,
// the cell's top-left corner at the given point, an optional background box.

#include <gtest/gtest.h>

#include <QRawFont>

#include "CanvasTestSupport.h"
#include "core/platform/ReferenceCanvas.h"

namespace veltrona {
namespace {

using namespace canvastest;

constexpr Color kInk = 0x00204080;  // a colour that no anti-aliasing would produce by chance

struct TextImage {
    QImage image;
    Canvas canvas;
    TextImage(int w, int h, const QString& font = "DejaVu Sans", int points = 12, uint8_t style = 0)
        : image(makeImage(w, h)), canvas(image, QPoint(0, 0), image.size()) {
        canvas.setFont(font, points, style);
        canvas.setFontColor(kInk);
        canvas.setBrushStyle(BrushStyle::Clear);
    }
};

/// Every pixel is the background or exactly the ink.
void expectTwoColours(const QImage& image, const char* what) {
    const QRgb bg = ResolveColor(kBg) & 0xFFFFFFu, ink = ResolveColor(kInk) & 0xFFFFFFu;
    size_t inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = rgbAt(image, x, y);
            ASSERT_TRUE(v == bg || v == ink)
                << what << " at " << x << "," << y << ": " << std::hex << v;
            inked += v == ink;
        }
    }
    EXPECT_GT(inked, 20u) << what;
}

TEST(CanvasText, EveryPixelIsTheBackgroundOrExactlyTheFontColour) {
    const char* fonts[] = {
        "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "System", "Souvenir Lt BT", "Arial", ""};
    for (const char* font : fonts) {
        for (uint8_t style = 0; style < 16; style += 3) {
            for (int points : {6, 10, 24, 48}) {
                TextImage t(400, 100, font, points, style);
                t.canvas.textOut(5, 5, QString::fromUtf8("Agj W@ %&é ß"));
                expectTwoColours(t.image, font);
            }
        }
    }
}

TEST(CanvasText, FontsThatAreNotInstalledStillRenderGlyphs) {
    for (const char* font : {"System", "Souvenir Lt BT", "MS Sans Serif", ""}) {
        TextImage t(300, 60, font, 16);
        // Glyphs, not boxes: a row of i is much narrower than a row of W.
        EXPECT_LT(t.canvas.textExtent("iiiii").width() * 2, t.canvas.textExtent("WWWWW").width())
            << font;
        t.canvas.textOut(2, 2, "Hello");
        TextImage dejavu(300, 60, "DejaVu Sans", 16);
        dejavu.canvas.textOut(2, 2, "Hello");
        EXPECT_GT(ofColor(t.image, kInk).size(), 50u) << font;
        // The names fall back to the installed DejaVu Sans, which has the glyphs.
        if (font[0] != '\0') {
            EXPECT_EQ(difference(t.image, dejavu.image), PixelSet{}) << font;
        }
    }
}

TEST(CanvasText, CellTopLeftIsAtThePoint) {
    TextImage t(200, 80, "DejaVu Sans", 20);
    t.canvas.textOut(30, 20, "Hg|");
    const QSize box = t.canvas.textExtent("Hg|");
    const PixelSet ink = ofColor(t.image, kInk);
    ASSERT_FALSE(ink.empty());
    int minX = 999, minY = 999, maxX = -1, maxY = -1;
    for (const auto& [x, y] : ink) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    EXPECT_GE(minX, 30);
    EXPECT_LE(minX, 34);  // the H's left side bearing
    EXPECT_GE(minY, 20);
    EXPECT_LE(minY, 20 + box.height() / 3);  // the cap height starts near the top
    EXPECT_LT(maxX, 30 + box.width());
    EXPECT_LT(maxY, 20 + box.height());
    EXPECT_GT(maxY, 20 + box.height() / 2);  // descenders
}

TEST(CanvasText, SizeIsInPointsAtNinetySixPixelsPerInch) {
    // 72 points are one inch, 96 pixels: the em of DejaVu Sans; its line height is 1.164 em.
    TextImage t(10, 10, "DejaVu Sans", 72);
    EXPECT_NEAR(t.canvas.textExtent("H").height(), 112, 2);
    TextImage ten(10, 10, "DejaVu Sans", 10);  // 13.3 pixels, rounded to 13
    EXPECT_EQ(ten.canvas.textExtent("Hello").height(), 15);
    // The image's dots per metre play no part: a 300 dpi image gets the same pixels.
    QImage plain = makeImage(200, 60);
    QImage dense = makeImage(200, 60);
    dense.setDotsPerMeterX(11811);
    dense.setDotsPerMeterY(11811);
    for (QImage* image : {&plain, &dense}) {
        Canvas c(*image, QPoint(0, 0), image->size());
        c.setFont("DejaVu Sans", 14, 0);
        c.setFontColor(kInk);
        c.textOut(3, 3, "Sized");
    }
    EXPECT_EQ(difference(plain, dense), PixelSet{});
    EXPECT_EQ(QImage(1, 1, QImage::Format_RGB32).logicalDpiX(), 96);
}

TEST(CanvasText, SolidBrushFillsTheTextBoxFirst) {
    TextImage t(200, 60, "DejaVu Sans", 14);
    t.canvas.setBrushStyle(BrushStyle::Solid);
    t.canvas.setBrushColor(kFill);
    t.canvas.textOut(10, 8, "Box");
    const QSize box = t.canvas.textExtent("Box");
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool in = x >= 10 && x < 10 + box.width() && y >= 8 && y < 8 + box.height();
            const QRgb v = rgbAt(t.image, x, y);
            if (in) {
                ASSERT_TRUE(v == (ResolveColor(kFill) & 0xFFFFFFu) ||
                            v == (ResolveColor(kInk) & 0xFFFFFFu));
            } else {
                ASSERT_EQ(v, ResolveColor(kBg) & 0xFFFFFFu) << x << "," << y;
            }
        }
    }
    EXPECT_GT(ofColor(t.image, kInk).size(), 20u);
}

TEST(CanvasText, StyleBits) {
    auto inked = [](uint8_t style) {
        TextImage t(300, 60, "DejaVu Sans", 16, style);
        t.canvas.textOut(4, 4, "Styled text");
        return ofColor(t.image, kInk);
    };
    const PixelSet regular = inked(0), bold = inked(1), italic = inked(2), under = inked(4),
                   strike = inked(8);
    EXPECT_GT(bold.size(), regular.size() * 5 / 4);
    EXPECT_NE(italic, regular);
    // Underline and strike-out add a line to the regular glyphs.
    for (const PixelSet* lined : {&under, &strike}) {
        for (const auto& p : regular) EXPECT_EQ(lined->count(p), 1u);
        EXPECT_GT(lined->size(), regular.size() + 40);  // a line across ~100 pixels
    }
    int underY = 0, strikeY = 0;
    for (const auto& p : under) underY = std::max(underY, regular.count(p) ? 0 : p.second);
    for (const auto& p : strike) strikeY = std::max(strikeY, regular.count(p) ? 0 : p.second);
    EXPECT_GT(underY, strikeY);
}

TEST(CanvasText, NothingForAnEmptyTextOrASizeBelowOnePoint) {
    TextImage t(100, 40, "DejaVu Sans", 0);
    t.canvas.setBrushStyle(BrushStyle::Solid);
    t.canvas.textOut(5, 5, "Invisible");
    EXPECT_EQ(t.canvas.textExtent("Invisible"), QSize(0, 0));
    t.canvas.setFont("DejaVu Sans", -4, 0);
    t.canvas.textOut(5, 5, "Invisible");
    t.canvas.setFont("DejaVu Sans", 10, 0);
    t.canvas.textOut(5, 5, "");
    EXPECT_TRUE(changed(t.image).empty());
}

TEST(CanvasText, ClippedToTheCanvasWithItsOffset) {
    QImage image = makeImage(120, 60);
    Canvas canvas(image, QPoint(20, 10), QSize(50, 30));
    canvas.setFont("DejaVu Sans", 30, 0);
    canvas.setFontColor(kInk);
    canvas.setBrushColor(kFill);  // solid brush: the box is clipped too
    canvas.textOut(-15, -12, "WWWWW");
    const PixelSet touched = changed(image);
    EXPECT_FALSE(touched.empty());
    for (const auto& [x, y] : touched) {
        EXPECT_TRUE(x >= 20 && x < 70 && y >= 10 && y < 40) << x << "," << y;
    }
    // The offset applies: the same text on an unshifted canvas is the shifted picture.
    QImage plain = makeImage(120, 60);
    Canvas whole(plain, QPoint(0, 0), plain.size());
    whole.setFont("DejaVu Sans", 30, 0);
    whole.setFontColor(kInk);
    whole.setBrushColor(kFill);
    whole.textOut(5, -2, "WWWWW");
    for (const auto& [x, y] : touched) {
        EXPECT_EQ(rgbAt(image, x, y), rgbAt(plain, x, y)) << x << "," << y;
    }
}

TEST(CanvasText, TextReachHoldsEveryPixelTheTextChanges) {
    const QString text = QString::fromUtf8("Ågj W@ \u0301f/");
    for (uint8_t style : {0, 1, 2, 3, 4, 8, 15}) {
        for (int points : {6, 20, 60}) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << ", " << points << " points");
            TextImage t(900, 400, "DejaVu Serif", points, style);
            t.canvas.setBrushStyle(BrushStyle::Solid);
            t.canvas.setBrushColor(kFill);
            const QPoint at(300, 150);
            const QRect reach = t.canvas.textReach(at.x(), at.y(), text);
            EXPECT_TRUE(reach.contains(QRect(at, t.canvas.textExtent(text))));
            t.canvas.textOut(at.x(), at.y(), text);
            const PixelSet touched = changed(t.image);
            ASSERT_FALSE(touched.empty());
            for (const auto& [x, y] : touched) EXPECT_TRUE(reach.contains(x, y)) << x << "," << y;
        }
    }
    TextImage t(10, 10, "DejaVu Sans", 0);
    EXPECT_TRUE(t.canvas.textReach(0, 0, "Invisible").isEmpty());
    t.canvas.setFont("DejaVu Sans", 10, 0);
    EXPECT_TRUE(t.canvas.textReach(0, 0, "").isEmpty());
    // Far out, the box is cut to the int range rather than wrapping round.
    const QRect far = t.canvas.textReach(std::numeric_limits<int>::max() - 5, 0, "WW");
    EXPECT_GT(far.left(), 0);
    EXPECT_EQ(far.right(), std::numeric_limits<int>::max() - 1);
}

TEST(CanvasText, TextIsDrawnInCopyModeEvenInTheNotMode) {
    TextImage t(100, 40);
    t.canvas.setPenMode(PenMode::Not);
    t.canvas.textOut(3, 3, "Copy");
    expectTwoColours(t.image, "not mode");
}

TEST(CanvasText, FloodFillStopsAtTextPixelsOfTheBorderColour) {
    QImage image = makeImage(200, 60);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setFont("DejaVu Sans", 24, 1);
    canvas.setFontColor(kRed);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.textOut(10, 10, "OBAD");
    const PixelSet text = ofColor(image, kRed);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(kFill);
    canvas.floodFill(0, 0, kRed);
    EXPECT_EQ(ofColor(image, kRed), text);  // every text pixel kept
    // The counters of O, B, A and D are enclosed: they stay white.
    EXPECT_GT(ofColor(image, kBg).size(), 30u);
    EXPECT_EQ(ofColor(image, kFill).size() + text.size() + ofColor(image, kBg).size(), 200u * 60u);
}

TEST(CanvasText, FontSettingsAreKeptAcrossGeometryChanges) {
    TextImage a(100, 40, "DejaVu Serif", 14, 1);
    a.canvas.setGeometry(QPoint(0, 0), QSize(100, 40));
    a.canvas.textOut(2, 2, "Same");
    TextImage b(100, 40, "DejaVu Serif", 14, 1);
    b.canvas.textOut(2, 2, "Same");
    EXPECT_EQ(difference(a.image, b.image), PixelSet{});
}

// The font is found when a text routine first needs it: a change of face, size or style after
// a text was drawn or measured is honoured by the next one, and a copy draws as its original.
TEST(CanvasText, EachFontChangeTakesEffectOnTheNextText) {
    struct Case {
        const char* what;
        const char* font;
        int points;
        uint8_t style;
    };
    const Case cases[] = {{"face", "DejaVu Sans Mono", 12, 0},
                          {"size", "DejaVu Sans", 20, 0},
                          {"style", "DejaVu Sans", 12, 3},
                          {"face cut short", "DejaVu Ser", 14, 0},
                          {"default face", "", 12, 0}};
    for (const Case& c : cases) {
        for (bool measureFirst : {false, true}) {
            TextImage changed(200, 60);
            if (measureFirst) {
                EXPECT_GT(changed.canvas.textExtent("Wide").width(), 0) << c.what;
            } else {
                changed.canvas.textOut(2, 2, "Wide");
                changed.image.fill(ResolveColor(kBg));
            }
            changed.canvas.setFont(c.font, c.points, c.style);
            const QSize extent = changed.canvas.textExtent("Wide");
            changed.canvas.textOut(2, 2, "Wide");
            TextImage fresh(200, 60, c.font, c.points, c.style);
            EXPECT_EQ(extent, fresh.canvas.textExtent("Wide")) << c.what;
            fresh.canvas.textOut(2, 2, "Wide");
            EXPECT_EQ(difference(changed.image, fresh.image), PixelSet{}) << c.what;
            // A setting set twice before any text: only the last counts.
            TextImage twice(200, 60, "DejaVu Serif", 30, 1);
            twice.canvas.setFont(c.font, c.points, c.style);
            twice.canvas.textOut(2, 2, "Wide");
            EXPECT_EQ(difference(twice.image, fresh.image), PixelSet{}) << c.what;
        }
    }
    // Different settings draw differently, so the comparisons above can fail.
    TextImage sans(200, 60, "DejaVu Sans", 12, 0);
    sans.canvas.textOut(2, 2, "Wide");
    TextImage mono(200, 60, "DejaVu Sans Mono", 12, 0);
    mono.canvas.textOut(2, 2, "Wide");
    EXPECT_NE(difference(sans.image, mono.image), PixelSet{});

    QImage copyImage = makeImage(200, 60);
    TextImage original(200, 60, "DejaVu Serif", 16, 2);
    Canvas copy = original.canvas;
    copy.setGeometry(QPoint(0, 0), QSize(200, 60));
    original.canvas.textOut(2, 2, "Wide");
    Canvas onCopyImage(copyImage, QPoint(0, 0), copyImage.size());
    onCopyImage.setFont("DejaVu Serif", 16, 2);
    onCopyImage.setFontColor(kInk);
    onCopyImage.setBrushStyle(BrushStyle::Clear);
    copy.textOut(2, 30, "Wide");
    onCopyImage.textOut(2, 30, "Wide");
    EXPECT_EQ(difference(copyImage.copy(0, 30, 200, 30), original.image.copy(0, 30, 200, 30)),
              PixelSet{});
}

// A text is drawn once and its pixels kept for the next time: each later drawing, anywhere,
// clipped or not, over an offset canvas, gives the pixels QPainter gives for it there. The
// reference canvas draws every text with QPainter.
TEST(CanvasText, KeptTextsDrawTheSamePixelsAsQPainterEverywhere) {
    struct Case {
        const char* font;
        int points;
        uint8_t style;
        const char* text;
    };
    const Case cases[] = {
        {"DejaVu Sans", 10, 0, "R12 10k"},           // small: Qt's own glyph cache
        {"DejaVu Serif", 36, 2, "Agj fi W@"},        // italics overhang the cell
        {"DejaVu Sans", 120, 5, "Wg"},               // bold underlined, drawn as outlines
        {"DejaVu Sans Mono", 255, 8, "IC1"},         // the largest text, struck out
        {"Souvenir Lt BT", 48, 0, "\u00c5\u0301j"},   // a fallback face, accents above
    };
    struct Place {
        QPoint offset;
        QSize size;
        QPoint at;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        QImage ours = makeImage(900, 700);
        QImage theirs = makeImage(900, 700);
        const QString text = QString::fromUtf8(c.text);
        TextImage measure(10, 10, c.font, c.points, c.style);
        const QSize extent = measure.canvas.textExtent(text);
        const int halfW = extent.width() / 2, halfH = extent.height() / 2;
        const Place places[] = {
            {{0, 0}, {900, 700}, {40, 30}},
            {{0, 0}, {900, 700}, {41, 33}},                        // the same text moved
            {{100, 80}, {300, 200}, {-halfW, -halfH}},             // cut on the left and top
            {{50, 0}, {820, 650}, {820 - halfW, 650 - halfH}},     // cut on the right, bottom
            {{0, 0}, {900, 700}, {40, 30}}};
        for (const Place& place : places) {
            ours.fill(ResolveColor(kBg));
            theirs.fill(ResolveColor(kBg));
            Canvas canvas(ours, place.offset, place.size);
            reference::ReferenceCanvas reference(theirs, place.offset, place.size);
            canvas.setFont(c.font, c.points, c.style);
            reference.setFont(c.font, c.points, c.style);
            canvas.setFontColor(kInk);
            reference.setFontColor(kInk);
            canvas.setBrushStyle(BrushStyle::Clear);
            reference.setBrushStyle(BrushStyle::Clear);
            canvas.textOut(place.at.x(), place.at.y(), text);
            reference.textOut(place.at.x(), place.at.y(), text);
            EXPECT_EQ(difference(ours, theirs), PixelSet{})
                << "at " << place.at.x() << "," << place.at.y();
            EXPECT_FALSE(ofColor(theirs, kInk).empty());
        }
    }
}

}  // namespace
}  // namespace veltrona
