// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "model/Document.h"

class QUndoStack;

namespace veltrona {

/// The undo history of one document. A step holds the whole document as it was before and
/// after the change (a board is at most a few tens of kilobytes, so a snapshot is cheaper
/// and surer than a list of edits); consecutive steps share the snapshot between them.
/// Undoing a step puts its board back, selection flags included; the file name goes back only
/// with a step that changed it (Open, New), so a Save As is never undone by an edit.
class DocumentHistory final : public QObject {
    Q_OBJECT

public:
    /// Steps kept at the least; older ones are dropped.
    static constexpr int kStepLimit = 1000;

    /// The history of `document`, which must outlive it.
    explicit DocumentHistory(Document& document, QObject* parent = nullptr);
    ~DocumentHistory() override;

    /// Records a change that has already been made: `before` is the document as it was.
    /// Nothing is recorded when neither the board's content nor the file name changed (a
    /// selection alone is no change). Returns whether a step was recorded.
    bool record(const Document& before, const QString& text);

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    /// The number of steps that can be undone.
    int undoCount() const;

    /// Marks the document as it is now as the saved one; isClean() until the next change.
    void setClean();
    bool isClean() const;

    QUndoStack& stack() noexcept { return *stack_; }

signals:
    /// The document became clean (saved) or modified.
    void cleanChanged(bool clean);
    /// A step was recorded, undone or redone; the document holds its new contents.
    void documentChanged();

private:
    Document& document_;
    std::unique_ptr<QUndoStack> stack_;
    /// The document as it was left by the last step recorded, undone or redone.
    std::shared_ptr<const Document> last_;
};

}  // namespace veltrona
