/*
 * Collects the pads of placed components by walking each component's shape with a sink that keeps
 * pads and ignores the other primitives. One scratch library and one shape object serve the whole
 * loop, the shape being loaded anew before each walk.
 */
#include "printing/PlacedPads.h"

#include <memory>

#include "components/ShapeDrawing.h"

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

}  // namespace

std::vector<PlacedPad> PlacedComponentPads(const BoardModel& board, const ComponentLibrary& library) {
    // Loading a shape moves the library's read position, so a copy is walked.
    auto scratch = std::make_unique<ComponentLibrary>(library);
    auto shape = std::make_unique<CompShape>();
    std::vector<PlacedPad> pads;
    PadCollector collector(pads);
    // The component table is read from index 1 up to and including compCount; entry 0 is not used.
    for (int i = 1; i <= board.compCount; ++i) {
        const CompRec& c = board.comps[i];
        LoadComponentShape(*scratch, *shape, c.name.view());
        WalkShape(*shape, ShapeTransform::forZoom(c.orientation(), 1, c.x, c.y), collector, true);
    }
    return pads;
}

}  // namespace veltrona
