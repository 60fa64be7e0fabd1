// make_busy_board: writes the busy board fixture.
//
//     make_busy_board BOARD_LIB OUTPUT.trx
//
// builds the busy board (BusyBoard.h) from the component library BOARD_LIB and saves it.
#include <QCoreApplication>
#include <cstdio>

#include "benchmarks/BusyBoard.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_busy_board BOARD_LIB OUTPUT.trx\n");
        return 2;
    }
    using namespace veltrona;
    try {
        auto library = std::make_unique<ComponentLibrary>();
        ReadComponentLibrary(*library, QString::fromLocal8Bit(argv[1]));
        auto board = std::make_unique<BoardModel>();
        bench::MakeBusyBoard(*library, *board);
        SaveBoardFile(*board, QString::fromLocal8Bit(argv[2]));
        std::printf("%s: %d texts, %d components, %d tracks, %d pads, %d vias, %d fills\n", argv[2],
                    board->textCount, board->compCount, board->trackCount, board->padCount,
                    board->viaCount, board->fillCount);
    } catch (const IoError& error) {
        std::fprintf(stderr, "make_busy_board: %s\n", error.what());
        return 1;
    }
    return 0;
}
