// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentLibrary.h"
#include "platform/BinaryFile.h"
#include "core/components/ShapeDrawingTestSupport.h"

namespace veltrona {
namespace {

/// The bytes of a small library file, written record by record.
class LibraryImage final {
public:
    /// A name record: "e", the length byte, 11 characters (filler `fill`).
    LibraryImage& name(std::string_view text, char fill = '\0') {
        // The length byte tells how many of the 11 characters count. name("AB", 'Z') writes 101,
        // 2, 'A', 'B' and nine 'Z'. A text of more than 11 characters would be cut while its
        // length byte kept the full size, so callers stay within 11.
        bytes.push_back(kStartMarker);
        bytes.push_back(static_cast<uint8_t>(text.size()));
        for (std::size_t i = 0; i < 11; ++i) {
            bytes.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : fill));
        }
        return *this;
    }
    LibraryImage& indexEnd() { return byte(kIndexEnd); }
    LibraryImage& start() { return byte(kStartMarker); }
    LibraryImage& stop() { return byte(kComponentEnd); }
    LibraryImage& byte(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    LibraryImage& word(int16_t value) {
        // Going through the unsigned type keeps the bit pattern of a negative value, and the low
        // byte is written first: -2 becomes 0xFE 0xFF.
        const auto u = static_cast<uint16_t>(value);
        return byte(static_cast<uint8_t>(u & 0xFF)).byte(static_cast<uint8_t>(u >> 8));
    }
    LibraryImage& pad(int16_t x, int16_t y, uint8_t radius) {
        // The radius is a single byte where the other fields are words, which is why a pad takes 6
        // bytes and cannot be written with record().
        return byte(kShapePad).word(x).word(y).byte(radius);
    }
    // The number of fields is not checked against the kind. The caller gives 4 for a line,
    // rectangle or ellipse, 8 for an arc and 2 for a fill point; otherwise the reader takes its
    // fields from the bytes of the next record.
    LibraryImage& record(ShapeKind kind, std::initializer_list<int16_t> fields) {
        byte(kind);
        for (const int16_t field : fields) word(field);
        return *this;
    }
    LibraryImage& repeat(uint8_t value, int count) {
        for (int i = 0; i < count; ++i) byte(value);
        return *this;
    }

    // Open to the tests so that they can measure an image and write one that breaks off early.
    std::vector<uint8_t> bytes;
};

class ComponentLibraryTest : public ::testing::Test {
protected:
    // Every call overwrites the same file. The QFile is closed when the function returns, so the
    // bytes are on disk before the reader opens the path.
    QString write(const std::vector<uint8_t>& bytes) {
        const QString path = dir_.filePath(QStringLiteral("board.lib"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    /// Writes the image and reads it into `library`.
    void read(const LibraryImage& image) { ReadComponentLibrary(library, write(image.bytes)); }
    /// The message of the IoError that reading the image throws, or "" when none is thrown.
    std::string readError(const std::vector<uint8_t>& bytes) {
        // Only IoError is turned into text; any other exception leaves the function and fails the
        // test.
        try {
            ReadComponentLibrary(library, write(bytes));
        } catch (const IoError& error) {
            return error.what();
        }
        return {};
    }
    /// Loads `name` into `shape`; the library's lookup must give the same primitives without
    /// moving the read position.
    void load(std::string_view name) {
        LoadComponentShape(library, shape, name);
        // Taken after the load, which moves the position itself, so the check below concerns the
        // lookup alone.
        const int16_t readPos = library.readPos;
        // Calling through a const reference shows that the lookup needs no write access to the
        // library.
        const ComponentLibrary& readOnly = library;
        EXPECT_TRUE(testing::sameShape(readOnly.shape(name), shape)) << name;
        EXPECT_EQ(library.readPos, readPos);
    }

    static int totalCount(const CompShape& s) {
        return s.pads.count + s.lines.count + s.rectangles.count + s.ellipses.count + s.arcs.count +
               s.fillPoints.count;
    }

    QTemporaryDir dir_;
    // Heap-held: the library image is some 14 kB.
    std::unique_ptr<ComponentLibrary> libraryHolder = std::make_unique<ComponentLibrary>();
    // Has to stay below libraryHolder: members are initialised in the order of their declaration,
    // and this one dereferences the holder.
    ComponentLibrary& library = *libraryHolder;
    // Shared by all loads of a test and not cleared in between, so a load that finds nothing must
    // empty it itself.
    CompShape shape;
};

TEST_F(ComponentLibraryTest, IndexesNamesAndDataOffsets) {
    // Offsets: names 0 .. 25, "d" 26, "e" 27, pad 28 .. 33, "f" 34, "e" 35, "f" 36.
    read(LibraryImage()
             .name("DIP 8")
             .name("LED")
             .indexEnd()
             .start()
             .pad(1, 2, 3)
             .stop()
             .start()
             .stop());
    // 2 * 13 bytes of names, the index end, 8 bytes for the first component and 2 for the second
    // make 37.
    EXPECT_EQ(library.fileSize, 37);
    EXPECT_EQ(library.componentCount, 2);
    EXPECT_EQ(library.names[1].view(), "DIP 8");
    EXPECT_EQ(library.names[2].view(), "LED");
    EXPECT_TRUE(library.names[3].empty());
    // Positions in the image start at 1, one above the file offset. The first "e" is at offset 27,
    // so 28 is the position of the marker itself, and the first record follows at 29.
    EXPECT_EQ(library.dataOffsets[1], 28);
    EXPECT_EQ(library.dataOffsets[2], 36);
    // Zero stands for no start marker found, which no real marker can have, as positions start at
    // 1.
    EXPECT_EQ(library.dataOffsets[3], 0);
    EXPECT_EQ(library.fileImage[1], kStartMarker);  // File offset 0 at position 1.
    EXPECT_EQ(FindComponentData(library, "DIP 8"), 28);
    EXPECT_EQ(FindComponentData(library, "LED"), 36);

    load("DIP 8");
    ASSERT_EQ(shape.pads.count, 1);
    // The first argument of at() is the field, counted from 0; the second is the primitive,
    // counted from 1 in file order.
    EXPECT_EQ(shape.pads.at(0, 1), 1);
    EXPECT_EQ(shape.pads.at(1, 1), 2);
    EXPECT_EQ(shape.pads.at(2, 1), 3);
    // The "f" is at position 35, so the reader stops on the position after it.
    EXPECT_EQ(library.readPos, 36);  // Behind the "f" at file offset 34.
}

TEST_F(ComponentLibraryTest, LookingUpAShapeGivesTheSameOneWhateverWasLookedUpBefore) {
    read(LibraryImage()
             .name("A")
             .name("B")
             .indexEnd()
             .start()
             .pad(1, 2, 3)
             .record(kShapeLine, {4, 5, 6, 7})
             .stop()
             .start()
             .record(kShapeRectangle, {-1, -2, 8, 9})
             .stop());
    const ComponentLibrary& readOnly = library;
    const struct {
        const char* name;
        int pads, lines, rectangles;
    } cases[] = {{"A", 1, 1, 0}, {"B", 0, 0, 1}, {"MISSING", 0, 0, 0}, {"", 0, 0, 0}};
    // Every order of two look-ups: the second gives what it gives alone.
    for (const auto& first : cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(first.name) + " then " + c.name);
            // A copy, where the next line keeps a reference: should the second lookup disturb the
            // first shape, the copy still has the old values to compare with.
            const CompShape before = readOnly.shape(first.name);
            const CompShape& s = readOnly.shape(c.name);
            EXPECT_EQ(s.pads.count, c.pads);
            EXPECT_EQ(s.lines.count, c.lines);
            EXPECT_EQ(s.rectangles.count, c.rectangles);
            EXPECT_EQ(s.ellipses.count + s.arcs.count + s.fillPoints.count, 0);
            EXPECT_TRUE(testing::sameShape(readOnly.shape(first.name), before));
        }
    }
    EXPECT_EQ(readOnly.shape("A").pads.at(2, 1), 3);
    EXPECT_EQ(readOnly.shape("A").lines.at(3, 1), 7);
    EXPECT_EQ(readOnly.shape("B").rectangles.at(0, 1), -1);
    // Reading a file leaves the position at 1, the first byte of the image.
    EXPECT_EQ(library.readPos, 1) << "looking up reads nothing";

    // Reading another file replaces the shapes.
    read(LibraryImage().name("B").indexEnd().start().pad(9, 9, 9).stop());
    EXPECT_EQ(readOnly.shape("A").pads.count, 0);
    ASSERT_EQ(readOnly.shape("B").pads.count, 1);
    EXPECT_EQ(readOnly.shape("B").rectangles.count, 0);
    EXPECT_EQ(readOnly.shape("B").pads.at(0, 1), 9);
}

TEST_F(ComponentLibraryTest, ALibraryNeverReadHasOnlyEmptyShapes) {
    // No file was read into this object, so the lookups must give empty shapes from its initial
    // state alone, without an exception.
    const ComponentLibrary unread;
    EXPECT_EQ(unread.shape("DIP 8").pads.count, 0);
    EXPECT_EQ(unread.shape("").lines.count, 0);
}

TEST_F(ComponentLibraryTest, StartAndEndMarkerAloneIsAnEmptyShape) {
    read(LibraryImage().name("A").name("B").indexEnd().start().pad(5, 5, 5).stop().start().stop());
    load("A");
    ASSERT_EQ(shape.pads.count, 1);
    // A's pad is still in the shared shape here, so a count of 0 also proves that the load cleared
    // it.
    load("B");
    EXPECT_EQ(totalCount(shape), 0);
}

TEST_F(ComponentLibraryTest, RecordsOfOneKindLandInFileOrderWhateverLiesBetween) {
    read(LibraryImage()
             .name("X")
             .indexEnd()
             .start()
             .pad(1, 1, 1)
             .record(kShapeLine, {10, 11, 12, 13})
             .pad(2, 2, 2)
             .record(kShapeArc, {1, 2, 3, 4, 5, 6, 7, 8})
             .record(kShapeRectangle, {-1, -2, -3, -4})
             .pad(3, 3, 255)
             .record(kShapeFillPoint, {7, -7})
             .record(kShapeEllipse, {20, 21, 22, 23})
             .record(kShapeLine, {30, 31, 32, 33})
             .stop());
    load("X");
    ASSERT_EQ(shape.pads.count, 3);
    // The three pads have other records between them, yet they take indexes 1 to 3 with no gaps,
    // as each kind has a list and a count of its own.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(shape.pads.at(0, i), i);
        EXPECT_EQ(shape.pads.at(1, i), i);
    }
    EXPECT_EQ(shape.pads.at(2, 3), 255);  // The radius is an unsigned byte.
    ASSERT_EQ(shape.lines.count, 2);
    EXPECT_EQ(shape.lines.at(0, 1), 10);
    EXPECT_EQ(shape.lines.at(3, 1), 13);
    EXPECT_EQ(shape.lines.at(0, 2), 30);
    EXPECT_EQ(shape.lines.at(3, 2), 33);
    ASSERT_EQ(shape.rectangles.count, 1);
    EXPECT_EQ(shape.rectangles.at(0, 1), -1);
    EXPECT_EQ(shape.rectangles.at(3, 1), -4);
    ASSERT_EQ(shape.ellipses.count, 1);
    EXPECT_EQ(shape.ellipses.at(2, 1), 22);
    ASSERT_EQ(shape.arcs.count, 1);
    for (int f = 0; f < 8; ++f) EXPECT_EQ(shape.arcs.at(f, 1), f + 1);
    ASSERT_EQ(shape.fillPoints.count, 1);
    EXPECT_EQ(shape.fillPoints.at(0, 1), 7);
    EXPECT_EQ(shape.fillPoints.at(1, 1), -7);
}

TEST_F(ComponentLibraryTest, UnknownKindBytesAreSkippedOneByOne) {
    read(LibraryImage()
             .name("X")
             .indexEnd()
             .start()
             .byte(0)
             .pad(1, 0, 4)
             .byte(7)
             .pad(2, 0, 4)
             .byte(kStartMarker)
             .pad(3, 0, 4)
             .byte(kIndexEnd)
             .pad(4, 0, 4)
             .stop());
    load("X");
    // Skipping one byte at a time keeps the reader in step: each stray byte stands just before a
    // pad's kind byte, and a longer skip would lose that pad. Neither the start marker nor the
    // index end closes the component.
    ASSERT_EQ(shape.pads.count, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(shape.pads.at(0, i), i);
    EXPECT_EQ(totalCount(shape), 4);
}

TEST_F(ComponentLibraryTest, ComponentWithoutEndMarkerRunsIntoTheNext) {
    read(LibraryImage()
             .name("A")
             .name("B")
             .indexEnd()
             .start()
             .pad(1, 0, 4)
             .start()
             .pad(2, 0, 4)
             .stop());
    // Only an "f" ends a load, so A goes on through B's data and takes both pads. B still has its
    // own marker and loads alone.
    load("A");
    ASSERT_EQ(shape.pads.count, 2);  // B's start marker is skipped.
    EXPECT_EQ(shape.pads.at(0, 1), 1);
    EXPECT_EQ(shape.pads.at(0, 2), 2);
    load("B");
    ASSERT_EQ(shape.pads.count, 1);
    EXPECT_EQ(shape.pads.at(0, 1), 2);
}

TEST_F(ComponentLibraryTest, ByteOneHundredOneInTheDataShiftsTheLaterComponents) {
    // A's pad x is 101: its low byte is the second start marker. B then begins behind it (the
    // pad's remaining bytes are 0 0 0 0, skipped, then A's "f"), C gets B's data, and C's own
    // data is never used.
    read(LibraryImage()
             .name("A")
             .name("B")
             .name("C")
             .indexEnd()
             .start()
             .pad(101, 0, 0)
             .stop()
             .start()
             .pad(2, 0, 4)
             .stop()
             .start()
             .pad(3, 0, 4)
             .stop());
    // The pad's kind byte is at the marker + 1 and the low byte of x at + 2. The index pass looks
    // at single bytes without regard to records, so it takes that byte for a marker.
    EXPECT_EQ(library.dataOffsets[2], library.dataOffsets[1] + 2);
    // A itself is not harmed, because a load reads 101 as a field of the pad and not as a marker.
    load("A");
    ASSERT_EQ(shape.pads.count, 1);
    EXPECT_EQ(shape.pads.at(0, 1), 101);
    load("B");
    EXPECT_EQ(totalCount(shape), 0);
    load("C");
    ASSERT_EQ(shape.pads.count, 1);
    EXPECT_EQ(shape.pads.at(0, 1), 2);
}

TEST_F(ComponentLibraryTest, SameNameTwiceFindsTheFirst) {
    read(LibraryImage()
             .name("X")
             .name("X")
             .indexEnd()
             .start()
             .pad(1, 0, 4)
             .stop()
             .start()
             .pad(2, 0, 4)
             .stop());
    // The search runs from entry 1 upwards and stops at the first match, so the second X cannot be
    // reached by its name.
    EXPECT_EQ(FindComponentIndex(library, "X"), 1);
    EXPECT_EQ(FindComponentData(library, "X"), library.dataOffsets[1]);
    load("X");
    ASSERT_EQ(shape.pads.count, 1);
    EXPECT_EQ(shape.pads.at(0, 1), 1);
}

TEST_F(ComponentLibraryTest, ElevenCharacterNameIsReadWholeAndFillerIgnored) {
    read(LibraryImage()
             .name("ABCDEFGHIJK")
             .name("AB", 'Z')
             .indexEnd()
             .start()
             .pad(1, 0, 4)
             .stop()
             .start()
             .pad(2, 0, 4)
             .stop());
    EXPECT_EQ(library.names[1].view(), "ABCDEFGHIJK");
    // The length byte of 2 ends the name, and the nine 'Z' behind it do not count.
    EXPECT_EQ(library.names[2].view(), "AB");
    // Zero means no such name. The ten characters are a prefix of the stored name, and the twelve
    // begin with it, so neither a prefix match nor cutting the search text to 11 may succeed.
    EXPECT_EQ(FindComponentIndex(library, "ABCDEFGHIJ"), 0);
    EXPECT_EQ(FindComponentIndex(library, "ABCDEFGHIJKL"), 0);
    load("ABCDEFGHIJK");
    EXPECT_EQ(shape.pads.count, 1);
}

TEST_F(ComponentLibraryTest, NamesDifferingInCaseAreDifferentComponents) {
    read(LibraryImage()
             .name("led")
             .name("LED")
             .indexEnd()
             .start()
             .pad(1, 0, 4)
             .stop()
             .start()
             .pad(2, 0, 4)
             .stop());
    load("LED");
    // The two pads differ in x only so that the test can tell which of the components was loaded.
    ASSERT_EQ(shape.pads.count, 1);
    EXPECT_EQ(shape.pads.at(0, 1), 2);
    EXPECT_EQ(FindComponentIndex(library, "Led"), 0);
}

TEST_F(ComponentLibraryTest, NameMatchingNoIndexedComponentLoadsAnEmptyShape) {
    // Two names but three start markers (a stray 101 behind the last "f").
    read(LibraryImage()
             .name("A")
             .name("B")
             .indexEnd()
             .start()
             .pad(1, 0, 4)
             .stop()
             .start()
             .pad(2, 0, 4)
             .stop()
             .start()
             .pad(3, 0, 4)
             .stop());
    load("A");
    ASSERT_EQ(shape.pads.count, 1);
    // The load of A has moved the position behind A's data, so the check below can tell an
    // untouched position from one set back to the start.
    const int16_t readPosBefore = library.readPos;

    // -1 means that the name is unknown. A known name without data gives 0 instead, as
    // NameWithoutStartMarkerLoadsAnEmptyShape shows.
    EXPECT_EQ(FindComponentData(library, "MISSING"), -1);
    load("MISSING");
    EXPECT_EQ(totalCount(shape), 0);
    EXPECT_EQ(library.readPos, readPosBefore);

    // The empty name finds entry 3, beyond componentCount: its marker exists but belongs to
    // no named component.
    EXPECT_EQ(FindComponentIndex(library, ""), 3);
    EXPECT_EQ(FindComponentData(library, ""), library.dataOffsets[3]);
    // A is loaded first to fill the shape, since an empty result would otherwise prove nothing.
    load("A");
    load("");
    EXPECT_EQ(totalCount(shape), 0);
}

TEST_F(ComponentLibraryTest, NameWithoutStartMarkerLoadsAnEmptyShape) {
    read(LibraryImage().name("A").name("B").indexEnd().start().pad(1, 0, 4).stop());
    // There are two names but only one start marker. The name is found, and its offset still has
    // the unset value 0, which a load must not take for a place to read from.
    EXPECT_EQ(FindComponentData(library, "B"), 0);
    load("B");
    EXPECT_EQ(totalCount(shape), 0);
}

TEST_F(ComponentLibraryTest, StrayBytesInTheIndexAreSkipped) {
    read(LibraryImage()
             .byte('x')
             .name("A")
             .byte(0)
             .byte(102)
             .name("B")
             .byte(7)
             .indexEnd()
             .start()
             .stop()
             .start()
             .pad(2, 0, 4)
             .stop());
    // Only the start marker opens a name record, so the other bytes, 102 among them, add no entry.
    // B stays the second name and is paired with the second marker.
    EXPECT_EQ(library.componentCount, 2);
    EXPECT_EQ(library.names[2].view(), "B");
    load("B");
    EXPECT_EQ(shape.pads.count, 1);
}

TEST_F(ComponentLibraryTest, NameRecordsMayHoldTheMarkerBytes) {
    // "d" and "e" inside a name record are characters, not markers.
    read(LibraryImage().name("dee").indexEnd().start().pad(1, 0, 4).stop());
    // The 13 bytes of a record are taken as one piece. A scan byte by byte would end the index at
    // the "d" of the name.
    EXPECT_EQ(library.componentCount, 1);
    EXPECT_EQ(library.names[1].view(), "dee");
    load("dee");
    EXPECT_EQ(shape.pads.count, 1);
}

TEST_F(ComponentLibraryTest, FileLargerThanTwelveThousandBytesIsRefusedBeforeAnythingIsStored) {
    // A good library comes first, so that the checks at the end can tell whether the refused file
    // replaced any of it.
    read(LibraryImage().name("A").indexEnd().start().stop());
    LibraryImage big;
    // The records before the filler take 13 + 1 + 1 + 1 = 16 bytes, which makes the file 12001
    // bytes long, one over the limit.
    big.name("B").indexEnd().start().stop().repeat(0, kLibraryMaxBytes + 1 - 16);
    ASSERT_EQ(big.bytes.size(), 12001u);
    try {
        ReadComponentLibrary(library, write(big.bytes));
        FAIL() << "no error";
    } catch (const IoError& error) {
        // message() has no full stop and boxText() adds one, so the two texts are compared
        // separately.
        EXPECT_EQ(error.message(),
                  QStringLiteral("The component library is larger than 12000 bytes"));
        EXPECT_EQ(error.boxText(),
                  QStringLiteral("The component library is larger than 12000 bytes."));
    }
    EXPECT_EQ(library.componentCount, 1);
    EXPECT_EQ(library.names[1].view(), "A");
}

TEST_F(ComponentLibraryTest, FileOfExactlyTwelveThousandBytesIsRead) {
    LibraryImage full;
    full.name("A").indexEnd().start().pad(1, 2, 3).stop();
    // The start of the image is 22 bytes, so 11977 zeros and the final 9 fill it to 12000. The 9
    // marks the last byte, and the zeros contain no marker that would alter the index.
    full.repeat(0, kLibraryMaxBytes - static_cast<int>(full.bytes.size()) - 1).byte(9);
    ASSERT_EQ(full.bytes.size(), 12000u);
    read(full);
    EXPECT_EQ(library.fileSize, 12000);
    // Position 12000 has to exist as the image counts from 1, so the array needs one element more
    // than the largest file has bytes.
    EXPECT_EQ(library.fileImage[12000], 9);
    load("A");
    EXPECT_EQ(shape.pads.count, 1);
}

TEST_F(ComponentLibraryTest, FileEndingEarlyIsReadBeyondEndOfFile) {
    // Each image ends before a byte the index pass still needs. The last one is complete up to the
    // index end, after which the reader wants at least one more byte.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"no index end", LibraryImage().name("A").bytes},
        {"inside a name record", LibraryImage().start().byte(3).byte('a').bytes},
        {"right after the index end", LibraryImage().name("A").indexEnd().bytes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readError(c.bytes), kReadBeyondEnd) << c.what;
    }
    // Without names or markers the library is still accepted; a single byte after the index end is
    // enough.
    EXPECT_EQ(readError(LibraryImage().indexEnd().byte(0).bytes), "");  // One byte behind "d".
}

TEST_F(ComponentLibraryTest, MissingFileIsTheFileError) {
    try {
        ReadComponentLibrary(library, dir_.filePath(QStringLiteral("none.lib")));
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("File not found"));
    }
}

TEST_F(ComponentLibraryTest, AtMostThreeHundredOneRecordsAreTaken) {
    // 300 skipped bytes, then a pad as record 301: still taken; as record 302 it is not.
    read(LibraryImage()
             .name("A")
             .name("B")
             .indexEnd()
             .start()
             .repeat(0, 300)
             .pad(1, 0, 4)
             .stop()
             .start()
             .repeat(0, 301)
             .pad(2, 0, 4)
             .stop());
    load("A");
    // A skipped byte counts as a record just like a pad, so the 300 zeros and the pad use up the
    // limit of 301 exactly.
    EXPECT_EQ(shape.pads.count, 1);
    load("B");
    EXPECT_EQ(shape.pads.count, 0);
    // Data starts one position behind the marker, and the 301 zeros take one byte each. The load
    // therefore stops right before the pad.
    EXPECT_EQ(library.readPos, library.dataOffsets[2] + 1 + 301);
}

TEST_F(ComponentLibraryTest, RecordsBeyondThirtyOfAKindAreReadButNotStored) {
    struct Case {
        ShapeKind kind;
        // The number of 2-byte fields for the general branch below. Pads do not use it, as their
        // radius is a single byte.
        int fields;
    };
    for (const Case c : {Case{kShapePad, 3}, Case{kShapeRectangle, 4}, Case{kShapeLine, 4},
                         Case{kShapeEllipse, 4}, Case{kShapeArc, 8}, Case{kShapeFillPoint, 2}}) {
        LibraryImage image;
        image.name("X").indexEnd().start();
        // Each field holds the record's own number, so the value stored at index 30 tells whether
        // the first thirty were kept or the 31st overwrote one.
        for (int16_t i = 1; i <= 31; ++i) {
            if (c.kind == kShapePad) {
                image.pad(i, i, static_cast<uint8_t>(i));
            } else {
                image.byte(c.kind);
                for (int f = 0; f < c.fields; ++f) image.word(i);
            }
        }
        // A record of another kind behind the 31st shows that its fields were read.
        const ShapeKind marker = c.kind == kShapeFillPoint ? kShapeLine : kShapeFillPoint;
        image.record(marker, marker == kShapeLine ? std::initializer_list<int16_t>{77, 77, 77, 77}
                                                  : std::initializer_list<int16_t>{77, 77});
        read(image.stop());
        load("X");

        // A generic lambda, so that one check serves the lists of all six kinds.
        const auto check = [&](const auto& list, const char* name) {
            EXPECT_EQ(list.count, 30) << name;
            EXPECT_EQ(list.at(0, 30), 30) << name;
            EXPECT_EQ(list.at(0, 1), 1) << name;
        };
        switch (c.kind) {
            case kShapePad:
                check(shape.pads, "pads");
                break;
            case kShapeRectangle:
                check(shape.rectangles, "rectangles");
                break;
            case kShapeLine:
                check(shape.lines, "lines");
                break;
            case kShapeEllipse:
                check(shape.ellipses, "ellipses");
                break;
            case kShapeArc:
                check(shape.arcs, "arcs");
                break;
            default:
                check(shape.fillPoints, "fill points");
                break;
        }
        if (marker == kShapeLine) {
            ASSERT_EQ(shape.lines.count, 1);
            EXPECT_EQ(shape.lines.at(0, 1), 77);
        } else {
            ASSERT_EQ(shape.fillPoints.count, 1) << c.kind;
            EXPECT_EQ(shape.fillPoints.at(0, 1), 77) << c.kind;
        }
    }
}

TEST_F(ComponentLibraryTest, ReadingPastTheImageGivesZeros) {
    // The last component has no "f": the load runs off the end of the file and stops after
    // 301 records of zeros.
    read(LibraryImage().name("A").indexEnd().start().pad(-2, 258, 4).byte(kShapePad).byte(0xFE));
    load("A");
    // The second pad starts inside the file and is completed with zeros, so it counts. The zeros
    // after it are unknown kind bytes and add nothing.
    ASSERT_EQ(shape.pads.count, 2);
    EXPECT_EQ(shape.pads.at(0, 1), -2);
    EXPECT_EQ(shape.pads.at(1, 1), 258);
    EXPECT_EQ(shape.pads.at(0, 2), 0xFE);  // The high byte lies past the end: 0.
    EXPECT_EQ(shape.pads.at(1, 2), 0);

    // The last byte of the file is at position fileSize, so the word read here takes 0xFE from the
    // file and a 0 from beyond it.
    library.readPos = static_cast<int16_t>(library.fileSize);
    EXPECT_EQ(NextWord(library), 0xFE);
    // The position moves on by the full width of the word even past the end; otherwise a load
    // there would not advance.
    EXPECT_EQ(library.readPos, library.fileSize + 2);
    EXPECT_EQ(NextByte(library), 0);
    // Position 0 lies before the first byte and negative positions lie further out; both must give
    // 0 and not touch memory outside the image.
    library.readPos = 0;
    EXPECT_EQ(NextByte(library), 0);
    library.readPos = -5;
    EXPECT_EQ(NextWord(library), 0);
}

TEST_F(ComponentLibraryTest, NextWordIsSignedLittleEndian) {
    read(LibraryImage().indexEnd().byte(0xFE).byte(0xFF).byte(0x34).byte(0x12));
    // Position 1 holds the index end, so the words start at 2. The bytes 0xFE 0xFF give 0xFFFE,
    // which is -2 as a signed word, and 0x34 0x12 give 0x1234.
    library.readPos = 2;
    EXPECT_EQ(NextWord(library), -2);
    EXPECT_EQ(NextWord(library), 0x1234);
    EXPECT_EQ(library.readPos, 6);
}

TEST_F(ComponentLibraryTest, NamesBeyondOneHundredAreNotStored) {
    LibraryImage image;
    // Five names more than can be stored. Their records must still be stepped over for the index
    // to end at the right byte.
    for (int i = 1; i <= 105; ++i) image.name("N" + std::to_string(i));
    image.indexEnd();
    // The pad of component 101 has x = 101, which the index pass takes for one more start marker.
    // It comes after the hundredth, so N100 still gets its own data.
    for (int i = 1; i <= 105; ++i) image.start().pad(static_cast<int16_t>(i), 0, 4).stop();
    read(image);
    EXPECT_EQ(library.componentCount, 100);
    EXPECT_EQ(library.names[100].view(), "N100");
    EXPECT_EQ(FindComponentIndex(library, "N101"), 0);
    load("N100");
    ASSERT_EQ(shape.pads.count, 1);
    EXPECT_EQ(shape.pads.at(0, 1), 100);
}

TEST_F(ComponentLibraryTest, StartMarkersBeyondThreeHundredAreNotRecorded) {
    LibraryImage image;
    // The name record and the index end fill 14 bytes, so marker k is at position 14 + k: the
    // first at 15 and the 300th at 314. The last ten must be left out.
    image.name("A").indexEnd().repeat(kStartMarker, 310);
    read(image);
    EXPECT_EQ(library.dataOffsets[300], 14 + 300);
    EXPECT_EQ(library.dataOffsets[1], 15);
}

}  // namespace
}  // namespace veltrona
