// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/DrillExport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "geometry/BoardWalk.h"
#include "printing/PlacedPads.h"

namespace veltrona {

// Plans a board's drill holes and writes them as an Excellon drill file. PlanDrillHoles walks the
// board with a DrillWriter, which turns pads and vias into holes; WriteExcellon groups these by
// diameter, one tool for each. Lengths are whole micrometres throughout, so equal diameters
// compare exactly and MillimetresText prints them without rounding. It writes the sign separately
// because -500 / 1000 is 0 and would lose it: -500 becomes "-0.500".
QByteArray MillimetresText(int64_t um) {
    char text[32];
    const int64_t magnitude = std::llabs(um);
    std::snprintf(text, sizeof text, "%s%lld.%03lld", um < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 1000), static_cast<long long>(magnitude % 1000));
    return QByteArray(text);
}

namespace {

/// The drill plan as a writer of the board walk: the holes of the board pads, then of the
/// component pads, then of the vias. The walk visits the vias before the components, so the
/// via holes are kept and added when it ends.
class DrillWriter final : public BoardWriter {
public:
    // The origin is the outline's lower left corner. Taking the minimum and maximum gives the same
    // corner when the outline's corners are stored the other way round.
    DrillWriter(const BoardRect& r, int64_t padDrillUm)
        : left_(std::min(r.x1, r.x2)), bottom_(std::max(r.y1, r.y2)), padDrillUm_(padDrillUm) {}

    DrillPlan plan;

    bool visits(ObjectKind kind) const override {
        return kind == ObjectKind::Pad || kind == ObjectKind::Via || kind == ObjectKind::Component;
    }
    void pad(int, const BoardPad& p) override { padHole(p.x, p.y, p.radius); }
    void via(int, const BoardVia& v) override {
        if (v.holeRadius == 0) return;  // a via without a hole has nothing to drill
        viaHoles_.push_back(at(v.x, v.y, 2 * int64_t{v.holeRadius} * kBoardUnitUm));
    }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        // The buffer is reused for each component, so it is emptied first; pads left from the
        // previous one could otherwise be drilled again.
        pads_.clear();
        AddPlacedPads(c, shape, pads_);
        for (const PlacedPad& p : pads_) padHole(p.x, p.y, p.radius);
    }
    void finish() override { plan.holes.insert(plan.holes.end(), viaHoles_.begin(), viaHoles_.end()); }

private:
    DrillHole at(int64_t x, int64_t y, int64_t diameter) const {
        // Board y grows downwards and drill y upwards, hence bottom_ - y.
        return {(x - left_) * kBoardUnitUm, (bottom_ - y) * kBoardUnitUm, diameter};
    }
    void padHole(int64_t x, int64_t y, int64_t radius) {
        // The widest hole that still leaves the ring allowance on the pad's diameter. A requested
        // drill equal to it is used unchanged; a wider one is cut down to it, or the pad is
        // skipped and counted if even that is below the smallest drill.
        const int64_t limit = 2 * radius * kBoardUnitUm - kPadRingAllowanceUm;
        int64_t diameter = padDrillUm_;
        if (diameter > limit) {
            if (limit < kSmallestDrillUm) {
                ++plan.skippedPads;
                return;
            }
            diameter = limit;
            ++plan.reducedHoles;
        }
        plan.holes.push_back(at(x, y, diameter));
    }

    int64_t left_, bottom_, padDrillUm_;
    std::vector<DrillHole> viaHoles_;
    std::vector<PlacedPad> pads_;
};

}  // namespace

DrillPlan PlanDrillHoles(const BoardModel& board, const ComponentLibrary& library,
                         int64_t padDrillUm) {
    ComponentShapes shapes(library);
    DrillWriter writer(board.boardRect, padDrillUm);
    VisitBoard(board, shapes, writer);
    // A member of a local variable is not moved implicitly, so without std::move the hole list
    // would be copied.
    return std::move(writer.plan);
}

QByteArray WriteExcellon(const std::vector<DrillHole>& holes, const QByteArray& programVersion) {
    // The map merges equal diameters and sorts them. Holes of 800, 600 and 800 um give T1 = 600
    // and T2 = 800, numbered only after all are in, when the order is final.
    std::map<int64_t, int> tools;
    for (const DrillHole& h : holes) tools.emplace(h.diameterUm, 0);
    int number = 0;
    for (auto& [diameter, tool] : tools) tool = ++number;

    QByteArray out;
    out += "M48\n";
    out += "; DRILL file {Veltrona " + programVersion + "}\n";
    out += "; #@! TF.GenerationSoftware,Veltrona,Veltrona," + programVersion + "\n";
    out += "; #@! TF.FileFunction,Plated,1,1,PTH\n";
    out += "FMAT,2\n";
    out += "METRIC\n";
    for (const auto& [diameter, tool] : tools) {
        out += "T" + QByteArray::number(tool) + "C" + MillimetresText(diameter) + "\n";
    }
    out += "%\n";
    // Absolute coordinates, as every hole is measured from the same origin.
    out += "G90\n";
    out += "G05\n";
    for (const auto& [diameter, tool] : tools) {
        out += "T" + QByteArray::number(tool) + "\n";
        // Goes through all holes once per tool, so each tool is picked up once and its holes keep
        // the plan's order. With no holes, just the header and the end code are written.
        for (const DrillHole& h : holes) {
            if (h.diameterUm != diameter) continue;
            out += "X" + MillimetresText(h.xUm) + "Y" + MillimetresText(h.yUm) + "\n";
        }
    }
    out += "M30\n";
    return out;
}

}  // namespace veltrona
