// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/LibrarySource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace veltrona {

namespace {

// Converts component libraries between readable text, a structure in memory and library bytes.
// ParseLibraryText and DecodeLibrary both fill a LibrarySource, one from words and numbers, the
// other from bytes; WriteLibraryText and EncodeLibrary turn it back into either form. The two
// readers judge form alone, so CheckLibraryRules has to run on their result before it is encoded.
// Record layout comes from RecordFieldCount, RecordByteSize and IsByteField, which the readers,
// the writers and the checks share and which must agree with one another. Problems are collected
// as values carrying a line or an offset, and FormatLibraryProblem turns them into messages.
constexpr std::array<ShapeKind, 6> kRecordKinds = {kShapePad,     kShapeRectangle, kShapeLine,
                                                   kShapeEllipse, kShapeArc,       kShapeFillPoint};

// Takes an int so that a raw byte from a file can be tested before it is cast to ShapeKind. The
// test relies on the record kinds being consecutive values from kShapePad to kShapeFillPoint.
bool IsRecordKind(int kind) noexcept {
    return kind >= kShapePad && kind <= kShapeFillPoint;
}

/// Name of field f of a record, as the problems call it.
std::string_view FieldName(ShapeKind kind, int f) noexcept {
    // Rectangles, lines and ellipses use the first four names, an arc all eight. There is no
    // bounds check, so f must stay below RecordFieldCount(kind).
    static constexpr std::array<std::string_view, 8> corners = {"x1", "y1", "x2", "y2",
                                                                "x3", "y3", "x4", "y4"};
    if (kind == kShapePad || kind == kShapeFillPoint) {
        // A fill point has two fields and so never reaches "radius".
        static constexpr std::array<std::string_view, 3> point = {"x", "y", "radius"};
        return point[static_cast<std::size_t>(f)];
    }
    return corners[static_cast<std::size_t>(f)];
}

/// The field's range in the file: a pad's radius is one unsigned byte, the rest 16-bit.
bool IsByteField(ShapeKind kind, int f) noexcept {
    // The number limits in ParseLibraryText, the marker check, the encoder and the decoder all ask
    // this predicate. RecordByteSize subtracts one byte for the same field, so a change here needs
    // the matching change there.
    return kind == kShapePad && f == 2;
}

// Produces the escapes that Tokenize resolves: a quote or backslash gets a backslash before it,
// and bytes outside 32 .. 126 become \x with two digits. A newline in a name turns into \x0A and
// so cannot split the line it is written on.
std::string Quoted(std::string_view name) {
    std::string text = "\"";
    for (const char c : name) {
        // Where char is signed, a byte such as 0xE9 would be negative and give a bad index into
        // hex below. As unsigned it yields the digits E and 9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 32 || byte > 126) {
            static constexpr char hex[] = "0123456789ABCDEF";
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text + '"';
}

// Shows the two's complement bits as four digits, which makes an offending byte visible: 357 gives
// 0x0165 and -155 gives 0xFF65.
std::string Hex16(int16_t value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto u = static_cast<uint16_t>(value);
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += hex[(u >> shift) & 0xF];
    return text;
}

// ---- Text source ---------------------------------------------------------------------------

/// One word of a source line: plain, or a quoted name with its escapes resolved.
struct Token {
    std::string text;
    // Tells the name "end" in quotes from the keyword end, and keeps a quoted number from being
    // accepted as a number.
    bool quoted = false;
};

/// Splits a line into words, dropping the comment; returns a reason when the line is broken.
std::string Tokenize(std::string_view line, std::vector<Token>& tokens) {
    // The caller reuses one vector for all lines. When a reason is returned, the vector may hold
    // the words before the break, so the caller has to drop the line.
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // A "#" inside a quoted name does not get here, because the loop for names consumes it
            // as an ordinary character.
            break;
        } else if (c == '"') {
            Token token{"", true};
            ++i;
            for (;;) {
                if (i >= line.size()) return "the name has no closing quote";
                const char d = line[i++];
                if (d == '"') break;
                if (d != '\\') {
                    token.text += d;
                    continue;
                }
                // A backslash as the last character of the line leaves nothing to escape, so the
                // name counts as unclosed.
                if (i >= line.size()) return "the name has no closing quote";
                const char e = line[i++];
                if (e == '"' || e == '\\') {
                    token.text += e;
                } else if (e == 'x') {
                    unsigned value = 0;
                    const char* first = line.data() + i;
                    // The range is clipped to the line, so \x close to its end cannot read beyond
                    // it.
                    const char* last = line.data() + std::min(i + 2, line.size());
                    const auto [end, error] = std::from_chars(first, last, value, 16);
                    // from_chars also succeeds on a single digit, so the end position is compared
                    // too: in \x4G it stops after the 4 and the escape is refused.
                    if (error != std::errc() || end != first + 2) {
                        return "\\x in a name takes two hexadecimal digits";
                    }
                    token.text += static_cast<char>(value);
                    i += 2;
                } else {
                    return std::string("unknown escape \\") + e + " in the name";
                }
            }
            // An empty name "" still becomes a token. It passes the parser and is reported by
            // CheckLibraryRules.
            tokens.push_back(std::move(token));
        } else {
            Token token;
            // A quote ends a plain word just as a blank does, so component"A" splits into the same
            // two tokens as component "A".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"') {
                token.text += line[i++];
            }
            tokens.push_back(std::move(token));
        }
    }
    return {};
}

/// Reads a whole number in [low, high]; returns a reason when it is none or out of range.
std::string ParseNumber(const Token& token, int low, int high, int16_t& value) {
    // Wider than the target type, so that 70000 is reported as out of range rather than wrapping.
    // A number too big even for long long is reported as not being a whole number.
    long long number = 0;
    std::string_view text = token.text;
    // from_chars does not accept a leading plus, so "+5" is read as "5". A lone "+" keeps its sign
    // and fails below.
    if (!token.quoted && text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end position must be the end of the word: "1.5" parses as 1 but stops at the point, and
    // is refused.
    if (token.quoted || text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return "\"" + token.text + "\" is not a whole number";
    }
    if (number < low || number > high) {
        return token.text + " is out of the range " + std::to_string(low) + " .. " +
               std::to_string(high);
    }
    // Loses nothing as long as the caller's limits lie within 16 bits; the ones in use are 0 ..
    // 255 and -32768 .. 32767.
    value = static_cast<int16_t>(number);
    return {};
}

// The result means something only when found is true, since kShapePad is also what an unknown word
// returns.
ShapeKind KindOfKeyword(std::string_view word, bool& found) noexcept {
    for (const ShapeKind kind : kRecordKinds) {
        if (RecordKeyword(kind) == word) {
            found = true;
            return kind;
        }
    }
    found = false;
    return kShapePad;
}

// Builds the upper-case field list for the message about a wrong number of fields, such as "X Y
// RADIUS" for a pad.
std::string FieldList(ShapeKind kind) {
    std::string list;
    for (int f = 0; f < RecordFieldCount(kind); ++f) {
        if (f > 0) list += ' ';
        for (const char c : FieldName(kind, f)) {
            list += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return list;
}

// The limits are spelled out as plain text here, so changing one of the library constants means
// editing this header as well. Every line starts with "#", which lets the parser pass over it as a
// comment.
constexpr std::string_view kHeader =
    "# Veltrona component library: the source of board.lib.\n"
    "#\n"
    "# One block per component, from   component \"NAME\"   to   end   (names of 1 to 11\n"
    "# characters). Between them one record a line, in board units (1/100 inch) from the\n"
    "# component's reference point (pin 1), y growing downwards:\n"
    "#   pad X Y RADIUS                 a round pad, filled (RADIUS 0 .. 255)\n"
    "#   rect X1 Y1 X2 Y2               a rectangle outline by two opposite corners\n"
    "#   line X1 Y1 X2 Y2               a line\n"
    "#   ellipse X1 Y1 X2 Y2            the outline of the ellipse in that box\n"
    "#   arc X1 Y1 X2 Y2 X3 Y3 X4 Y4    the part of the ellipse in box X1 Y1 X2 Y2 that runs\n"
    "#                                  counter-clockwise on the screen from the ray through\n"
    "#                                  X3 Y3 to the ray through X4 Y4 (rays from its centre)\n"
    "#   fill X Y                       floods the area around X Y up to the outline\n"
    "# A library holds at most 100 components and 12000 bytes, a component at most 30\n"
    "# records of one kind, and no number may hold the byte 101 (101, 357, -155, ...).\n"
    "# Text after \"#\" is a comment. This file is in the canonical form that\n"
    "# \"veltrona library show\" writes; \"veltrona library build\" makes board.lib of it.\n";

// ---- Library bytes -------------------------------------------------------------------------

void PutWord(std::vector<uint8_t>& bytes, int16_t value) {
    // The low byte goes first, the order in which DecodeLibrary puts the value together: 357 is
    // 0x0165 and is stored as 0x65, 0x01. Converting to unsigned first keeps the bit pattern of
    // negative values.
    const auto u = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
}

LibraryProblem At(int offset, std::string component, std::string reason) {
    return LibraryProblem{0, offset, std::move(component), std::move(reason)};
}

}  // namespace

int RecordFieldCount(ShapeKind kind) noexcept {
    switch (kind) {
        case kShapePad:
            return 3;
        case kShapeArc:
            return 8;
        case kShapeFillPoint:
            return 2;
        case kShapeRectangle:
        case kShapeLine:
        case kShapeEllipse:
            return 4;
        // A kind that is no record has no fields, so loops over its fields do not run.
        default:
            return 0;
    }
}

// Gives 6 bytes for a pad, 9 for a rectangle, line or ellipse, 17 for an arc and 5 for a fill
// point. DecodeLibrary relies on this size for its bounds check before it reads the fields.
int RecordByteSize(ShapeKind kind) noexcept {
    // Every field is two bytes but a pad's radius.
    return 1 + 2 * RecordFieldCount(kind) - (kind == kShapePad ? 1 : 0);
}

std::string_view RecordKeyword(ShapeKind kind) noexcept {
    switch (kind) {
        case kShapePad:
            return "pad";
        case kShapeRectangle:
            return "rect";
        case kShapeLine:
            return "line";
        case kShapeEllipse:
            return "ellipse";
        case kShapeArc:
            return "arc";
        case kShapeFillPoint:
            return "fill";
        default:
            return {};
    }
}

// Works line by line with two pieces of state: the open component, and whether a block with a
// broken first line is being skipped. A bad line is reported and left out, and parsing goes on, so
// one run can report many problems and source still receives the parts that were good.
std::vector<LibraryProblem> ParseLibraryText(std::string_view text, LibrarySource& source) {
    source = LibrarySource{};
    std::vector<LibraryProblem> problems;
    LibraryComponent* open = nullptr;  // The component whose "end" is still to come.
    bool skipping = false;             // Inside a block whose "component" line is broken.
    std::vector<Token> tokens;
    std::string note;  // The comment lines since the last line that was not one.
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t stop = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(start, stop - start);
        // When no newline is left this moves start past the end and finishes the loop. A text that
        // ends in a newline does not produce an extra empty line.
        start = stop + 1;
        ++lineNumber;

        // Copied before the line is handled, so a problem raised on this line names the component
        // that was open when the line began.
        const std::string component = open ? open->name : std::string();
        auto problem = [&](std::string reason) {
            problems.push_back(LibraryProblem{lineNumber, -1, component, std::move(reason)});
        };
        if (std::string broken = Tokenize(line, tokens); !broken.empty()) {
            problem(std::move(broken));
            continue;
        }
        if (tokens.empty()) {
            if (const std::size_t hash = line.find_first_not_of(" \t\r");
                hash != std::string_view::npos && line[hash] == '#') {
                // Strips the "#", one space and any carriage return. Further spaces stay, which
                // keeps indentation inside a note.
                std::string_view comment = line.substr(hash + 1);
                if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
                while (!comment.empty() && comment.back() == '\r') comment.remove_suffix(1);
                if (!note.empty()) note += '\n';
                note += comment;
            } else {
                // A blank line cuts a comment off from what follows. This is what keeps the file
                // header from becoming the note of the first component.
                note.clear();
            }
            continue;
        }
        // Any line that reaches this point uses up the note, and only a "component" line keeps it.
        // The clear afterwards is needed because a moved-from string has an unspecified value.
        std::string lineNote = std::move(note);
        note.clear();
        const Token& word = tokens.front();

        if (!word.quoted && word.text == "component") {
            if (open) problem("the component has no \"end\" before the next component");
            open = nullptr;
            // Exactly one quoted name must follow: component R1 and component "A" "B" both start a
            // skipped block, whose records are then passed over instead of each being reported as
            // outside a component.
            skipping = tokens.size() != 2 || !tokens[1].quoted;
            if (skipping) {
                // Built by hand because the problem lambda would name the component that was open
                // before this line.
                problems.push_back(
                    LibraryProblem{lineNumber, -1, {}, "\"component\" takes one name in quotes"});
                continue;
            }
            source.components.push_back(
                LibraryComponent{tokens[1].text, {}, lineNumber, -1, std::move(lineNote)});
            // The pointer stays valid until the next push_back, which may move the components;
            // open is set anew right after each one.
            open = &source.components.back();
        } else if (!word.quoted && word.text == "end") {
            // The "end" of a skipped block is accepted silently. With extra words after it, "end"
            // is reported but still closes the block.
            if (!open && !skipping) {
                problem("\"end\" outside a component");
            } else if (tokens.size() != 1) {
                problem("\"end\" takes nothing after it");
            }
            open = nullptr;
            skipping = false;
        } else {
            bool found = false;
            const ShapeKind kind = word.quoted ? kShapePad : KindOfKeyword(word.text, found);
            // A quoted first word leaves found false and is reported here too. The test comes
            // before the one for skipping, so unknown words are reported even inside a skipped
            // block.
            if (!found) {
                problem("unknown word \"" + word.text + "\"");
                continue;
            }
            if (skipping) continue;
            if (!open) {
                problem("a " + word.text + " record outside a component");
                continue;
            }
            const int count = RecordFieldCount(kind);
            if (static_cast<int>(tokens.size()) - 1 != count) {
                problem(word.text + " takes " + std::to_string(count) + " numbers (" +
                        FieldList(kind) + "), not " + std::to_string(tokens.size() - 1));
                continue;
            }
            LibraryRecord record{kind, {}, lineNumber, -1};
            bool good = true;
            // Stops at the first bad field, so a record gives at most one problem, and it is
            // stored only when all its fields were read.
            for (int f = 0; f < count && good; ++f) {
                const bool byte = IsByteField(kind, f);
                std::string broken =
                    ParseNumber(tokens[static_cast<std::size_t>(f) + 1], byte ? 0 : -32768,
                                byte ? 255 : 32767, record.fields[static_cast<std::size_t>(f)]);
                if (!broken.empty()) {
                    problem(std::string(FieldName(kind, f)) + ": " + broken);
                    good = false;
                }
            }
            if (good) open->records.push_back(record);
        }
    }
    // No later line can report the last open block, so it is reported here with the line on which
    // it began.
    if (open) {
        problems.push_back(
            LibraryProblem{open->line, -1, open->name, "the component has no \"end\""});
    }
    return problems;
}

std::string WriteLibraryText(const LibrarySource& source) {
    std::string text(kHeader);
    for (const LibraryComponent& component : source.components) {
        // The blank line is needed for reading the text back: without it the parser would take the
        // header comment as part of the first component's note.
        text += '\n';
        // Allowing start to equal the size keeps an empty last line of a note. The note "a", empty
        // line, "b" is written as "# a", "#", "# b".
        for (std::size_t start = 0; !component.note.empty() && start <= component.note.size();) {
            const std::size_t end = std::min(component.note.find('\n', start), component.note.size());
            const std::string_view comment =
                std::string_view(component.note).substr(start, end - start);
            text += comment.empty() ? "#\n" : "# " + std::string(comment) + "\n";
            start = end + 1;
        }
        text += "component " + Quoted(component.name) + "\n";
        for (const LibraryRecord& record : component.records) {
            text += "  ";
            text += RecordKeyword(record.kind);
            for (int f = 0; f < RecordFieldCount(record.kind); ++f) {
                text += ' ';
                text += std::to_string(record.fields[static_cast<std::size_t>(f)]);
            }
            text += '\n';
        }
        text += "end\n";
    }
    return text;
}

// Has to count what EncodeLibrary writes. That includes kNameRecordSize, which must equal the
// marker, the length byte and the kLibraryMaxNameLength name bytes written there.
int LibraryByteSize(const LibrarySource& source) noexcept {
    int size = 1;  // The "d".
    for (const LibraryComponent& component : source.components) {
        size += kNameRecordSize + 2;  // The name record, the "e" and the "f".
        for (const LibraryRecord& record : component.records) size += RecordByteSize(record.kind);
    }
    return size;
}

std::vector<LibraryProblem> CheckLibraryRules(const LibrarySource& source) {
    std::vector<LibraryProblem> problems;
    const int totalSize = LibraryByteSize(source);
    const int componentCount = static_cast<int>(source.components.size());
    std::map<std::string, const LibraryComponent*> firstWithName;
    // A running total that starts with the index end byte, as in LibraryByteSize. It finds the
    // component at which the limit is passed, while totalSize supplies the figure for the message.
    int size = 1;
    bool sizeReported = false;
    for (int c = 0; c < componentCount; ++c) {
        const LibraryComponent& component = source.components[static_cast<std::size_t>(c)];
        auto problem = [&](int line, int offset, std::string reason) {
            problems.push_back(LibraryProblem{line, offset, component.name, std::move(reason)});
        };
        auto componentProblem = [&](std::string reason) {
            problem(component.line, component.offset, std::move(reason));
        };

        // Equality reports the excess once, at the first component too many: with a limit of 100,
        // c is 100 at the 101st.
        if (c == kLibraryMaxNames) {
            componentProblem("more than " + std::to_string(kLibraryMaxNames) +
                             " components: the library holds " + std::to_string(componentCount));
        }
        if (component.name.empty()) componentProblem("the name is empty");
        if (component.name.size() > kLibraryMaxNameLength) {
            componentProblem("the name has " + std::to_string(component.name.size()) +
                             " characters, more than " + std::to_string(kLibraryMaxNameLength));
        }
        // emplace leaves an existing entry alone, so a third use of a name is also reported
        // against the first. The stored pointers refer into source, which does not change here.
        const auto [before, isFirst] = firstWithName.emplace(component.name, &component);
        if (!isFirst) {
            const LibraryComponent& first = *before->second;
            componentProblem(first.line > 0
                                 ? "the name is used before, on line " + std::to_string(first.line)
                                 : "the name is used before, at offset " +
                                       std::to_string(first.offset));
        }

        std::array<int, kShapeFillPoint + 1> perKind{};
        size += kNameRecordSize + 2;
        for (const LibraryRecord& record : component.records) {
            // Has to come before perKind is indexed, since the array ends at kShapeFillPoint.
            if (!IsRecordKind(record.kind)) {
                problem(record.line, record.offset,
                        "record kind " + std::to_string(record.kind) + " is no shape record");
                continue;
            }
            size += RecordByteSize(record.kind);
            // Reports once per kind and component, at the first record over the limit, however
            // many follow.
            if (++perKind[record.kind] == kShapeMaxRecords + 1) {
                problem(record.line, record.offset,
                        "more than " + std::to_string(kShapeMaxRecords) + " " +
                            std::string(RecordKeyword(record.kind)) + " records");
            }
            for (int f = 0; f < RecordFieldCount(record.kind); ++f) {
                const int16_t value = record.fields[static_cast<std::size_t>(f)];
                const auto u = static_cast<uint16_t>(value);
                const std::string field = std::string(RecordKeyword(record.kind)) + " " +
                                          std::string(FieldName(record.kind, f)) + " " +
                                          std::to_string(value);
                if (IsByteField(record.kind, f)) {
                    if (u == kStartMarker) {
                        problem(record.line, record.offset,
                                field + " is the byte 101 of a start marker");
                    }
                } else if ((u & 0xFF) == kStartMarker || (u >> 8) == kStartMarker) {
                    // Both halves of the word are tested: 357 is 0x0165 with 101 as its low byte,
                    // and 25856 is 0x6500 with 101 as its high byte. DecodeLibrary steps over
                    // fields by their size, so such a value still decodes and is reported only
                    // here.
                    problem(record.line, record.offset,
                            field + " (" + Hex16(value) + ") holds the byte 101 of a start marker");
                }
            }
        }
        if (size > kLibraryMaxBytes && !sizeReported) {
            componentProblem("the library passes " + std::to_string(kLibraryMaxBytes) +
                             " bytes with this component: it takes " + std::to_string(totalSize) +
                             " bytes in all");
            sizeReported = true;
        }
    }
    return problems;
}

// Writes two passes over the components in the same order, first the names and then the data.
// Nothing in the data refers back to a name, so position alone links the two.
std::vector<uint8_t> EncodeLibrary(const LibrarySource& source) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(LibraryByteSize(source)));
    for (const LibraryComponent& component : source.components) {
        // The cut keeps the stored length within the fixed name field. Two long names that differ
        // only after the cut would come out the same, one reason to run CheckLibraryRules first.
        const std::size_t length =
            std::min<std::size_t>(component.name.size(), kLibraryMaxNameLength);
        bytes.push_back(kStartMarker);
        bytes.push_back(static_cast<uint8_t>(length));
        for (std::size_t i = 0; i < kLibraryMaxNameLength; ++i) {
            bytes.push_back(i < length ? static_cast<uint8_t>(component.name[i]) : uint8_t{0});
        }
    }
    bytes.push_back(kIndexEnd);
    for (const LibraryComponent& component : source.components) {
        bytes.push_back(kStartMarker);
        for (const LibraryRecord& record : component.records) {
            bytes.push_back(record.kind);
            for (int f = 0; f < RecordFieldCount(record.kind); ++f) {
                const int16_t value = record.fields[static_cast<std::size_t>(f)];
                if (IsByteField(record.kind, f)) {
                    bytes.push_back(static_cast<uint8_t>(value));
                } else {
                    PutWord(bytes, value);
                }
            }
        }
        bytes.push_back(kComponentEnd);
    }
    return bytes;
}

// Reads the index first, creating one component per name record, then fills them in that order
// from the data. It stops at the first fault, and source then keeps what was read up to there.
std::vector<LibraryProblem> DecodeLibrary(std::span<const uint8_t> bytes, LibrarySource& source) {
    source = LibrarySource{};
    const int size = static_cast<int>(bytes.size());
    auto byteAt = [&](int offset) { return bytes[static_cast<std::size_t>(offset)]; };
    int offset = 0;
    for (;;) {
        // Every byte is read behind a size check like this one, because byteAt has none. Empty
        // input ends here with offset 0.
        if (offset >= size) {
            return {At(offset, {}, "the file ends before the end of the index (byte 100, \"d\")")};
        }
        const uint8_t byte = byteAt(offset);
        if (byte == kIndexEnd) {
            ++offset;
            break;
        }
        if (byte != kStartMarker) {
            return {At(offset, {}, "byte " + std::to_string(byte) + " outside a name record")};
        }
        // Checking for the whole record at once covers the length byte and the name bytes read
        // below.
        if (offset + kNameRecordSize > size) {
            return {At(offset, {}, "the file ends inside a name record")};
        }
        const int length = byteAt(offset + 1);
        if (length > kLibraryMaxNameLength) {
            return {At(offset, {},
                       "a name length of " + std::to_string(length) + ", more than " +
                           std::to_string(kLibraryMaxNameLength))};
        }
        LibraryComponent component;
        // Takes exactly the stored number of bytes, so a zero byte within the name is kept and the
        // filler behind it is dropped.
        component.name.assign(reinterpret_cast<const char*>(bytes.data()) + offset + 2,
                              static_cast<std::size_t>(length));
        component.offset = offset;
        source.components.push_back(std::move(component));
        offset += kNameRecordSize;
    }

    for (LibraryComponent& component : source.components) {
        const std::string& name = component.name;
        if (offset >= size) return {At(offset, name, "the file ends before the component's data")};
        if (byteAt(offset) != kStartMarker) {
            return {At(offset, name,
                       "byte " + std::to_string(byteAt(offset)) +
                           " where the component's start marker (101) belongs")};
        }
        ++offset;
        for (;;) {
            if (offset >= size) {
                return {At(offset, name, "the file ends before the component's end marker (102)")};
            }
            const uint8_t kind = byteAt(offset);
            if (kind == kComponentEnd) {
                ++offset;
                break;
            }
            if (kind == kStartMarker) {
                return {At(offset, name,
                           "a start marker (101) before the component's end marker (102)")};
            }
            // Must precede the cast to ShapeKind, so that the field count and size below belong to
            // a real record kind.
            if (!IsRecordKind(kind)) {
                return {At(offset, name, "byte " + std::to_string(kind) + " is no record kind")};
            }
            LibraryRecord record{static_cast<ShapeKind>(kind), {}, 0, offset};
            // One check for the whole record lets the loop below read its fields without testing
            // each offset.
            if (offset + RecordByteSize(record.kind) > size) {
                return {At(offset, name,
                           "the file ends inside a " + std::string(RecordKeyword(record.kind)) +
                               " record")};
            }
            int at = offset + 1;
            for (int f = 0; f < RecordFieldCount(record.kind); ++f) {
                int16_t& value = record.fields[static_cast<std::size_t>(f)];
                if (IsByteField(record.kind, f)) {
                    value = byteAt(at++);
                } else {
                    // Joins the low byte and the high byte, then reinterprets the result as
                    // signed: 0x65, 0xFF gives 0xFF65, which is -155.
                    value = static_cast<int16_t>(byteAt(at) | (byteAt(at + 1) << 8));
                    at += 2;
                }
            }
            component.records.push_back(record);
            offset = at;
        }
    }
    // Each component has taken its data up to its end marker, so whatever is left belongs to none
    // of them.
    if (offset < size) {
        return {At(offset, {},
                   "bytes after the data of the last component: " + std::to_string(size - offset))};
    }
    return {};
}

std::string FormatLibraryProblem(std::string_view fileName, const LibraryProblem& problem) {
    std::string text(fileName);
    // A line takes precedence over an offset. Offset 0 is a real place, the first byte, so -1
    // stands for unknown and a problem with neither shows just the file name.
    if (problem.line > 0) {
        text += ":" + std::to_string(problem.line);
    } else if (problem.offset >= 0) {
        text += ": offset " + std::to_string(problem.offset);
    }
    text += ": ";
    if (!problem.component.empty()) text += "component " + Quoted(problem.component) + ": ";
    return text + problem.reason;
}

}  // namespace veltrona
