// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/LibraryTool.h"

#include <QString>

#include "tools/LibrarySource.h"
#include "platform/BinaryFile.h"

namespace veltrona {

namespace {

constexpr const char* kUsage =
    "usage: veltrona-libtool build SOURCE OUTPUT   make a board.lib of a text source\n"
    "       veltrona-libtool dump LIBRARY          write a board.lib as text\n"
    "       veltrona-libtool check FILE            check a board.lib or a text source\n";

// The command line's words arrive in the local 8-bit encoding, so they are decoded here for the
// file classes; messages keep using the undecoded std::string.
QString PathOf(const std::string& name) {
    return QString::fromLocal8Bit(name);
}

/// The error of a file, its name in front: "board.lib: File not found".
[[noreturn]] void Rethrow(const std::string& name, const IoError& error) {
    throw IoError(name + ": " + error.what());
}

// Sizes the buffer from the open file and fills it with a single read. An IoError from any step
// leaves with the file's name in front, so callers need not add it.
std::vector<uint8_t> ReadWholeFile(const std::string& name) {
    try {
        BinaryReader file(PathOf(name));
        std::vector<uint8_t> bytes(static_cast<std::size_t>(file.size()));
        file.read(bytes.data(), bytes.size());
        file.close();
        return bytes;
    } catch (const IoError& error) {
        Rethrow(name, error);
    }
}

// commit() comes last: when the opening or the write throws, it is never reached, and the error
// goes on with the file's name in front.
void WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    try {
        BinaryWriter file(PathOf(name));
        file.write(bytes.data(), bytes.size());
        file.commit();
    } catch (const IoError& error) {
        Rethrow(name, error);
    }
}

// The view borrows the vector's memory without copying, so `bytes` must outlive it and stay
// unchanged while it is in use.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Only the first byte decides. An empty file is not a library file, so Check() handles it as a
// text source; the emptiness test also has to precede front().
bool IsLibraryFile(const std::vector<uint8_t>& bytes) {
    return !bytes.empty() && (bytes.front() == kStartMarker || bytes.front() == kIndexEnd);
}

/// Reports the problems; true when there were none.
bool Report(const std::string& name, const std::vector<LibraryProblem>& problems,
            std::ostream& err) {
    for (const LibraryProblem& problem : problems) {
        err << FormatLibraryProblem(name, problem) << '\n';
    }
    return problems.empty();
}

/// Reads a text source and checks it; true when it is well formed and keeps every rule.
bool LoadSource(const std::string& name, const std::vector<uint8_t>& bytes, LibrarySource& source,
                std::ostream& err) {
    // The && stops at the first failing stage: the rules are checked only on a source that parsed
    // without problems, never on a partly filled one.
    return Report(name, ParseLibraryText(AsText(bytes), source), err) &&
           Report(name, CheckLibraryRules(source), err);
}

int Build(const std::string& sourceName, const std::string& outputName, std::ostream& err) {
    LibrarySource source;
    // The temporary vector lives until LoadSource() has returned, which covers the text view made
    // of it. On a problem the output has not been opened yet.
    if (!LoadSource(sourceName, ReadWholeFile(sourceName), source, err)) return 1;
    WriteWholeFile(outputName, EncodeLibrary(source));
    return 0;
}

int Dump(const std::string& name, std::ostream& out, std::ostream& err) {
    LibrarySource source;
    // Only decoding problems stop a dump. The rules are not checked here, so a library that
    // decodes but breaks one can still be written as text.
    if (!Report(name, DecodeLibrary(ReadWholeFile(name), source), err)) return 1;
    out << WriteLibraryText(source);
    return 0;
}

int Check(const std::string& name, std::ostream& out, std::ostream& err) {
    const std::vector<uint8_t> bytes = ReadWholeFile(name);
    LibrarySource source;
    // Both branches end in CheckLibraryRules(), and only if the decoding or parsing before it
    // reported nothing.
    const bool good = IsLibraryFile(bytes) ? Report(name, DecodeLibrary(bytes, source), err) &&
                                                 Report(name, CheckLibraryRules(source), err)
                                           : LoadSource(name, bytes, source, err);
    if (!good) return 1;
    out << name << ": every rule kept; components: " << source.components.size()
        << ", bytes: " << LibraryByteSize(source) << " of " << kLibraryMaxBytes << '\n';
    return 0;
}

}  // namespace

int RunLibraryTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? std::string() : args.front();
    // The command itself is not counted: "build a b" has 2 operands. Each branch below tests this
    // count before it indexes args[1] or args[2].
    const std::size_t operands = args.empty() ? 0 : args.size() - 1;
    try {
        if (command == "build" && operands == 2) return Build(args[1], args[2], err);
        if (command == "dump" && operands == 1) return Dump(args[1], out, err);
        if (command == "check" && operands == 1) return Check(args[1], out, err);
    } catch (const IoError& error) {
        err << "veltrona-libtool: " << error.what() << '\n';
        return 1;
    }
    err << kUsage;
    return 2;
}

}  // namespace veltrona
