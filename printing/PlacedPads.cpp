// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PlacedPads.h"

#include "components/ShapeDrawing.h"
#include "geometry/BoardWalk.h"

namespace veltrona {

namespace {

class PadCollector final : public ShapeSink {
public:
    explicit PadCollector(std::vector<PlacedPad>& pads) : pads_(pads) {}
    void pad(QPoint c, int32_t r) override { pads_.push_back({c.x(), c.y(), r}); }
    void rectangle(QPoint, QPoint) override {}
    void ellipse(QPoint, QPoint) override {}
    void arc(QPoint, QPoint, QPoint, QPoint) override {}
    void line(QPoint, QPoint) override {}
    void fillPoint(QPoint) override {}

private:
    // Held by reference, so the vector must outlive the collector.
    std::vector<PlacedPad>& pads_;
};

/// The placed pads as a writer of the board walk that visits the components.
class PlacedPadsWriter final : public BoardWriter {
public:
    std::vector<PlacedPad> pads;

    bool visits(ObjectKind kind) const override { return kind == ObjectKind::Component; }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        AddPlacedPads(c, shape, pads);
    }
};

}  // namespace

void AddPlacedPads(const BoardComponent& component, const CompShape& shape, std::vector<PlacedPad>& pads) {
    PadCollector collector(pads);
    WalkShape(shape, ShapeTransform::forZoom(component.orientation(), 1, component.x, component.y),
              collector, true);
}

std::vector<PlacedPad> PlacedComponentPads(const BoardModel& board, const ComponentLibrary& library) {
    // Loading a shape moves the library's read position, so a copy is walked.
    ComponentShapes shapes(library);
    PlacedPadsWriter writer;
    VisitBoard(board, shapes, writer);
    return std::move(writer.pads);
}

}  // namespace veltrona
