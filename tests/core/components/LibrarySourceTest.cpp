// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "tools/LibrarySource.h"
#include "tools/LibraryTool.h"

namespace veltrona {
namespace {

// Checks a component library in its two forms, text and bytes: text is parsed into components with
// shape records, checked against the rules, encoded, decoded and written back as canonical text.
// Small sources built with Record and Component pin down exact messages, byte layouts and limits.
// ShippedLibraryTest parses the library text from the source tree before each of its tests and
// then examines that data, while LibraryToolTest drives RunLibraryTool on files in a temporary
// directory. Line numbers from the text and offsets from the bytes travel with components and
// records, so a problem can be located in either form.
LibraryRecord Record(ShapeKind kind, std::initializer_list<int16_t> fields, int line = 0) {
    LibraryRecord record;
    record.kind = kind;
    std::size_t i = 0;
    // Fields beyond the list keep their default, so an empty list gives a record of which just the
    // kind matters. The list must not be longer than record.fields; the longest used here is an
    // arc's eight numbers.
    for (const int16_t field : fields) record.fields[i++] = field;
    record.line = line;
    return record;
}

// Leaves the note at its default, empty. The line matters just to tests that check where a problem
// is reported; comparisons with parsed components work without it.
LibraryComponent Component(std::string name, std::vector<LibraryRecord> records, int line = 0) {
    LibraryComponent component;
    component.name = std::move(name);
    component.records = std::move(records);
    component.line = line;
    return component;
}

// Starts from the directory of this source as the compiler saw it and climbs three levels, from
// tests/core/components to the root of the tree. The source tree must therefore still be in place
// when the tests run. lexically_normal folds the ".." parts by text alone, without looking at the
// disk.
std::string ShippedSourcePath() {
    return (std::filesystem::path(__FILE__).parent_path() /
            "../../../components/library/board.lib.txt")
        .lexically_normal()
        .string();
}

// Binary mode keeps line ends and bytes as they are on disk, which the exact comparisons with
// canonical text and encoded bytes need. A file that cannot be opened gives an empty string, the
// same as an empty file, so callers that need the file must test for that.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// ---- Parsing -------------------------------------------------------------------------------

TEST(LibrarySourceTest, ParsesBlocksWithCommentsBlankLinesAndEscapes) {
    // Packs the lexical corner cases into two blocks: a comment after a name, a tab as indent, a
    // plus sign, CRLF line ends, a "#" inside quotes that must not start a comment, both ends of
    // the 16-bit range, the largest radius, and a last "end" with no newline behind it.
    const std::string text =
        "# a library\n"
        "\n"
        "component \"DIP 8\"   # the current component\n"
        "  pad 0 0 4\n"
        "\trect -5 -5 +25 35\n"
        "  arc 11 -9 19 -1 11 -5 19 -5\n"
        "end\n"
        "component \"a\\\"b\\\\c\\x41#\"\r\n"
        "  line 1 2 3 4\r\n"
        "  ellipse -32768 0 32767 0\n"
        "  fill 9 0\n"
        "  pad 1 1 255\n"
        "end";
    LibrarySource source;
    const auto problems = ParseLibraryText(text, source);
    ASSERT_TRUE(problems.empty()) << problems.front().reason;
    ASSERT_EQ(source.components.size(), 2u);

    const LibraryComponent& dip = source.components[0];
    EXPECT_EQ(dip.name, "DIP 8");
    EXPECT_EQ(dip.line, 3);
    ASSERT_EQ(dip.records.size(), 3u);
    EXPECT_EQ(dip.records[0], Record(kShapePad, {0, 0, 4}));
    EXPECT_EQ(dip.records[1], Record(kShapeRectangle, {-5, -5, 25, 35}));
    EXPECT_EQ(dip.records[2], Record(kShapeArc, {11, -9, 19, -1, 11, -5, 19, -5}));
    EXPECT_EQ(dip.records[1].line, 5);

    const LibraryComponent& other = source.components[1];
    EXPECT_EQ(other.name, "a\"b\\cA#");
    ASSERT_EQ(other.records.size(), 4u);
    EXPECT_EQ(other.records[0], Record(kShapeLine, {1, 2, 3, 4}));
    EXPECT_EQ(other.records[1], Record(kShapeEllipse, {-32768, 0, 32767, 0}));
    EXPECT_EQ(other.records[2], Record(kShapeFillPoint, {9, 0}));
    EXPECT_EQ(other.records[3], Record(kShapePad, {1, 1, 255}));
}

TEST(LibrarySourceTest, CommentLinesRightAboveAComponentAreItsNote) {
    const std::string text =
        "# the header: a blank line parts it from the first component\n"
        "\n"
        "# Dimensions: package standard.\n"
        "#\n"
        "#   indented, \"quoted\" # and a hash\n"
        "component \"A\"\n"
        "  # inside the block: dropped\n"
        "  pad 0 0 4\n"
        "end\n"
        "# after the end, then a blank line: dropped\n"
        "\n"
        "component \"B\"\n"
        "end\n"
        "  # indented comment\r\n"
        "component \"C\"\n"
        "end\n";
    LibrarySource source;
    ASSERT_TRUE(ParseLibraryText(text, source).empty());
    ASSERT_EQ(source.components.size(), 3u);
    // One space after the "#" is dropped and further indentation is kept, so "#   indented" keeps
    // two spaces. A bare "#" becomes an empty line within the note, whereas a truly blank line
    // cuts the comment off from the component below it.
    EXPECT_EQ(source.components[0].note,
              "Dimensions: package standard.\n\n  indented, \"quoted\" # and a hash");
    EXPECT_EQ(source.components[0].records.size(), 1u);
    EXPECT_EQ(source.components[1].note, "");
    // Neither the indent before the "#" nor the carriage return at the end of the line gets into
    // the note.
    EXPECT_EQ(source.components[2].note, "indented comment");

    // The canonical text writes each note as "# " lines above its component and reads back
    // the same; notes do not take part in comparing components.
    const std::string canonical = WriteLibraryText(source);
    EXPECT_NE(canonical.find("\n\n# Dimensions: package standard.\n#\n#   indented, \"quoted\" "
                             "# and a hash\ncomponent \"A\"\n  pad 0 0 4\nend\n\ncomponent \"B\"\n"
                             "end\n\n# indented comment\ncomponent \"C\"\n"),
              std::string::npos)
        << canonical;
    LibrarySource again;
    ASSERT_TRUE(ParseLibraryText(canonical, again).empty());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(again.components[i].note, source.components[i].note);
    // Canonical text must be a fixed point: parsing it and writing it again changes nothing. The
    // shipped library is held to the same property.
    EXPECT_EQ(WriteLibraryText(again), canonical);
    LibraryComponent plain = source.components[0];
    plain.note.clear();
    EXPECT_EQ(plain, source.components[0]);
}

// Each text has one mistake and must give exactly one problem, so the parser may not add follow-up
// complaints. After the unquoted name in "component A", for instance, the pad and "end" lines
// below it must not be reported as lying outside a component.
TEST(LibrarySourceTest, SyntaxProblemsNameTheLineTheComponentAndTheReason) {
    struct Case {
        const char* text;
        int line;
        const char* component;
        const char* reason;
    };
    // The component stays empty in a problem until a name has been read successfully. A block
    // still open when the text ends is reported at its opening line, 1, but one cut short by
    // another "component" is reported at that second line, 2, under the name of the block left
    // open.
    const Case cases[] = {
        {"component \"A\"\n  pad 1 2\nend\n", 2, "A", "pad takes 3 numbers (X Y RADIUS), not 2"},
        {"component \"A\"\n  arc 1 2 3 4\nend\n", 2, "A",
         "arc takes 8 numbers (X1 Y1 X2 Y2 X3 Y3 X4 Y4), not 4"},
        {"component \"A\"\n  pad 1 2 256\nend\n", 2, "A",
         "radius: 256 is out of the range 0 .. 255"},
        {"component \"A\"\n  pad 1 2 -1\nend\n", 2, "A", "radius: -1 is out of the range 0 .. 255"},
        {"component \"A\"\n  line 1 2 3 32768\nend\n", 2, "A",
         "y2: 32768 is out of the range -32768 .. 32767"},
        {"component \"A\"\n  fill 1x 2\nend\n", 2, "A", "x: \"1x\" is not a whole number"},
        {"component \"A\"\n  fill 1 \"2\"\nend\n", 2, "A", "y: \"2\" is not a whole number"},
        {"component \"A\"\n  circle 1 2 3\nend\n", 2, "A", "unknown word \"circle\""},
        {"pad 1 2 3\n", 1, "", "a pad record outside a component"},
        {"end\n", 1, "", "\"end\" outside a component"},
        {"component \"A\"\nend now\n", 2, "A", "\"end\" takes nothing after it"},
        {"component A\n  pad 1 2 3\nend\n", 1, "", "\"component\" takes one name in quotes"},
        {"component \"A\n", 1, "", "the name has no closing quote"},
        {"component \"A\\q\"\n", 1, "", "unknown escape \\q in the name"},
        {"component \"A\\x4\"\n", 1, "", "\\x in a name takes two hexadecimal digits"},
        {"component \"A\"\n  pad 1 2 3\n", 1, "A", "the component has no \"end\""},
        {"component \"A\"\ncomponent \"B\"\nend\n", 2, "A",
         "the component has no \"end\" before the next component"},
    };
    for (const Case& c : cases) {
        LibrarySource source;
        const auto problems = ParseLibraryText(c.text, source);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].line, c.line) << c.text;
        EXPECT_EQ(problems[0].component, c.component) << c.text;
        EXPECT_EQ(problems[0].reason, c.reason) << c.text;
    }
}

// ---- Rules ---------------------------------------------------------------------------------

TEST(LibrarySourceTest, EachBrokenRuleIsReportedWhereItIsBroken) {
    struct Case {
        const char* text;
        int line;
        const char* component;
        const char* reason;
    };
    // A 16-bit field breaks the marker rule when either of its two bytes is 101, which is 0x65.
    // 357 is 0x0165 and has it in the low byte, 25900 is 0x652C and has it in the high byte, and
    // -155 becomes 0xFF65 in two's complement. A radius takes a single byte, so there just the
    // value 101 itself is refused.
    const Case cases[] = {
        {"component \"ABCDEFGHIJKL\"\nend\n", 1, "ABCDEFGHIJKL",
         "the name has 12 characters, more than 11"},
        {"component \"\"\nend\n", 1, "", "the name is empty"},
        {"component \"A\"\nend\ncomponent \"B\"\nend\ncomponent \"A\"\nend\n", 5, "A",
         "the name is used before, on line 1"},
        {"component \"A\"\n  pad 101 0 4\nend\n", 2, "A",
         "pad x 101 (0x0065) holds the byte 101 of a start marker"},
        {"component \"A\"\n  rect 0 357 0 0\nend\n", 2, "A",
         "rect y1 357 (0x0165) holds the byte 101 of a start marker"},
        {"component \"A\"\n  line 0 0 -155 0\nend\n", 2, "A",
         "line x2 -155 (0xFF65) holds the byte 101 of a start marker"},
        {"component \"A\"\n  arc 0 0 0 0 0 0 0 25900\nend\n", 2, "A",
         "arc y4 25900 (0x652C) holds the byte 101 of a start marker"},
        {"component \"A\"\n  fill -411 0\nend\n", 2, "A",
         "fill x -411 (0xFE65) holds the byte 101 of a start marker"},
        {"component \"A\"\n  pad 0 0 101\nend\n", 2, "A",
         "pad radius 101 is the byte 101 of a start marker"},
    };
    for (const Case& c : cases) {
        LibrarySource source;
        ASSERT_TRUE(ParseLibraryText(c.text, source).empty()) << c.text;
        const auto problems = CheckLibraryRules(source);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].line, c.line) << c.text;
        EXPECT_EQ(problems[0].component, c.component) << c.text;
        EXPECT_EQ(problems[0].reason, c.reason) << c.text;
    }
}

TEST(LibrarySourceTest, OtherBytesAreFineInTheData) {
    // 100 ("d") and 102 ("f") are fields like any other; so are neighbours of 101.
    LibrarySource source;
    // The values sit right beside the forbidden byte: 356 is 0x0164, 358 is 0x0166, 25855 is
    // 0x64FF, 26112 is 0x6600, -154 is 0xFF66 and -156 is 0xFF64. None has 0x65 in either half, so
    // a check that is one off in either direction fails here.
    ASSERT_TRUE(ParseLibraryText("component \"A\"\n"
                                 "  pad 100 102 102\n"
                                 "  pad 0 0 100\n"
                                 "  line 356 358 25855 26112\n"
                                 "  rect -154 -156 25700 -32768\n"
                                 "end\n",
                                 source)
                    .empty());
    EXPECT_TRUE(CheckLibraryRules(source).empty());
}

TEST(LibrarySourceTest, ThirtyRecordsOfAKindAreFineTheThirtyFirstIsNot) {
    for (const ShapeKind kind :
         {kShapePad, kShapeRectangle, kShapeLine, kShapeEllipse, kShapeArc, kShapeFillPoint}) {
        LibraryComponent component = Component("A", {}, 1);
        for (int i = 1; i <= 30; ++i) component.records.push_back(Record(kind, {1, 2, 3}, i + 1));
        // Adds one record of a different kind, which makes 31 records in total. The source must
        // still pass, because the limit of 30 counts each kind on its own.
        component.records.push_back(Record(kShapeLine == kind ? kShapePad : kShapeLine, {}, 40));
        LibrarySource source{{component}};
        EXPECT_TRUE(CheckLibraryRules(source).empty()) << kind;

        source.components[0].records.push_back(Record(kind, {1, 2, 3}, 41));
        const auto problems = CheckLibraryRules(source);
        ASSERT_EQ(problems.size(), 1u) << kind;
        EXPECT_EQ(problems[0].line, 41);
        EXPECT_EQ(problems[0].reason,
                  "more than 30 " + std::string(RecordKeyword(kind)) + " records");
    }
}

TEST(LibrarySourceTest, MoreThanOneHundredComponentsAreReportedAtTheFirstTooMany) {
    LibrarySource source;
    for (int i = 1; i <= 101; ++i)
        source.components.push_back(Component("C" + std::to_string(i), {}, i));
    // Taking the last one off leaves exactly 100 components, the highest count allowed. C101 then
    // goes back on, and the problem must name it and its line.
    source.components.pop_back();
    EXPECT_TRUE(CheckLibraryRules(source).empty());
    source.components.push_back(Component("C101", {}, 101));
    const auto problems = CheckLibraryRules(source);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 101);
    EXPECT_EQ(problems[0].component, "C101");
    EXPECT_EQ(problems[0].reason, "more than 100 components: the library holds 101");
}

TEST(LibrarySourceTest, LibraryOverTwelveThousandBytesIsReportedAtTheComponentThatPassesIt) {
    // The fullest component the rules allow: 30 records of each kind, 1665 bytes.
    LibraryComponent full;
    for (const ShapeKind kind :
         {kShapePad, kShapeRectangle, kShapeLine, kShapeEllipse, kShapeArc, kShapeFillPoint}) {
        // With the marker and kind bytes counted, a pad takes 6 bytes, a rectangle, line or
        // ellipse 9 each, an arc 17 and a fill point 5. That is 55 for one of each kind, 1650 for
        // thirty of each, and 15 more for the name record and the two markers give 1665.
        for (int i = 0; i < 30; ++i) full.records.push_back(Record(kind, {}));
    }
    LibrarySource source;
    for (int i = 1; i <= 7; ++i) {
        full.name = "F" + std::to_string(i);
        full.line = i * 10;
        source.components.push_back(full);
    }
    // 1 + 7 * 1665 = 11656; a last component of 344 bytes reaches 12000 exactly.
    LibraryComponent last = Component("LAST", {}, 99);
    // Nineteen arcs take 323 bytes and the pad 6; with the 15 bytes that each component costs,
    // this makes the 344 needed to land on the limit.
    for (int i = 0; i < 19; ++i) last.records.push_back(Record(kShapeArc, {}));
    last.records.push_back(Record(kShapePad, {}));
    source.components.push_back(last);
    ASSERT_EQ(LibraryByteSize(source), 12000);
    EXPECT_TRUE(CheckLibraryRules(source).empty());
    EXPECT_EQ(EncodeLibrary(source).size(), 12000u);

    // A fill point is the smallest record, 5 bytes, and takes the total from 12000 to 12005. The
    // problem carries the line of the component, 99, since the size is judged per component and
    // not per record.
    source.components.back().records.push_back(Record(kShapeFillPoint, {}));
    const auto problems = CheckLibraryRules(source);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 99);
    EXPECT_EQ(problems[0].component, "LAST");
    EXPECT_EQ(problems[0].reason,
              "the library passes 12000 bytes with this component: it takes 12005 bytes in all");
}

TEST(LibrarySourceTest, ProblemsAreFormattedWithFileLineComponentAndReason) {
    EXPECT_EQ(FormatLibraryProblem("board.lib.txt", {12, -1, "DIP 8", "the name is empty"}),
              "board.lib.txt:12: component \"DIP 8\": the name is empty");
    EXPECT_EQ(FormatLibraryProblem("board.lib", {0, 345, "A\"\x01", "why"}),
              "board.lib: offset 345: component \"A\\\"\\x01\": why");
    EXPECT_EQ(FormatLibraryProblem("x", {0, -1, "", "why"}), "x: why");
}

// ---- Library bytes -------------------------------------------------------------------------

TEST(LibrarySourceTest, EncodesTheIndexThenTheDataOfEachComponent) {
    // Values are chosen to show the byte order: fields are stored low byte first, so -2 (0xFFFE)
    // becomes FE FF and 258 (0x0102) becomes 02 01. The radius 7 takes one byte. Names are padded
    // with zeros to 11 bytes behind their length.
    const LibrarySource source{{Component("AB", {Record(kShapePad, {-2, 258, 7})}),
                                Component("C", {Record(kShapeFillPoint, {1, 2})})}};
    // clang-format off
    const std::vector<uint8_t> expected = {
        101, 2,   'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0,  // name record "AB"
        101, 1,   'C', 0,   0, 0, 0, 0, 0, 0, 0, 0, 0,  // name record "C"
        100,                                            // "d"
        101, 1,   0xFE, 0xFF, 2, 1, 7, 102,             // "e", pad, "f"
        101, 6,   1,   0,   2, 0,   102,                // "e", fill point, "f"
    };
    // clang-format on
    EXPECT_EQ(EncodeLibrary(source), expected);
    EXPECT_EQ(LibraryByteSize(source), static_cast<int>(expected.size()));

    LibrarySource decoded;
    ASSERT_TRUE(DecodeLibrary(expected, decoded).empty());
    EXPECT_EQ(decoded, source);
    // A component's offset is that of its name record in the index, not of its data, so the second
    // one is at 13.
    EXPECT_EQ(decoded.components[1].offset, 13);
    // Two name records end at 26, where the "d" stands; the start marker follows at 27 and the
    // first record at 28.
    EXPECT_EQ(decoded.components[0].records[0].offset, 28);
}

TEST(LibrarySourceTest, DecodingStopsAtTheFirstPlaceThatLeavesTheStructure) {
    // The cases below count on this layout of 37 bytes: name records at 0 and 13, the index end at
    // 26, A's start marker at 27, its pad from 28 to 33 and its end marker at 34, then B's two
    // markers at 35 and 36. Changing this source shifts the offsets in the table.
    const std::vector<uint8_t> good =
        EncodeLibrary({{Component("A", {Record(kShapePad, {1, 2, 3})}), Component("B", {})}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int offset;
        const char* component;
        const char* reason;
    };
    auto with = [&](std::size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto cut = [&](std::size_t size) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size));
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // A problem in the index has no component name, while one in the data names the component
    // being read. An incomplete record is reported where it starts: cutting at 31 leaves half a
    // pad, and the offset is 28. A missing marker is reported at the place where it was due.
    const std::vector<Case> cases = {
        {"empty", {}, 0, "", "the file ends before the end of the index (byte 100, \"d\")"},
        {"stray index byte", with(13, 7), 13, "", "byte 7 outside a name record"},
        {"long name", with(1, 12), 0, "", "a name length of 12, more than 11"},
        {"cut name record", cut(20), 13, "", "the file ends inside a name record"},
        {"no data", cut(27), 27, "A", "the file ends before the component's data"},
        {"no start marker", with(27, 0), 27, "A",
         "byte 0 where the component's start marker (101) belongs"},
        {"unknown kind", with(28, 7), 28, "A", "byte 7 is no record kind"},
        {"cut record", cut(31), 28, "A", "the file ends inside a pad record"},
        {"no end marker", with(34, 101), 34, "A",
         "a start marker (101) before the component's end marker (102)"},
        {"last without end", cut(36), 36, "B",
         "the file ends before the component's end marker (102)"},
        {"trailing bytes", trailing, 37, "", "bytes after the data of the last component: 1"},
    };
    ASSERT_EQ(good.size(), 37u);
    for (const Case& c : cases) {
        LibrarySource source;
        const auto problems = DecodeLibrary(c.bytes, source);
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0].offset, c.offset) << c.what;
        EXPECT_EQ(problems[0].component, c.component) << c.what;
        EXPECT_EQ(problems[0].reason, c.reason) << c.what;
    }
}

TEST(LibrarySourceTest, CanonicalTextRoundTripsThroughTheLibraryBytes) {
    // The name mixes a quote, a backslash and the byte 0xE9, which lies outside ASCII and must be
    // written as \xE9. The arc comes before the pad to show that records keep their given order
    // and are not sorted by kind.
    const LibrarySource source{
        {Component("x\"\\\xE9", {Record(kShapeArc, {1, -2, 3, -4, 5, -6, 7, -8}),
                                 Record(kShapePad, {0, 0, 255})}),
         Component("EMPTY", {})}};
    const std::string text = WriteLibraryText(source);
    EXPECT_NE(
        text.find("\ncomponent \"x\\\"\\\\\\xE9\"\n  arc 1 -2 3 -4 5 -6 7 -8\n  pad 0 0 255\nend\n"
                  "\ncomponent \"EMPTY\"\nend\n"),
        std::string::npos)
        << text;
    LibrarySource parsed;
    ASSERT_TRUE(ParseLibraryText(text, parsed).empty());
    EXPECT_EQ(parsed, source);
    LibrarySource decoded;
    ASSERT_TRUE(DecodeLibrary(EncodeLibrary(parsed), decoded).empty());
    EXPECT_EQ(WriteLibraryText(decoded), text);
}

// ---- The shipped library -------------------------------------------------------------------

class ShippedLibraryTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. Parse problems are first reported one by one as
    // non-fatal failures, so a single run lists them in full; the fatal assertion after the loop
    // then keeps the test body from running on a half-read source.
    void SetUp() override {
        text = ReadText(ShippedSourcePath());
        ASSERT_FALSE(text.empty()) << ShippedSourcePath();
        const auto problems = ParseLibraryText(text, source);
        for (const auto& problem : problems)
            ADD_FAILURE() << FormatLibraryProblem("board.lib.txt", problem);
        ASSERT_TRUE(problems.empty());
    }
    // Returns a pointer into source, or null when no component has the name. It stays valid as
    // long as the component list is not changed, and callers must check it before use.
    const LibraryComponent* find(std::string_view name) const {
        for (const auto& component : source.components) {
            if (component.name == name) return &component;
        }
        return nullptr;
    }
    std::string text;
    LibrarySource source;
};

TEST_F(ShippedLibraryTest, KeepsEveryRule) {
    const auto problems = CheckLibraryRules(source);
    for (const auto& problem : problems)
        ADD_FAILURE() << FormatLibraryProblem("board.lib.txt", problem);
    EXPECT_LE(LibraryByteSize(source), kLibraryMaxBytes);
}

// Recounts limits and sizes with its own arithmetic, so that a mistake in CheckLibraryRules or
// LibraryByteSize cannot hide itself. It also demands things of the shipped data that the rule
// check accepts without: a note, at least two pads and clear space between pads.
TEST_F(ShippedLibraryTest, EveryComponentKeepsTheFormatAndNoTwoPadsTouch) {
    // Counted here from the records themselves, apart from CheckLibraryRules.
    EXPECT_LE(source.components.size(), 100u);
    int bytes = 1;  // the "d" ending the index
    std::set<std::string> names;
    for (const auto& component : source.components) {
        SCOPED_TRACE(component.name);
        EXPECT_GE(component.name.size(), 1u);
        EXPECT_LE(component.name.size(), 11u);
        EXPECT_TRUE(names.insert(component.name).second) << "named twice";
        EXPECT_FALSE(component.note.empty()) << "no note of where the dimensions come from";
        bytes += 13 + 2;  // name record, "e" and "f"
        // Sized by the last kind so that a kind can serve directly as the index.
        std::array<int, kShapeFillPoint + 1> perKind{};
        std::vector<std::array<int, 3>> pads;
        for (const auto& record : component.records) {
            ++perKind[record.kind];
            const int fields = RecordFieldCount(record.kind);
            // One byte for the kind and two for each field, less one for a pad because its radius
            // is a single byte: 1 + 2 * 3 - 1 = 6 for a pad, 1 + 2 * 8 = 17 for an arc.
            bytes += 1 + 2 * fields - (record.kind == kShapePad ? 1 : 0);
            for (int f = 0; f < fields; ++f) {
                // The cast to unsigned gives the two bytes as they are stored, so the shift below
                // yields 0 to 255 for negative fields too.
                const auto u = static_cast<uint16_t>(record.fields[static_cast<std::size_t>(f)]);
                const bool radius = record.kind == kShapePad && f == 2;
                EXPECT_NE(u & 0xFF, 101) << "line " << record.line << " field " << f;
                if (!radius) EXPECT_NE(u >> 8, 101) << "line " << record.line << " field " << f;
            }
            if (record.kind == kShapePad) {
                pads.push_back({record.fields[0], record.fields[1], record.fields[2]});
            }
        }
        for (int kind = kShapePad; kind <= kShapeFillPoint; ++kind) EXPECT_LE(perKind[kind], 30);
        EXPECT_GE(pads.size(), 2u);
        // Copper circles of radius r around their centres: apart when the centres are farther
        // than the two radii together (touching is too close to etch).
        for (std::size_t i = 0; i < pads.size(); ++i) {
            EXPECT_GE(pads[i][2], 3) << "pad " << i + 1 << " too small to drill";
            for (std::size_t j = i + 1; j < pads.size(); ++j) {
                // Compares squares and so needs no square root. Two pads of radius 4 at a distance
                // of 10 give 100 against 64 and pass; at a distance of 8 both sides are 64 and the
                // strict comparison fails. Differences can reach 65535, whose square does not fit
                // 32 bits, hence the 64-bit types.
                const int64_t dx = pads[i][0] - pads[j][0], dy = pads[i][1] - pads[j][1];
                const int64_t reach = pads[i][2] + pads[j][2];
                EXPECT_GT(dx * dx + dy * dy, reach * reach)
                    << "pads " << i + 1 << " and " << j + 1 << " overlap";
            }
        }
    }
    EXPECT_LE(bytes, 12000);
    // The total counted by hand here must agree with the library's own function, not merely stay
    // below the limit.
    EXPECT_EQ(bytes, LibraryByteSize(source));
}

TEST_F(ShippedLibraryTest, HoldsTheHobbyistsPartsWithTheirKeyDimensions) {
    // Pad centres, in board units, of parts whose spacing is easy to get wrong.
    struct Case {
        const char* name;
        // One board unit is 0.254 mm, as 60 units for 15.24 mm show, so dimensions are rounded to
        // the nearest unit: 4.88 mm is 19.2 units, stored as 19, which is 4.83 mm.
        std::vector<std::array<int, 3>> pads;  // x, y, radius; the first ones of the component
    } const cases[] = {
        {"HEADER 1X2", {{0, 0, 4}, {10, 0, 4}}},
        {"HEADER 1X10", {{0, 0, 4}, {10, 0, 4}, {20, 0, 4}, {30, 0, 4}, {40, 0, 4}, {50, 0, 4},
                         {60, 0, 4}, {70, 0, 4}, {80, 0, 4}, {90, 0, 4}}},
        {"HC-49", {{0, 0, 5}, {19, 0, 5}}},  // 4.88 mm as 4.83
        {"DIP 4", {{0, 0, 4}, {0, 10, 4}, {30, 10, 4}, {30, 0, 4}}},
        {"HEADER 2X5", {{0, 0, 4}, {0, 10, 4}, {10, 0, 4}, {10, 10, 4}}},
        {"TO-220 FLAT", {{0, 0, 4}, {10, 0, 4}, {20, 0, 4}, {10, -66, 9}}},  // hole 16.76 mm back
        {"RELAY SRD", {{0, 0, 6}, {8, -24, 6}, {8, 24, 6}, {56, -24, 6}, {56, 24, 6}}},
        {"ELKO 16MM", {{0, 0, 5}, {30, 0, 5}}},
        {"BRIDGE KBL", {{0, 0, 6}, {20, 0, 6}, {40, 0, 6}, {60, 0, 6}}},
        {"DO-201AD", {{0, 0, 6}, {60, 0, 6}}},  // 15.24 mm
        {"FUSE 5X20", {{0, 0, 6}, {89, 0, 6}}},  // 22.6 mm as 22.61
        {"7SEG 0.56IN", {{0, 0, 4}, {10, 0, 4}, {20, 0, 4}, {30, 0, 4}, {40, 0, 4}, {40, -60, 4}}},
    };
    for (const Case& c : cases) {
        const LibraryComponent* component = find(c.name);
        ASSERT_NE(component, nullptr) << c.name;
        std::vector<std::array<int, 3>> pads;
        for (const auto& record : component->records) {
            // Collects pads in record order and stops at the number the case lists, so further
            // pads of a component go unchecked. If the component has fewer, the shorter list makes
            // the comparison fail.
            if (record.kind == kShapePad && pads.size() < c.pads.size()) {
                pads.push_back({record.fields[0], record.fields[1], record.fields[2]});
            }
        }
        EXPECT_EQ(pads, c.pads) << c.name;
    }
    for (const char* name :
         {"DIP 6", "HEADER 2X3", "HEADER 2X8", "HEADER 2X10", "BOX HDR 2X5", "TO-126", "POT 9MM",
          "POT 16MM", "TRIM 3296W", "TRIM 6MM", "RELAY DIP", "DC JACK", "USB-B", "TERM 4",
          "TERM 2 3.5", "TERM 3 3.5", "BUZZER 12MM", "ELKO 12.5MM", "ELKO 18MM", "BRIDGE DIP4",
          "BRIDGE RND", "FUSE TR5", "TRANSFORMER", "SLIDE SPDT", "RES STAND", "DIODE STAND",
          "CHOKE 8.7MM"}) {
        EXPECT_NE(find(name), nullptr) << name;
    }
}

TEST_F(ShippedLibraryTest, IsInTheCanonicalFormAndRoundTripsExactly) {
    // The shipped text must match the writer's output byte for byte. An edit by hand that changes
    // the spacing, or adds a comment the parser drops, such as one inside a block, makes this fail
    // even though the data is still valid.
    EXPECT_EQ(WriteLibraryText(source), text);
    LibrarySource decoded;
    ASSERT_TRUE(DecodeLibrary(EncodeLibrary(source), decoded).empty());
    EXPECT_EQ(decoded, source);
    // board.lib keeps no comments: with the source's notes put back, the text is the same.
    ASSERT_EQ(decoded.components.size(), source.components.size());
    for (std::size_t i = 0; i < decoded.components.size(); ++i) {
        EXPECT_TRUE(decoded.components[i].note.empty());
        // Equality ignores notes, so the comparison above passes without them, but the writer does
        // print them. They have to be copied back by position before the texts can match.
        decoded.components[i].note = source.components[i].note;
    }
    EXPECT_EQ(WriteLibraryText(decoded), text);
}

TEST_F(ShippedLibraryTest, HoldsTheCommonPartsWithPinOneAtTheReferencePoint) {
    for (const char* name :
         {"DIP 8",     "DIP 14",   "DIP 16",     "DIP 18",      "DIP 20",   "DIP 24",    "DIP 28",
          "DIP 24W",   "DIP 28W",  "HEADER 1X2", "HEADER 1X10", "RES 300",  "RES 400",   "RES 500",
          "CDISC 100", "CBOX 200", "ELKO 5MM",   "ELKO 6.3MM",  "ELKO 8MM", "ELKO 10MM", "DO-35",
          "DO-41",     "LED 3MM",  "LED 5MM",    "TO-92",       "TO-220",   "HC-49",     "TRIM",
          "TERM 2",    "TERM 3",   "PUSHBUTTON"}) {
        EXPECT_NE(find(name), nullptr) << name;
    }
    // Applies to the whole library, not just to the names above: the first record must be a pad at
    // 0, 0. A new component that begins with its outline fails here even if its pads are right.
    for (const auto& component : source.components) {
        ASSERT_FALSE(component.records.empty()) << component.name;
        const LibraryRecord& first = component.records.front();
        EXPECT_EQ(first.kind, kShapePad) << component.name;
        EXPECT_EQ(first.fields[0], 0) << component.name;
        EXPECT_EQ(first.fields[1], 0) << component.name;
    }
    const LibraryComponent* dip = find("DIP 8");
    ASSERT_NE(dip, nullptr);
    int pads = 0;
    for (const auto& record : dip->records) pads += record.kind == kShapePad ? 1 : 0;
    EXPECT_EQ(pads, 8);
}

// For each fill point, looks for at least one rectangle in the same component that encloses it
// with the margin. A component without fill points passes untouched; one with a fill point but no
// rectangle fails.
TEST_F(ShippedLibraryTest, EveryFillPointLiesWellInsideARectangleOfItsComponent) {
    // A seed two units inside its rectangle stays inside at every scale, so a flood never
    // leaves the outline.
    for (const auto& component : source.components) {
        for (const auto& fill : component.records) {
            if (fill.kind != kShapeFillPoint) continue;
            bool enclosed = false;
            for (const auto& rect : component.records) {
                if (rect.kind != kShapeRectangle) continue;
                // The corners of a rectangle may be given in either order, so they are sorted
                // first. For corners 8, -5 and 32, 5 the seed must lie within 10 to 30 in x and -3
                // to 3 in y; a rectangle less than 4 units wide or high can hold none.
                const int x1 = std::min(rect.fields[0], rect.fields[2]);
                const int x2 = std::max(rect.fields[0], rect.fields[2]);
                const int y1 = std::min(rect.fields[1], rect.fields[3]);
                const int y2 = std::max(rect.fields[1], rect.fields[3]);
                enclosed = enclosed || (fill.fields[0] >= x1 + 2 && fill.fields[0] <= x2 - 2 &&
                                        fill.fields[1] >= y1 + 2 && fill.fields[1] <= y2 - 2);
            }
            EXPECT_TRUE(enclosed) << component.name << " line " << fill.line;
        }
    }
}

// Feeds the encoded bytes to ReadComponentLibrary and LoadComponentShape and compares the result
// with the source, so encoder and reader must agree on the format without DecodeLibrary in
// between.
TEST_F(ShippedLibraryTest, ReaderLoadsEachComponentAsTheSourceHasIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.lib"));
    const std::vector<uint8_t> bytes = EncodeLibrary(source);
    {
        // The inner scope closes the file, which flushes buffered data, before the reader opens
        // the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    auto library = std::make_unique<ComponentLibrary>();
    ReadComponentLibrary(*library, path);
    ASSERT_EQ(library->componentCount, static_cast<int>(source.components.size()));
    // One shape serves for each component in turn, so loading must replace what the previous
    // component left behind. The count checks after the records would show leftovers.
    CompShape shape;
    for (const auto& component : source.components) {
        LoadComponentShape(*library, shape, component.name);
        std::array<int, kShapeFillPoint + 1> seen{};
        for (const auto& record : component.records) {
            // Counts the records of this kind so far, which gives the place within the shape's own
            // list. Those places start at 1, unlike the field index f, which starts at 0.
            const int i = ++seen[record.kind];
            const auto check = [&](const auto& list) {
                // Stops a read past the end of the list. Inside a lambda a fatal assertion leaves
                // just the lambda, so the loop goes on to the next record.
                ASSERT_GE(list.count, i) << component.name;
                for (int f = 0; f < RecordFieldCount(record.kind); ++f) {
                    EXPECT_EQ(list.at(f, i), record.fields[static_cast<std::size_t>(f)])
                        << component.name << " line " << record.line;
                }
            };
            switch (record.kind) {
                case kShapePad:
                    check(shape.pads);
                    break;
                case kShapeRectangle:
                    check(shape.rectangles);
                    break;
                case kShapeLine:
                    check(shape.lines);
                    break;
                case kShapeEllipse:
                    check(shape.ellipses);
                    break;
                case kShapeArc:
                    check(shape.arcs);
                    break;
                default:
                    check(shape.fillPoints);
                    break;
            }
        }
        // The checks above show that each source record has arrived; equal counts show that
        // nothing was added.
        EXPECT_EQ(shape.pads.count, seen[kShapePad]) << component.name;
        EXPECT_EQ(shape.rectangles.count, seen[kShapeRectangle]) << component.name;
        EXPECT_EQ(shape.lines.count, seen[kShapeLine]) << component.name;
        EXPECT_EQ(shape.ellipses.count, seen[kShapeEllipse]) << component.name;
        EXPECT_EQ(shape.arcs.count, seen[kShapeArc]) << component.name;
        EXPECT_EQ(shape.fillPoints.count, seen[kShapeFillPoint]) << component.name;
    }
}

// ---- The tool ------------------------------------------------------------------------------

class LibraryToolTest : public ::testing::Test {
protected:
    std::string path(const char* name) const {
        return dir.filePath(QString::fromLatin1(name)).toStdString();
    }
    void writeFile(const std::string& name, std::string_view bytes) {
        std::ofstream file(name, std::ios::binary);
        file << bytes;
    }
    // Empties both streams first, so out and err hold the output of the latest call alone. Read
    // them before calling run again. The exit codes seen below are 0 for success, 1 for a file or
    // library problem and 2 for wrong arguments.
    int run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return RunLibraryTool(args, out, err);
    }
    QTemporaryDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(LibraryToolTest, BuildDumpAndCheckAGoodSource) {
    LibrarySource source{
        {Component("R", {Record(kShapePad, {0, 0, 5}), Record(kShapePad, {40, 0, 5}),
                         Record(kShapeRectangle, {8, -5, 32, 5})})}};
    const std::string text = WriteLibraryText(source);
    writeFile(path("lib.txt"), text);

    ASSERT_EQ(run({"build", path("lib.txt"), path("board.lib")}), 0) << err.str();
    EXPECT_EQ(ReadText(path("board.lib")),
              std::string(reinterpret_cast<const char*>(EncodeLibrary(source).data()),
                          EncodeLibrary(source).size()));

    // Dump must give back exactly the text that build was fed. That works because the text came
    // from WriteLibraryText and has no notes, which the bytes could not carry.
    ASSERT_EQ(run({"dump", path("board.lib")}), 0) << err.str();
    EXPECT_EQ(out.str(), text);

    EXPECT_EQ(run({"check", path("board.lib")}), 0) << err.str();
    // The 37 bytes are 13 for the name record, 1 for the index end, 2 markers, two pads of 6 and a
    // rectangle of 9.
    EXPECT_EQ(out.str(),
              path("board.lib") + ": every rule kept; components: 1, bytes: 37 of 12000\n");
    // The same command takes the text form as well as the built library.
    EXPECT_EQ(run({"check", path("lib.txt")}), 0) << err.str();
}

TEST_F(LibraryToolTest, BuildRefusesASourceThatBreaksARuleAndWritesNothing) {
    writeFile(path("bad.txt"), "component \"DIP 8\"\n  pad 0 0 4\n  pad 357 0 4\nend\n");
    EXPECT_EQ(run({"build", path("bad.txt"), path("board.lib")}), 1);
    EXPECT_EQ(err.str(), path("bad.txt") +
                             ":3: component \"DIP 8\": pad x 357 (0x0165) holds the byte 101 of a "
                             "start marker\n");
    // A failed build must leave no output file behind, so the rules have to be checked before the
    // target is created.
    EXPECT_FALSE(std::filesystem::exists(path("board.lib")));
    EXPECT_EQ(run({"check", path("bad.txt")}), 1);
}

TEST_F(LibraryToolTest, CheckFindsTheRulesBrokenInALibraryFile) {
    // EncodeLibrary writes this source although it breaks two rules, which is how a bad library
    // file can be made here. The radius 101 equals the start marker, but decoding still works
    // since a record's length follows from its kind. Problems come in component order: the pad of
    // the first A, then the repeated name of the second.
    const LibrarySource source{
        {Component("A", {Record(kShapePad, {0, 0, 101})}), Component("A", {})}};
    const std::vector<uint8_t> bytes = EncodeLibrary(source);
    writeFile(path("board.lib"),
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(run({"check", path("board.lib")}), 1);
    EXPECT_EQ(
        err.str(),
        path("board.lib") +
            ": offset 28: component \"A\": pad radius 101 is the byte 101 of a start marker\n" +
            path("board.lib") +
            ": offset 13: component \"A\": the name is used before, at offset 0\n");
}

TEST_F(LibraryToolTest, DumpRefusesBytesThatAreNoLibrary) {
    // The byte "e" is 101, which opens a name record, but the other 12 bytes are absent. The dump
    // must print nothing to out, not even a partial text.
    writeFile(path("board.lib"), "e");
    EXPECT_EQ(run({"dump", path("board.lib")}), 1);
    EXPECT_EQ(err.str(), path("board.lib") + ": offset 0: the file ends inside a name record\n");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(LibraryToolTest, FileErrorsAndWrongArguments) {
    EXPECT_EQ(run({"dump", path("none.lib")}), 1);
    EXPECT_EQ(err.str(), "veltrona-libtool: " + path("none.lib") + ": File not found\n");
    EXPECT_EQ(run({}), 2);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
    // Build needs both a source and a target path; with one it is a usage error, found before the
    // file x is looked for. An unknown command such as "format" counts as the same kind of error.
    EXPECT_EQ(run({"build", path("x")}), 2);
    EXPECT_EQ(run({"format", path("x")}), 2);
}

}  // namespace
}  // namespace veltrona
