// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>
#include <string>
#include <tuple>

#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"

namespace veltrona {
namespace {

using namespace testing;  // the temporary-file helpers

// The key() overloads turn a record into a tuple that sameTable() can compare. A field that is not
// listed here is not compared, so a new record field must be added to its overload. Strings are
// copied from their views, so the comparison goes by content.
auto key(const BoardText& r) {
    return std::tuple(r.x, r.y, std::string(r.text.view()), std::string(r.fontName.view()),
                      r.fontSize, r.fontStyle);
}
auto key(const BoardComponent& r) {
    return std::tuple(r.x, r.y, std::string(r.name.view()), r.xFactor, r.yFactor, r.swapAxes);
}
auto key(const TrackSegment& r) {
    return std::tuple(r.x1, r.y1, r.x2, r.y2, r.width);
}
auto key(const BoardPad& r) {
    return std::tuple(r.x, r.y, r.radius);
}
auto key(const BoardVia& r) {
    return std::tuple(r.x, r.y, r.radius, r.holeRadius);
}
auto key(const FillSeed& r) {
    return std::tuple(r.x, r.y);
}

// Compares entries 1 to upTo, which must not exceed Capacity. On the first difference it stores
// the table name and index in `where`, for example "pad entry 3"; otherwise `where` is left as it
// was.
template <typename Rec, int Capacity>
bool sameTable(const Table<Rec, Capacity>& a, const Table<Rec, Capacity>& b, int upTo,
               const char* name, std::string& where) {
    for (int i = 1; i <= upTo; ++i) {
        if (key(a[i]) != key(b[i])) {
            where = std::string(name) + " entry " + std::to_string(i);
            return false;
        }
    }
    return true;
}

/// Rectangle, counts, selection flags and the table entries 1 .. `upTo` (the whole tables by
/// default, so entries above the counts are compared too).
::testing::AssertionResult sameBoard(const BoardModel& a, const BoardModel& b,
                                     bool wholeTables = true) {
    if (!(a.boardRect == b.boardRect)) return ::testing::AssertionFailure() << "boardRect differs";
    for (int k = 0; k < kObjectKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        // Counts are compared before the tables because the shorter comparison below takes its
        // limit from `a` alone, which is valid for `b` only once the counts agree.
        if (a.count(kind) != b.count(kind)) {
            return ::testing::AssertionFailure()
                   << "count of kind " << k << ": " << a.count(kind) << " vs " << b.count(kind);
        }
    }
    if (a.selected != b.selected) return ::testing::AssertionFailure() << "selection differs";
    std::string where;
    const auto upTo = [&](ObjectKind kind, int capacity) {
        // Comparing up to the capacity also catches a load that touched entries above the counts,
        // which the used entries alone would not show.
        return wholeTables ? capacity : a.count(kind);
    };
    // The chain stops at the first table that differs, so `where` names that table and entry when
    // the failure text is built.
    if (!sameTable(a.texts, b.texts, upTo(ObjectKind::Text, kMaxTexts), "text", where) ||
        !sameTable(a.comps, b.comps, upTo(ObjectKind::Component, kMaxComps), "comp", where) ||
        !sameTable(a.tracks, b.tracks, upTo(ObjectKind::Track, kMaxTracks), "track", where) ||
        !sameTable(a.pads, b.pads, upTo(ObjectKind::Pad, kMaxPads), "pad", where) ||
        !sameTable(a.vias, b.vias, upTo(ObjectKind::Via, kMaxVias), "via", where) ||
        !sameTable(a.fills, b.fills, upTo(ObjectKind::Fill, kMaxFills), "fill", where)) {
        return ::testing::AssertionFailure() << where << " differs";
    }
    return ::testing::AssertionSuccess();
}

/// A small board with one object of each kind, selection flags set and something left above
/// the counts.
std::unique_ptr<BoardModel> sampleBoard() {
    auto board = std::make_unique<BoardModel>();
    board->boardRect = {5, 6, 700, 400};
    board->textCount = 1;
    board->texts[1] = {3, 4, "Hi", "Arial", 10, kFontBold | kFontItalic};
    // Lies above textCount 1, so saving must not write it and loading another file must not
    // disturb it.
    board->texts[2] = {9, 9, "stale", "Courier", 8, 0};
    board->compCount = 1;
    board->comps[1] = {-2, 300, "DIP 8", -1, 1, true};
    board->trackCount = 1;
    board->tracks[1] = {1, 2, 3, 4, 7};
    board->padCount = 1;
    board->pads[1] = {100, 50, 5};
    board->viaCount = 1;
    board->vias[1] = {10, 20, 6, 3};
    board->fillCount = 1;
    board->fills[1] = {-1, 2};
    board->isSelected(ObjectKind::Pad, 1) = true;
    // Far above fillCount and even above the 150 entries of the fill table. It checks that a load
    // clears the whole selection, not just the flags of existing objects.
    board->isSelected(ObjectKind::Fill, 800) = true;
    return board;
}

/// Every table full, with values of every sign and strings of every length the file keeps.
std::unique_ptr<BoardModel> fullBoard() {
    auto board = std::make_unique<BoardModel>();
    board->boardRect = {-7, 0, 32767, -32768};
    // The unsigned product wraps around and the cast keeps its low 16 bits, giving values of both
    // signs: v(1, 1) is 31154 and v(2, 1) is -3229. Each coordinate field uses its own salt, so
    // two fields swapped by the reader or writer would not compare equal.
    const auto v = [](int i, int salt) { return static_cast<int16_t>(i * 2654435761u + salt); };
    const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    board->textCount = kMaxTexts;
    for (int i = 1; i <= kMaxTexts; ++i) {
        // With 25 texts, i % 15 runs through the lengths 0 to 14, the longest the file keeps. The
        // font name starts at i % 11, so it differs from the text in most entries, and 10 + 14
        // stays inside the 26 letters. The size wraps in its byte: i = 24 gives 264, stored as 8.
        board->texts[i] = {v(i, 1),
                           v(i, 2),
                           letters.substr(0, i % 15),
                           letters.substr(i % 11, i % 15),
                           static_cast<uint8_t>(i * 11),
                           static_cast<uint8_t>(i % 16)};
    }
    board->compCount = kMaxComps;
    for (int i = 1; i <= kMaxComps; ++i) {
        // Name lengths run from 0 to 11, the limit for component names in the file. The cycles of
        // 2, 3 and 5 mix both signs of the factors with both values of swapAxes.
        board->comps[i] = {v(i, 3),
                           v(i, 4),
                           letters.substr(i % 7, i % 12),
                           static_cast<int16_t>(i % 2 ? -1 : 1),
                           static_cast<int16_t>(i % 3 ? 1 : -1),
                           i % 5 == 0};
    }
    board->trackCount = kMaxTracks;
    for (int i = 1; i <= kMaxTracks; ++i) {
        // The width keeps the low byte of i, so it wraps to 0 at track 256 and covers the full
        // range of the byte.
        board->tracks[i] = {v(i, 5), v(i, 6), v(i, 7), v(i, 8), static_cast<uint8_t>(i)};
    }
    board->padCount = kMaxPads;
    for (int i = 1; i <= kMaxPads; ++i)
        board->pads[i] = {v(i, 9), v(i, 10), static_cast<uint8_t>(255 - i)};
    board->viaCount = kMaxVias;
    for (int i = 1; i <= kMaxVias; ++i) {
        board->vias[i] = {v(i, 11), v(i, 12), static_cast<uint8_t>(i + 3), static_cast<uint8_t>(i)};
    }
    board->fillCount = kMaxFills;
    for (int i = 1; i <= kMaxFills; ++i) board->fills[i] = {v(i, 13), v(i, 14)};
    return board;
}

// Builds the 20 leading bytes of a board file: 8 bytes of rectangle given as hex, then six counts
// in the order text, component, track, pad, via, fill.
QByteArray header(const char* rectHex, std::array<int16_t, 6> counts) {
    QByteArray bytes = QByteArray::fromHex(rectHex);
    for (const int16_t c : counts) {
        // Low byte first, as in the file: 700 becomes BC 02 and -1 becomes FF FF. This lets a test
        // store counts that a BoardModel could not sensibly hold.
        bytes.append(static_cast<char>(c & 0xFF));
        bytes.append(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

// Each test gets its own temporary directory, which QTemporaryDir removes with the fixture. Tests
// can therefore list its entries and expect nothing but their own files.
class BoardFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "board.trx") const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// --- Layout -------------------------------------------------------------------------------

TEST_F(BoardFileTest, EmptyBoardIsTheTwentyByteHeader) {
    const auto board = std::make_unique<BoardModel>();
    SaveBoardFile(*board, path());
    // The first four values are the rectangle of a fresh board, 1, 1, 450 and 300 (c2 01 and 2c
    // 01), followed by six zero counts: 8 + 12 = 20 bytes.
    EXPECT_EQ(fileBytes(path()).toHex(' '),
              "01 00 01 00 c2 01 2c 01 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(BoardFileLength(*board), 20);
}

TEST_F(BoardFileTest, OnePadSetsItsCountAndAppendsItsRecord) {
    auto board = std::make_unique<BoardModel>();
    board->padCount = 1;
    board->pads[1] = {100, 50, 5};
    SaveBoardFile(*board, path());
    const QByteArray bytes = fileBytes(path());
    ASSERT_EQ(bytes.size(), 25);
    // The pad count is the fourth one, after the 8 rectangle bytes and three counts of 2 bytes: 8
    // + 6 = 14. The first record starts at 20.
    EXPECT_EQ(bytes.mid(14, 2).toHex(' '), "01 00");
    EXPECT_EQ(bytes.mid(20).toHex(' '), "64 00 32 00 05");
}

TEST_F(BoardFileTest, OneObjectOfEachKindIsLaidOutByteForByte) {
    const auto board = sampleBoard();
    SaveBoardFile(*board, path());
    // Strings are a length byte followed by a fixed, zero-filled field: 14 characters for text and
    // font name, 11 for a component name. A text record is 4 + 15 + 15 + 5 = 39 bytes, ending in
    // three zero bytes after the style, and a component is 4 + 12 + 5 = 21. The spaces are skipped
    // by fromHex().
    const QByteArray expected = QByteArray::fromHex(
        "0500 0600 bc02 9001 0100 0100 0100 0100 0100 0100"   // rect and counts
        "0300 0400 02 4869 000000000000000000000000"          // text x, y, "Hi"
        "05 417269616c 000000000000000000 0a 03000000"        // "Arial", size 10, bold|italic
        "feff 2c01 05 44495020 38 000000000000 ffff 0100 01"  // component "DIP 8", flipped in x
        "0100 0200 0300 0400 07"                              // track
        "6400 3200 05"                                        // pad
        "0a00 1400 06 03"                                     // via
        "ffff 0200");                                         // fill
    EXPECT_EQ(fileBytes(path()).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(BoardFileLength(*board), 20 + 39 + 21 + 9 + 5 + 6 + 4);
}

TEST_F(BoardFileTest, FullBoardRoundTripsByteExact) {
    const auto board = fullBoard();
    SaveBoardFile(*board, path("a.trx"));
    const QByteArray first = fileBytes(path("a.trx"));
    // Header plus record size times capacity for each table, 12845 bytes in all.
    EXPECT_EQ(first.size(), 20 + 39 * 25 + 21 * 200 + 9 * 600 + 5 * 150 + 6 * 150 + 4 * 150);
    EXPECT_EQ(first.size(), BoardFileLength(*board));

    auto loaded = std::make_unique<BoardModel>();
    LoadBoardFile(*loaded, path("a.trx"));
    EXPECT_TRUE(sameBoard(*loaded, *board));
    // Saving the loaded board again also catches a mistake that the field comparison cannot see,
    // such as differing filler bytes.
    SaveBoardFile(*loaded, path("b.trx"));
    EXPECT_EQ(fileBytes(path("b.trx")), first);
}

TEST_F(BoardFileTest, LongStringsAreCutWhenSaved) {
    auto board = std::make_unique<BoardModel>();
    board->textCount = 1;
    board->texts[1].text = "ABCDEFGHIJKLMNO";                               // 15
    board->texts[1].fontName = "A font name of forty characters, exactly";  // 40
    board->compCount = 1;
    board->comps[1].name = "TWELVE CHARS";  // 12
    SaveBoardFile(*board, path());
    const QByteArray bytes = fileBytes(path());
    // These offsets are the length bytes: the text's after x and y (4), the font name's after the
    // 15-byte text field (4 + 15 = 19), and the component name's after the whole 39-byte text
    // record.
    EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 4]), 14);
    EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 19]), 14);
    EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 39 + 4]), 11);

    auto loaded = std::make_unique<BoardModel>();
    LoadBoardFile(*loaded, path());
    EXPECT_EQ(loaded->texts[1].text.view(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(loaded->texts[1].fontName.view(), "A font name of");
    EXPECT_EQ(loaded->comps[1].name.view(), "TWELVE CHAR");
}

TEST_F(BoardFileTest, ReaderCapsStoredLengthsAndTakesAnyNonzeroSwapAsTrue) {
    QByteArray bytes = header("0100010064006400", {1, 1, 0, 0, 0, 0});
    // The stored length is larger than the field, but the field still takes 15 bytes, so the
    // reader must cap the length at 14 and not move on by 255. Otherwise the records that follow
    // would be read from the wrong place.
    bytes += QByteArray::fromHex("0100 0200 ff") + QByteArray(14, 'T');  // length 255
    bytes += QByteArray::fromHex("0f") + QByteArray(14, 'F');            // length 15
    bytes += QByteArray::fromHex("0c 0b ffffff");                        // size, style, junk
    bytes += QByteArray::fromHex("0300 0400 0c") + QByteArray(11, 'N');  // length 12
    bytes += QByteArray::fromHex("0100 ffff 07");                        // swapAxes 7
    putFile(path(), bytes);
    auto board = std::make_unique<BoardModel>();
    LoadBoardFile(*board, path());
    EXPECT_EQ(board->texts[1].text.view(), std::string(14, 'T'));
    EXPECT_EQ(board->texts[1].fontName.view(), std::string(14, 'F'));
    EXPECT_EQ(board->texts[1].fontSize, 12);
    EXPECT_EQ(board->texts[1].fontStyle, 11);
    EXPECT_EQ(board->comps[1].name.view(), std::string(11, 'N'));
    EXPECT_EQ(board->comps[1].yFactor, -1);
    EXPECT_TRUE(board->comps[1].swapAxes);
}

// --- Loading ------------------------------------------------------------------------------

TEST_F(BoardFileTest, TwentyByteFileLoadsAnEmptyBoardWithItsRectangle) {
    putFile(path(), header("07000800f401fa00", {0, 0, 0, 0, 0, 0}));
    // Starts from a board with objects and selection flags, so the zero counts and cleared flags
    // below can only come from the load.
    auto board = sampleBoard();
    LoadBoardFile(*board, path());
    EXPECT_EQ(board->boardRect, (BoardRect{7, 8, 500, 250}));
    for (int k = 0; k < kObjectKindCount; ++k)
        EXPECT_EQ(board->count(static_cast<ObjectKind>(k)), 0);
    EXPECT_FALSE(board->isSelected(ObjectKind::Pad, 1));
    EXPECT_FALSE(board->isSelected(ObjectKind::Fill, 800));
    // Entries above the new counts keep what they held.
    EXPECT_EQ(board->pads[1].x, 100);
    EXPECT_EQ(board->texts[2].text.view(), "stale");
}

TEST_F(BoardFileTest, LoadReplacesEntriesOneToCountAndClearsTheSelection) {
    const auto saved = sampleBoard();
    SaveBoardFile(*saved, path());
    auto board = fullBoard();
    board->isSelected(ObjectKind::Track, 600) = true;
    LoadBoardFile(*board, path());
    // The expected board is a full one with entry 1 of each table replaced. Entries from 2 up keep
    // the old values, including texts[2], because the "stale" text of the saved board never
    // reaches the file. No flag is set here, so the selected track 600 must have been cleared.
    auto expected = fullBoard();
    expected->boardRect = saved->boardRect;
    for (int k = 0; k < kObjectKindCount; ++k) expected->count(static_cast<ObjectKind>(k)) = 1;
    expected->texts[1] = saved->texts[1];
    expected->comps[1] = saved->comps[1];
    expected->tracks[1] = saved->tracks[1];
    expected->pads[1] = saved->pads[1];
    expected->vias[1] = saved->vias[1];
    expected->fills[1] = saved->fills[1];
    EXPECT_TRUE(sameBoard(*board, *expected));
}

TEST_F(BoardFileTest, BytesAfterTheLastRecordAreIgnored) {
    const auto saved = sampleBoard();
    SaveBoardFile(*saved, path());
    // One byte more than the counts account for. The loader goes by the counts and must not insist
    // on an exact file size.
    putFile(path("longer.trx"), fileBytes(path()) + QByteArray(1, '\x5A'));
    auto exact = std::make_unique<BoardModel>();
    auto longer = std::make_unique<BoardModel>();
    LoadBoardFile(*exact, path());
    LoadBoardFile(*longer, path("longer.trx"));
    EXPECT_TRUE(sameBoard(*exact, *longer));
}

TEST_F(BoardFileTest, EveryShortFileFailsAndChangesNothing) {
    const auto saved = sampleBoard();
    SaveBoardFile(*saved, path());
    const QByteArray whole = fileBytes(path());
    const auto before = fullBoard();
    before->isSelected(ObjectKind::Via, 3) = true;
    // Tries each cut from 0 to 103 of the 104 bytes, so the file ends once at every position in
    // the header and in each kind of record.
    for (int length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        putFile(path("short.trx"), whole.left(length));
        // A new copy for each length keeps one failing case from spoiling the comparisons after
        // it.
        auto board = std::make_unique<BoardModel>(*before);
        try {
            LoadBoardFile(*board, path("short.trx"));
            // Reached only when the load returns normally. Without it a short file that was
            // accepted would be reported just through the board comparison.
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.boxText(), QStringLiteral("Read beyond end of file."));
        }
        EXPECT_TRUE(sameBoard(*board, *before));
    }
}

TEST_F(BoardFileTest, MissingFileIsReportedAndChangesNothing) {
    auto board = sampleBoard();
    const auto before = sampleBoard();
    EXPECT_EQ(ioErrorOf([&] { LoadBoardFile(*board, path("missing.trx")); }), "File not found");
    EXPECT_TRUE(sameBoard(*board, *before));
}

TEST_F(BoardFileTest, FailedReadInTheMiddleChangesNothing) {
    const auto saved = fullBoard();
    SaveBoardFile(*saved, path());
    auto board = sampleBoard();
    const auto before = sampleBoard();
    // Lets the reads up to the 500th succeed and then fails with EIO. The file of a full board is
    // needed to get that far, and by then many records have been read, so the loader must not have
    // put them into the board yet.
    FailNthFileOp faults(FileOp::Read, 500, EIO);
    {
        // The faults are in force only inside this block.
        ScopedFileFaults installed(faults);
        EXPECT_EQ(ioErrorOf([&] { LoadBoardFile(*board, path()); }), "I/O error 5");
    }
    // Confirms that the error came from the injected fault and that the load really got as far as
    // the 500th read.
    EXPECT_TRUE(faults.fired());
    EXPECT_TRUE(sameBoard(*board, *before));
}

TEST_F(BoardFileTest, CountsOutsideTheTablesAreRefusedBeforeAnythingChanges) {
    // Counts are in file order. The limits are 25, 200, 600, 150, 150 and 150, and each row breaks
    // at least one. In the last row 25 and 200 are exactly at their limits and pass, and the 601
    // tracks are reported before the negative pad count because the first bad count in file order
    // wins.
    const struct {
        std::array<int16_t, 6> counts;
        const char* message;
    } cases[] = {
        {{26, 0, 0, 0, 0, 0}, "Invalid board file: it holds 26 texts, a board holds at most 25"},
        {{0, 201, 0, 0, 0, 0},
         "Invalid board file: it holds 201 components, a board holds at most 200"},
        {{0, 0, 700, 0, 0, 0},
         "Invalid board file: it holds 700 tracks, a board holds at most 600"},
        {{0, 0, 0, 151, 0, 0}, "Invalid board file: it holds 151 pads, a board holds at most 150"},
        {{0, 0, 0, 0, 151, 0}, "Invalid board file: it holds 151 vias, a board holds at most 150"},
        {{0, 0, 0, 0, 0, 32767},
         "Invalid board file: it holds 32767 fills, a board holds at most 150"},
        {{-1, 0, 0, 0, 0, 0}, "Invalid board file: it holds a negative number of texts (-1)"},
        {{0, 0, 0, 0, 0, -32768},
         "Invalid board file: it holds a negative number of fills (-32768)"},
        {{25, 200, 601, -5, 0, 0},
         "Invalid board file: it holds 601 tracks, a board holds at most 600"},
    };
    const auto before = sampleBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Enough bytes after the header that only the counts can be the reason.
        putFile(path(), header("0200020020002000", c.counts) + QByteArray(70000, '\x01'));
        auto board = sampleBoard();
        EXPECT_EQ(ioErrorOf([&] { LoadBoardFile(*board, path()); }), c.message);
        EXPECT_TRUE(sameBoard(*board, *before));
    }
}

// --- Saving -------------------------------------------------------------------------------

TEST_F(BoardFileTest, SavingReplacesALongerFileWhole) {
    SaveBoardFile(*fullBoard(), path());
    const auto empty = std::make_unique<BoardModel>();
    SaveBoardFile(*empty, path());
    EXPECT_EQ(fileBytes(path()).size(), 20);
    // Nothing besides the board may be left in the directory, so a temporary file used while
    // saving must be gone afterwards.
    EXPECT_EQ(entries(dir_.path()), QStringList{"board.trx"});
}

TEST_F(BoardFileTest, UnwritableTargetsAreReportedAndCreateNothing) {
    const auto board = sampleBoard();
    EXPECT_EQ(ioErrorOf([&] { SaveBoardFile(*board, path("no-folder/board.trx")); }),
              "File not found");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.trx"));
    EXPECT_EQ(ioErrorOf([&] { SaveBoardFile(*board, path("folder.trx")); }), "File access denied");
    EXPECT_EQ(entries(dir_.path()), QStringList{"folder.trx"});
    // The refused save must not have put anything inside the folder that stands in the target's
    // place either.
    EXPECT_TRUE(QDir(path("folder.trx")).isEmpty());
}

TEST_F(BoardFileTest, FailedSaveLeavesTheOldFileIntact) {
    // Each row names the operation, which call of it fails, the error code and the expected
    // message. They follow the course of a save: the check of the target, the first write, a write
    // well into the data, the sync and the final rename.
    const InjectedFailure cases[] = {
        {FileOp::CheckWritable, 1, EACCES, "File access denied"},  // write-protected target
        {FileOp::Write, 1, ENOSPC, "Disk full"},
        {FileOp::Write, 2000, ENOSPC, "Disk full"},
        {FileOp::Sync, 1, ENOSPC, "Disk full"},
        {FileOp::Rename, 1, EIO, "I/O error 5"},
    };
    SaveBoardFile(*sampleBoard(), path());
    const QByteArray old = fileBytes(path());
    // Differs from the old board in content and is far longer (12845 against 104 bytes), so even a
    // partly written result would show in the byte comparison.
    const auto board = fullBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ioErrorWith(c, [&] { SaveBoardFile(*board, path()); }), c.message);
        EXPECT_EQ(fileBytes(path()), old);
        EXPECT_EQ(entries(dir_.path()), QStringList{"board.trx"});
    }
}

}  // namespace
}  // namespace veltrona
