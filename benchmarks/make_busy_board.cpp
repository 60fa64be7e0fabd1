// SPDX-License-Identifier: GPL-3.0-or-later
// make_busy_board: writes the busy board fixture, and the worst-case one when asked.
//
//     make_busy_board BOARD_LIB BUSY.trx [WORST.trx]
//
// builds the busy board (BusyBoard.h) from the component library BOARD_LIB and saves it, and
// the worst-case board (WorstCaseBoard.h) when a second output is given.
#include <QCoreApplication>
#include <cstdio>

#include "benchmarks/BusyBoard.h"
#include "benchmarks/WorstCaseBoard.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_busy_board BOARD_LIB BUSY.trx [WORST.trx]\n");
        return 2;
    }
    using namespace veltrona;
    try {
        auto library = std::make_unique<ComponentLibrary>();
        ReadComponentLibrary(*library, QString::fromLocal8Bit(argv[1]));
        auto board = std::make_unique<BoardModel>();
        auto save = [&](const char* path) {
            SaveBoardFile(*board, QString::fromLocal8Bit(path));
            std::printf("%s: %d texts, %d components, %d tracks, %d pads, %d vias, %d fills\n",
                        path, board->textCount, board->compCount, board->trackCount,
                        board->padCount, board->viaCount, board->fillCount);
        };
        bench::MakeBusyBoard(*library, *board);
        save(argv[2]);
        if (argc == 4) {
            bench::MakeWorstCaseBoard(*library, *board);
            save(argv[3]);
        }
    } catch (const IoError& error) {
        std::fprintf(stderr, "make_busy_board: %s\n", error.what());
        return 1;
    }
    return 0;
}
