#include "model/BoardModel.h"

namespace veltrona {

int16_t& BoardModel::count(ObjectKind kind) noexcept {
    switch (kind) {
        case ObjectKind::Text: return textCount;
        case ObjectKind::Component: return compCount;
        case ObjectKind::Track: return trackCount;
        case ObjectKind::Pad: return padCount;
        case ObjectKind::Via: return viaCount;
        case ObjectKind::Fill: return fillCount;
    }
    return textCount;
}

int16_t BoardModel::count(ObjectKind kind) const noexcept {
    return const_cast<BoardModel*>(this)->count(kind);
}

void ClearSelection(BoardModel& board) noexcept {
    for (int i = 1; i <= MaxSelFlags; ++i) {
        for (int k = 0; k < kObjectKindCount; ++k) board.isSelected(static_cast<ObjectKind>(k), i) = false;
    }
}

void ClearBoard(BoardModel& board) noexcept {
    for (int k = 0; k < kObjectKindCount; ++k) board.count(static_cast<ObjectKind>(k)) = 0;
    ClearSelection(board);
}

}  // namespace veltrona
