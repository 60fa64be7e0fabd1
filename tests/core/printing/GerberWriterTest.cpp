// SPDX-License-Identifier: GPL-3.0-or-later
// The Gerber syntax on its own: the header, apertures defined once, selections and polarity
// written only when they change, and the operations' coordinates.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>
#include <utility>

#include "printing/GerberWriter.h"

namespace veltrona {
namespace {

// What each expected file starts with for version 9.9 and function Legend,Top. The 46 format with
// millimetres gives six decimals, so one coordinate unit is a nanometre. The header already sets
// dark polarity, which is why a test sees a polarity line only after a change.
constexpr const char* kHeader =
    "G04 Veltrona 9.9*\n"
    "G04 #@! TF.GenerationSoftware,Veltrona,Veltrona,9.9*\n"
    "G04 #@! TF.SameCoordinates*\n"
    "G04 #@! TF.FileFunction,Legend,Top*\n"
    "G04 #@! TF.FilePolarity,Positive*\n"
    "%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\nG01*\n";

TEST(GerberWriter, AnEmptyFileIsTheHeaderAndTheEnd) {
    GerberWriter gerber("9.9", "Legend,Top");
    EXPECT_EQ(gerber.finish(), QByteArray(kHeader) + "M02*\n");
}

TEST(GerberWriter, AperturesAreDefinedOnceAndSelectedOnlyWhenTheyChange) {
    GerberWriter gerber("9.9", "Legend,Top");
    // The width is in nanometres: 254000 comes out as 0.254000 in the definition. Numbering starts
    // at D10, as Gerber keeps the lower D codes for operations such as D01, D02 and D03.
    gerber.useCircle("Conductor", 254000);
    gerber.stroke(0, 0, 1000, -2000);
    gerber.useCircle("Conductor", 254000);  // already selected: nothing
    gerber.useCircle("ViaPad", 254000);     // same size, another function: a new aperture
    gerber.flash(-5, 7);
    gerber.useCircle("Conductor", 254000);  // defined: only selected again
    gerber.stroke(3, 4, 3, 4);              // both ends one point: a flash
    // The whole text is compared, so the order counts too: the function attribute comes before its
    // aperture definition and is deleted right after it, so that it does not carry over to the
    // next one.
    const QByteArray expected = QByteArray(kHeader) +
                                "G04 #@! TA.AperFunction,Conductor*\n"
                                "%ADD10C,0.254000*%\n"
                                "G04 #@! TD*\n"
                                "D10*\n"
                                "X0Y0D02*\n"
                                "X1000Y-2000D01*\n"
                                "G04 #@! TA.AperFunction,ViaPad*\n"
                                "%ADD11C,0.254000*%\n"
                                "G04 #@! TD*\n"
                                "D11*\n"
                                "X-5Y7D03*\n"
                                "D10*\n"
                                "X3Y4D03*\n"
                                "M02*\n";
    EXPECT_EQ(gerber.finish(), expected);
}

TEST(GerberWriter, RegionsAndPolarityChangesAreWrittenAsTheyCome) {
    GerberWriter gerber("9.9", "Legend,Top");
    gerber.polarity(true);  // dark already: nothing
    gerber.polarity(false);
    gerber.beginRegion();
    // The x value does not fit 32 bits, so coordinates must stay 64 bits wide all the way to the
    // text.
    gerber.move(1234567890123, 0);
    gerber.draw(-99, 100);
    gerber.endRegion();
    // Still clear from before the region, so no second LPC line is expected.
    gerber.polarity(false);
    gerber.polarity(true);
    const QByteArray expected = QByteArray(kHeader) +
                                "%LPC*%\n"
                                "G36*\n"
                                "X1234567890123Y0D02*\n"
                                "X-99Y100D01*\n"
                                "G37*\n"
                                "%LPD*%\n"
                                "M02*\n";
    EXPECT_EQ(gerber.finish(), expected);
}

TEST(GerberWriter, MillimetresHaveSixDecimals) {
    // Fractions keep their trailing zeros, and 12345678901 splits into 12345 whole millimetres and
    // 678901 millionths, again beyond 32 bits.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.000000"}, {100000, "0.100000"}, {254000, "0.254000"}, {12345678901, "12345.678901"}};
    for (const auto& [nm, text] : cases)
        EXPECT_EQ(GerberMillimetresText(nm), QByteArray(text)) << nm;
}

}  // namespace
}  // namespace veltrona
