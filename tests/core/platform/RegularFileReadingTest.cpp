// SPDX-License-Identifier: GPL-3.0-or-later
// Every reader refuses what is not a regular file at once, names what it is and changes
// nothing. Each read runs on a thread with a deadline: a reader that waits on a FIFO is
// released by opening the FIFO's other end, and the case fails instead of hanging.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "components/ComponentLibrary.h"
#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"

namespace veltrona {
namespace {

using namespace testing;

/// Runs `read` with a 5-second deadline and returns its IoError message ("<no error>" when it
/// read). Past the deadline the FIFO at `fifo` (if any) is opened for writing so a waiting
/// reader returns, and "<hung>" is returned.
std::string messageWithin5s(const std::function<void()>& read, const QString& fifo) {
    auto result = std::async(std::launch::async, [&] { return ioErrorOf(read); });
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return result.get();
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    result.wait();
    return "<hung>";
}

/// A socket file bound at `path`; the descriptor is closed by the destructor.
struct BoundSocket {
    explicit BoundSocket(const QString& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path)) return;
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    bool bound = false;
};

struct Reader {
    const char* name;
    /// Reads `path` into state of its own and returns whether that state is as before.
    std::function<bool(const QString& path, std::string& message, const QString& fifo)> run;
};

const Reader kReaders[] = {
    {"board file",
     [](const QString& path, std::string& message, const QString& fifo) {
         auto board = std::make_unique<BoardModel>();
         board->trackCount = 1;
         board->tracks[1] = TrackSegment{1, 2, 3, 4, 5};
         const auto before = std::make_unique<BoardModel>(*board);
         message = messageWithin5s([&] { LoadBoardFile(*board, path); }, fifo);
         return board->trackCount == 1 && board->tracks[1].x2 == before->tracks[1].x2 &&
                board->tracks[1].width == 5;
     }},
    {"library",
     [](const QString& path, std::string& message, const QString& fifo) {
         auto library = std::make_unique<ComponentLibrary>();
         library->componentCount = 1;
         library->names[1] = "KEPT";
         library->fileSize = 9;
         message = messageWithin5s([&] { ReadComponentLibrary(*library, path); }, fifo);
         return library->componentCount == 1 && library->names[1] == "KEPT" &&
                library->fileSize == 9;
     }},
    {"configuration",
     [](const QString& path, std::string& message, const QString& fifo) {
         ColorSet colors;
         colors.boardColor = 0x00123456;
         DisplaySwitches display;
         display.showComponents = false;
         PrintSettings print;
         print.printerDpi = 1234;
         const ColorSet colorsBefore = colors;
         message = messageWithin5s([&] { ReadConfiguration(path, {colors, display, print}); },
                                   fifo);
         return colors == colorsBefore && !display.showComponents && print.printerDpi == 1234;
     }},
};

TEST(RegularFilesOnly, EveryReaderRefusesAFifoADeviceAFolderAndASocketAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.trx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString folder = dir.filePath("folder.trx");
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    const QString socketPath = dir.filePath("socket.trx");
    const BoundSocket socket(socketPath);
    ASSERT_TRUE(socket.bound);

    const struct {
        QString path;
        const char* what;
    } files[] = {
        {fifo, "a FIFO"},
        {QStringLiteral("/dev/zero"), "a character device"},
        {folder, "a folder"},
        {socketPath, "a socket"},
    };
    for (const Reader& reader : kReaders) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(reader.name) + " on " + file.path.toStdString());
            std::string message;
            const auto started = std::chrono::steady_clock::now();
            EXPECT_TRUE(reader.run(file.path, message, fifo)) << "nothing changes";
            EXPECT_EQ(message, file.path.toStdString() + " is " + file.what +
                                   ", not a regular file");
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        }
    }
    EXPECT_EQ(entries(dir.path()), (QStringList{"folder.trx", "pipe.trx", "socket.trx"}));
}

TEST(RegularFilesOnly, ALinkToAFifoIsRefusedAndARegularFileBehindALinkIsRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString toFifo = dir.filePath("board.cfg");
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    std::string message;
    EXPECT_TRUE(kReaders[2].run(toFifo, message, fifo));
    EXPECT_EQ(message, toFifo.toStdString() + " is a FIFO, not a regular file");

    const QString real = dir.filePath("real.bin");
    putFile(real, QByteArray::fromHex("3412"));
    const QString link = dir.filePath("link.bin");
    ASSERT_TRUE(QFile::link(real, link));
    BinaryReader reader(link);
    EXPECT_EQ(reader.readI16(), 0x1234);
}

TEST(RegularFilesOnly, ReadsGoOnBlockingAfterTheNonBlockingOpen) {
    // The descriptor's O_NONBLOCK is cleared after the check: a large file reads whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.bin");
    putFile(path, QByteArray(1 << 20, '\x5A'));
    BinaryReader reader(path);
    QByteArray all(1 << 20, '\0');
    reader.read(all.data(), static_cast<std::size_t>(all.size()));
    EXPECT_EQ(all, QByteArray(1 << 20, '\x5A'));
    EXPECT_TRUE(reader.atEnd());
}

TEST(RegularFilesOnly, MessageNamesEachKind) {
    const struct {
        unsigned mode;
        const char* message;
    } cases[] = {
        {S_IFIFO | 0644, "x is a FIFO, not a regular file"},
        {S_IFCHR | 0644, "x is a character device, not a regular file"},
        {S_IFBLK | 0644, "x is a block device, not a regular file"},
        {S_IFDIR | 0755, "x is a folder, not a regular file"},
        {S_IFSOCK | 0755, "x is a socket, not a regular file"},
        {S_IFLNK | 0777, "x is a symbolic link, not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notRegularFileMessage(QStringLiteral("x"), c.mode), c.message);
    }
}

}  // namespace
}  // namespace veltrona
