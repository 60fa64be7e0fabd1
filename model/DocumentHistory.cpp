// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DocumentHistory.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace veltrona {

namespace {

// Records whole-document snapshots as steps on a QUndoStack and puts them back on undo and redo.
// The caller changes the document first and then records it with a copy of the old state; the
// step's first redo is therefore skipped. The steps and the history share one pointer to the
// latest snapshot, which lets neighbouring steps reuse it instead of copying the board again.
bool sameSnapshot(const Document& a, const Document& b) noexcept {
    return a.fileName == b.fileName && a.board.selected == b.board.selected &&
           SameContent(a.board, b.board);
}

/// One change: the document before and after it.
class SnapshotStep final : public QUndoCommand {
public:
    SnapshotStep(Document& target, std::shared_ptr<const Document> before,
                 std::shared_ptr<const Document> after, const QString& text,
                 std::shared_ptr<const Document>& last)
        : QUndoCommand(text), target_(target), before_(std::move(before)), after_(std::move(after)),
          last_(last) {}

    void undo() override { restore(*before_, before_); }
    void redo() override {
        // The change is already made when the step is pushed.
        if (first_) {
            // QUndoStack::push calls redo() at once, so this first call is used up by the push;
            // later calls restore the after state.
            first_ = false;
            return;
        }
        restore(*after_, after_);
    }

private:
    void restore(const Document& snapshot, const std::shared_ptr<const Document>& shared) {
        target_.board = snapshot.board;
        // A step whose two snapshots carry the same name leaves the current name alone, even if
        // the snapshot holds an older one.
        if (before_->fileName != after_->fileName) target_.fileName = snapshot.fileName;
        // Keeps the history's latest snapshot in step with the document, so that a change recorded
        // after an undo can share it.
        last_ = shared;
    }

    Document& target_;
    std::shared_ptr<const Document> before_;
    std::shared_ptr<const Document> after_;
    std::shared_ptr<const Document>& last_;
    bool first_ = true;
};

}  // namespace

DocumentHistory::DocumentHistory(Document& document, QObject* parent)
    : QObject(parent), document_(document), stack_(std::make_unique<QUndoStack>()) {
    // Qt accepts a new limit only while the stack is empty, so this must precede the first push.
    stack_->setUndoLimit(kStepLimit);
    connect(stack_.get(), &QUndoStack::cleanChanged, this, &DocumentHistory::cleanChanged);
}

DocumentHistory::~DocumentHistory() = default;

bool DocumentHistory::record(const Document& before, const QString& text) {
    if (before.fileName == document_.fileName && SameContent(before.board, document_.board)) {
        return false;
    }
    // Selection flags count here although they make no step by themselves: if they changed since
    // the last step, a fresh copy is taken so that undo restores the right ones.
    std::shared_ptr<const Document> from =
        last_ && sameSnapshot(*last_, before) ? last_ : std::make_shared<const Document>(before);
    auto to = std::make_shared<const Document>(document_);
    stack_->push(new SnapshotStep(document_, std::move(from), to, text, last_));
    last_ = std::move(to);
    emit documentChanged();
    return true;
}

bool DocumentHistory::canUndo() const { return stack_->canUndo(); }
bool DocumentHistory::canRedo() const { return stack_->canRedo(); }

void DocumentHistory::undo() {
    if (!canUndo()) return;
    stack_->undo();
    emit documentChanged();
}

void DocumentHistory::redo() {
    if (!canRedo()) return;
    stack_->redo();
    emit documentChanged();
}

// The index counts the steps now applied: after 5 recorded and 2 undone it is 3.
int DocumentHistory::undoCount() const { return stack_->index(); }

void DocumentHistory::setClean() { stack_->setClean(); }
bool DocumentHistory::isClean() const { return stack_->isClean(); }

}  // namespace veltrona
