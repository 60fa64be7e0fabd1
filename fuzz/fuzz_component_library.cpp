// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: ReadComponentLibrary on any bytes, then LoadComponentShape of every indexed
// name and of names that are not in the index. Reading either succeeds or throws IoError;
// loading a shape never fails, never takes more than 30 records of a kind and never reads
// outside the file's bytes. Reading succeeds exactly when the second decoder
// (LayoutDecoders.h) finds the file valid; then the index (count, every name, every data
// offset) and every indexed component's records equal what that decoder read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "LayoutDecoders.h"
#include "components/ComponentLibrary.h"
#include "platform/BinaryFile.h"

using namespace veltrona;

namespace {

bool shapeWithinLimits(const CompShape& shape) noexcept {
    for (const int count :
         {int(shape.pads.count), int(shape.lines.count), int(shape.rectangles.count),
          int(shape.ellipses.count), int(shape.arcs.count), int(shape.fillPoints.count)}) {
        if (count < 0 || count > kShapeMaxRecords) return false;
    }
    for (int i = 1; i <= shape.pads.count; ++i) {
        if (shape.pads.at(2, i) < 0 || shape.pads.at(2, i) > 255) return false;
    }
    return true;
}

bool shapeEmpty(const CompShape& shape) noexcept {
    return shape.pads.count == 0 && shape.lines.count == 0 && shape.rectangles.count == 0 &&
           shape.ellipses.count == 0 && shape.arcs.count == 0 && shape.fillPoints.count == 0;
}

void loadAndCheck(ComponentLibrary& library, CompShape& shape, std::string_view name) {
    LoadComponentShape(library, shape, name);
    fuzz::require(shapeWithinLimits(shape), "shape lists within 30 entries");
    if (FindComponentIndex(library, name) == 0) {
        fuzz::require(shapeEmpty(shape), "a name not in the index gives an empty shape");
    }
}

/// Whether the shape holds the records the second decoder read, list by list.
bool matchesLayout(const CompShape& shape, const fuzz::layout::Shape& decoded) {
    const auto same = [](const auto& list, const std::vector<std::vector<int16_t>>& records) {
        if (list.count != static_cast<int>(records.size())) return false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            for (std::size_t f = 0; f < records[i].size(); ++f) {
                if (list.at(static_cast<int>(f), static_cast<int>(i + 1)) != records[i][f]) {
                    return false;
                }
            }
        }
        return true;
    };
    // Kind codes 1 .. 6: pad, rectangle, line, ellipse, arc, fill point.
    return same(shape.pads, decoded.lists[0]) && same(shape.rectangles, decoded.lists[1]) &&
           same(shape.lines, decoded.lists[2]) && same(shape.ellipses, decoded.lists[3]) &&
           same(shape.arcs, decoded.lists[4]) && same(shape.fillPoints, decoded.lists[5]);
}

/// The records the second decoder expects for `name`: those after the data marker of the
/// first index entry of that name, none when no indexed entry has it or it has no marker.
fuzz::layout::Shape expectedShape(const fuzz::layout::Library& decoded, const uint8_t* data,
                                  std::size_t size, std::string_view name) {
    for (std::size_t j = 0; j < 100; ++j) {
        const std::string entry = j < decoded.names.size() ? decoded.names[j] : std::string();
        if (entry != name) continue;
        if (j >= decoded.names.size() || j >= decoded.markers.size()) return {};
        return fuzz::layout::decodeShape(data, size, decoded.markers[j]);
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static auto library = std::make_unique<ComponentLibrary>();
    static auto shape = std::make_unique<CompShape>();
    *library = ComponentLibrary{};

    const QString input = fuzz::writeInput("board.lib", data, size);
    try {
        ReadComponentLibrary(*library, input);
    } catch (const IoError&) {
        fuzz::require(!fuzz::layout::decodeLibrary(data, size).valid,
                      "a library the second decoder reads whole is read");
        // What was read before the failure stays, within its limits; shapes still load.
        fuzz::require(library->componentCount >= 0 && library->componentCount <= kLibraryMaxNames,
                      "componentCount within 0 .. 100 after a failure");
        loadAndCheck(*library, *shape, "DIP 8");
        return 0;
    }
    fuzz::require(library->fileSize == static_cast<int64_t>(size), "the whole file is held");
    const fuzz::layout::Library decoded = fuzz::layout::decodeLibrary(data, size);
    fuzz::require(decoded.valid, "a library that is read is valid to the second decoder");
    fuzz::require(library->componentCount == static_cast<int>(decoded.names.size()),
                  "componentCount is the second decoder's");
    for (int i = 1; i <= kLibraryMaxNames; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::string expected = k < decoded.names.size() ? decoded.names[k] : std::string();
        fuzz::require(library->names[static_cast<std::size_t>(i)].view() == expected,
                      "every index name is the second decoder's");
    }
    for (int i = 1; i <= kLibraryMaxMarkers; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const int expected = k < decoded.markers.size() ? decoded.markers[k] : 0;
        fuzz::require(library->dataOffsets[static_cast<std::size_t>(i)] == expected,
                      "every data offset is the second decoder's");
    }
    for (int i = 1; i <= library->componentCount; ++i) {
        const std::string name(library->names[static_cast<std::size_t>(i)].view());
        LoadComponentShape(*library, *shape, name);
        fuzz::require(matchesLayout(*shape, expectedShape(decoded, data, size, name)),
                      "every component's records are the second decoder's");
    }
    fuzz::require(library->componentCount >= 0 && library->componentCount <= kLibraryMaxNames,
                  "componentCount within 0 .. 100");
    for (int i = 1; i <= kLibraryMaxNames; ++i) {
        fuzz::require(library->names[static_cast<std::size_t>(i)].size() <= kLibraryMaxNameLength,
                      "names of at most 11 characters");
        if (i > library->componentCount) {
            fuzz::require(library->names[static_cast<std::size_t>(i)].empty(),
                          "names beyond componentCount are empty");
        }
    }
    for (int i = 1; i <= kLibraryMaxMarkers; ++i) {
        const int16_t offset = library->dataOffsets[static_cast<std::size_t>(i)];
        fuzz::require(offset >= 0 && offset <= library->fileSize, "data offsets inside the file");
    }

    for (int i = 1; i <= library->componentCount; ++i) {
        const std::string name(library->names[static_cast<std::size_t>(i)].view());
        loadAndCheck(*library, *shape, name);
    }
    // Names not in the index: empty (finds an empty entry beyond componentCount, or none),
    // unknown, one of 12 characters (never matches an 11-character record), a long one, and
    // every indexed name with one more character.
    loadAndCheck(*library, *shape, "");
    loadAndCheck(*library, *shape, "NOT THERE");
    loadAndCheck(*library, *shape, "TWELVE CHARS");
    loadAndCheck(*library, *shape, std::string(255, 'e'));
    for (int i = 1; i <= library->componentCount; ++i) {
        const std::string longer =
            std::string(library->names[static_cast<std::size_t>(i)].view()) + "f";
        loadAndCheck(*library, *shape, longer);
    }
    return 0;
}
