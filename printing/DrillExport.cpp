/*
 * Turns a board's pads and vias into a list of holes and writes that list as an Excellon drill
 * file. PlanDrillHoles does all the geometry and size decisions in whole micrometres;
 * WriteExcellon only groups the result by diameter and formats it through MillimetresText.
 */
#include "printing/DrillExport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "printing/PlacedPads.h"

namespace veltrona {

QByteArray MillimetresText(int64_t um) {
    char text[32];
    const int64_t magnitude = std::llabs(um);
    // The sign is written separately because integer division would lose it for small values: -5
    // gives 0 and 5, printed as -0.005.
    std::snprintf(text, sizeof text, "%s%lld.%03lld", um < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 1000), static_cast<long long>(magnitude % 1000));
    return QByteArray(text);
}

DrillPlan PlanDrillHoles(const BoardModel& board, const ComponentLibrary& library,
                         int64_t padDrillUm) {
    const BoardRect& r = board.boardRect;
    // Taking the minimum and maximum makes the origin the outline's lower left corner whichever
    // way round its corners are stored. Board y grows downwards and drill y upwards, hence bottom
    // - y.
    const int64_t left = std::min(r.x1, r.x2);
    const int64_t bottom = std::max(r.y1, r.y2);
    DrillPlan plan;
    const auto at = [&](int64_t x, int64_t y, int64_t diameter) {
        plan.holes.push_back({(x - left) * kBoardUnitUm, (bottom - y) * kBoardUnitUm, diameter});
    };
    const auto padHole = [&](int64_t x, int64_t y, int64_t radius) {
        // The largest hole that still leaves the ring allowance on this pad. A wider drill is
        // reduced to it and counted, or the pad is skipped if even that is below the smallest
        // drill.
        const int64_t limit = 2 * radius * kBoardUnitUm - kPadRingAllowanceUm;
        int64_t diameter = padDrillUm;
        if (diameter > limit) {
            if (limit < kSmallestDrillUm) {
                ++plan.skippedPads;
                return;
            }
            diameter = limit;
            ++plan.reducedHoles;
        }
        at(x, y, diameter);
    };
    for (int i = 1; i <= board.padCount; ++i) padHole(board.pads[i].x, board.pads[i].y, board.pads[i].size);
    for (const PlacedPad& p : PlacedComponentPads(board, library)) padHole(p.x, p.y, p.radius);
    for (int i = 1; i <= board.viaCount; ++i) {
        const ViaRec& v = board.vias[i];
        if (v.hole == 0) continue;  // a via without a hole has nothing to drill
        // The stored hole is a radius, so it is doubled. Via holes keep their size: the pad limit
        // is not applied here.
        at(v.x, v.y, 2 * int64_t{v.hole} * kBoardUnitUm);
    }
    return plan;
}

QByteArray WriteExcellon(const std::vector<DrillHole>& holes, const QByteArray& programVersion) {
    // The map merges equal diameters and sorts them, so tools are numbered from 1 with the
    // smallest first: holes of 800, 300 and 800 give T1 for 300 and T2 for 800.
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
    out += "G90\n";
    out += "G05\n";
    for (const auto& [diameter, tool] : tools) {
        out += "T" + QByteArray::number(tool) + "\n";
        // Goes through the whole list once per tool, so each tool is selected once and its holes
        // keep their planned order.
        for (const DrillHole& h : holes) {
            if (h.diameterUm != diameter) continue;
            out += "X" + MillimetresText(h.xUm) + "Y" + MillimetresText(h.yUm) + "\n";
        }
    }
    out += "M30\n";
    return out;
}

}  // namespace veltrona
