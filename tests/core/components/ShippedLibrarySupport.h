// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shipped component library for tests: its text source, parsed, and the board.lib bytes
// built from it, read into a ComponentLibrary as start-up reads the real file.

#include <gtest/gtest.h>

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/LibrarySource.h"
#include "core/components/ShapeDrawingTestSupport.h"

namespace veltrona::testing {

inline std::string ShippedSourcePath() {
    return (std::filesystem::path(__FILE__).parent_path() /
            "../../../components/library/board.lib.txt")
        .lexically_normal()
        .string();
}

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Parses the shipped source into `source`; a test failure when it does not parse.
inline void parseShippedSource(LibrarySource& source) {
    const std::string text = ReadText(ShippedSourcePath());
    ASSERT_FALSE(text.empty()) << ShippedSourcePath();
    const auto problems = ParseLibraryText(text, source);
    for (const auto& problem : problems)
        ADD_FAILURE() << FormatLibraryProblem("board.lib.txt", problem);
    ASSERT_TRUE(problems.empty());
}

/// Reads the board.lib built from the shipped source into `library`.
inline void readShippedLibrary(ComponentLibrary& library) {
    LibrarySource source;
    parseShippedSource(source);
    const std::vector<uint8_t> bytes = EncodeLibrary(source);
    readLibrary(library, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size())));
}

}  // namespace veltrona::testing
