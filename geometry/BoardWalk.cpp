// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/BoardWalk.h"

namespace veltrona {

// Keeps the library's address, not a copy, so the library must outlive this object.
ComponentShapes::ComponentShapes(const ComponentLibrary& library) noexcept : library_(&library) {}

const CompShape& ComponentShapes::load(std::string_view name) const noexcept {
    return library_->shape(name);
}

namespace {

// Shared body of both VisitBoard overloads; `shapes` is null for the one that takes none. Tables
// are 1-based, so a count of 3 hands over entries 1, 2 and 3, and a count of 0 calls only
// beginKind.
void visitKinds(const BoardModel& board, ComponentShapes* shapes, BoardWriter& writer) {
    for (const ObjectKind kind : kWalkOrder) {
        if (!writer.visits(kind)) continue;
        writer.beginKind(kind);
        const int count = board.count(kind);
        switch (kind) {
            case ObjectKind::Text:
                for (int i = 1; i <= count; ++i) writer.text(i, board.texts[i]);
                break;
            case ObjectKind::Track:
                for (int i = 1; i <= count; ++i) writer.track(i, board.tracks[i]);
                break;
            case ObjectKind::Pad:
                for (int i = 1; i <= count; ++i) writer.pad(i, board.pads[i]);
                break;
            case ObjectKind::Via:
                for (int i = 1; i <= count; ++i) writer.via(i, board.vias[i]);
                break;
            case ObjectKind::Fill:
                for (int i = 1; i <= count; ++i) writer.fill(i, board.fills[i]);
                break;
            case ObjectKind::Component:
                // beginKind has already run for the components here; without shapes none is handed
                // over, and the walk still reaches finish().
                if (shapes == nullptr) break;
                for (int i = 1; i <= count; ++i) {
                    const BoardComponent& c = board.comps[i];
                    // The shape is looked up by name for every component, so two placements of one
                    // name make two lookups.
                    writer.component(i, c, shapes->load(c.name.view()));
                }
                break;
        }
    }
    // Not reached when a hook throws, so a writer that stores its objects until finish() then
    // writes nothing from here.
    writer.finish();
}

}  // namespace

void VisitBoard(const BoardModel& board, ComponentShapes& shapes, BoardWriter& writer) {
    visitKinds(board, &shapes, writer);
}

void VisitBoard(const BoardModel& board, BoardWriter& writer) {
    visitKinds(board, nullptr, writer);
}

}  // namespace veltrona
