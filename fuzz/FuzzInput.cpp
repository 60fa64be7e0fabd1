#include "FuzzInput.h"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace veltrona::fuzz {

namespace {

std::string makeScratchFolder() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/veltrona-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

const std::string& scratchPath() {
    // Never destroyed: the exit handler that removes the folder runs after the statics' own
    // destructors.
    static const std::string& path = *new std::string([] {
        std::string made = makeScratchFolder();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchPath(), ignored);
        });
        return made;
    }());
    return path;
}

}  // namespace

const QString& scratchFolder() {
    static const QString folder = QFile::decodeName(QByteArray::fromStdString(scratchPath()));
    return folder;
}

QString writeInput(const char* name, const uint8_t* data, std::size_t size) {
    const std::string path = scratchPath() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "Property broken: %s\n", what);
    std::abort();
}

}  // namespace veltrona::fuzz
