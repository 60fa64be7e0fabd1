// SPDX-License-Identifier: GPL-3.0-or-later
// veltrona-libtool: builds, dumps and checks the component library board.lib.
#include <iostream>
#include <string>
#include <vector>

#include "tools/LibraryTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return veltrona::RunLibraryTool(args, std::cout, std::cerr);
}
