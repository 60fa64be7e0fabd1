// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace veltrona {

/// The commands of veltrona-libtool, `args` being the words after the program's name:
///   build SOURCE OUTPUT   makes the library file OUTPUT of the text source SOURCE;
///   dump LIBRARY          writes the library file's text source, in the canonical form;
///   check FILE            checks a library file (a file whose first byte is "e" or "d") or a
///                         text source (any other file) against every rule of the format.
/// Problems go to `err`, one a line ("FILE:LINE: component "NAME": REASON"). Returns the exit
/// status: 0 done, 1 a file breaks a rule or cannot be read or written, 2 wrong arguments.
/// `build` writes nothing when the source breaks a rule, and replaces OUTPUT only whole.
int RunLibraryTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace veltrona
