// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"

namespace veltrona {

/// Where a walk over the board takes the components' shapes from: a view of the library's
/// decoded shapes, looked up by name. Nothing is written anywhere.
class ComponentShapes {
public:
    explicit ComponentShapes(const ComponentLibrary& library) noexcept;
    ComponentShapes(const ComponentShapes&) = delete;
    ComponentShapes& operator=(const ComponentShapes&) = delete;

    /// The shape of `name`; an empty shape for a name the library lacks.
    const CompShape& load(std::string_view name) const noexcept;

private:
    const ComponentLibrary* library_;  ///< Never null.
};

/// The order in which the walk visits the kinds: the order the work space and the print
/// picture draw them in.
inline constexpr std::array<ObjectKind, 6> kWalkOrder = {ObjectKind::Text, ObjectKind::Track,
                                                         ObjectKind::Pad,  ObjectKind::Via,
                                                         ObjectKind::Fill, ObjectKind::Component};

/// Turns the objects the walk visits into one output: the work space, a print picture, an
/// export file, a list of holes. Every hook does nothing unless the writer overrides it. A
/// writer that needs another order than the walk's keeps what it is handed and writes it
/// when the walk ends, or walks the board twice.
class BoardWriter {
public:
    virtual ~BoardWriter() = default;

    /// Whether the walk visits the objects of `kind`; a kind left out is skipped whole (its
    /// hooks are not called, the components' shapes are not loaded).
    virtual bool visits(ObjectKind kind) const {
        (void)kind;
        return true;
    }
    /// Called before the objects of a kind that is visited, also when it has none.
    virtual void beginKind(ObjectKind kind) { (void)kind; }

    virtual void text(int index, const BoardText& text) { (void)index, (void)text; }
    virtual void track(int index, const TrackSegment& track) { (void)index, (void)track; }
    virtual void pad(int index, const BoardPad& pad) { (void)index, (void)pad; }
    virtual void via(int index, const BoardVia& via) { (void)index, (void)via; }
    virtual void fill(int index, const FillSeed& fill) { (void)index, (void)fill; }
    /// Component `index` with the shape of its name (empty when the library lacks it); the
    /// writer walks the shape (WalkShape, DrawShape) with its own transform.
    virtual void component(int index, const BoardComponent& component, const CompShape& shape) {
        (void)index, (void)component, (void)shape;
    }

    /// Called once after every kind has been visited.
    virtual void finish() {}
};

/// Visits the board's objects in kWalkOrder, each table from entry 1 to its count, the kinds
/// the writer leaves out skipped, then calls finish(). Component shapes come from `shapes`.
void VisitBoard(const BoardModel& board, ComponentShapes& shapes, BoardWriter& writer);
/// The same for a writer that visits no components (it must leave them out); a writer that
/// visits them anyway is handed none.
void VisitBoard(const BoardModel& board, BoardWriter& writer);

}  // namespace veltrona
