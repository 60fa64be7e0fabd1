// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/GerberWriter.h"

#include <cstdio>

namespace veltrona {

// Builds the text of one Gerber file in a single growing buffer. The constructor writes the
// header, useCircle and polarity add a command only when the state changes, and finish adds the
// end mark, so it must come last. Moves, draws and flashes go into the same buffer, so each takes
// the aperture and polarity put before it.
QByteArray GerberMillimetresText(int64_t nm) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(nm / 1000000),
                  static_cast<long long>(nm % 1000000));
    return QByteArray(text);
}

GerberWriter::GerberWriter(const QByteArray& version, const QByteArray& fileFunction) {
    // The attributes are written in their comment form ("G04 #@! ..."), which readers of
    // attributes take as the extended commands and older readers pass over in silence.
    put("G04 Veltrona " + version + "*\n");
    put("G04 #@! TF.GenerationSoftware,Veltrona,Veltrona," + version + "*\n");
    put("G04 #@! TF.SameCoordinates*\n");
    put("G04 #@! TF.FileFunction," + fileFunction + "*\n");
    put("G04 #@! TF.FilePolarity,Positive*\n");
    // The dark polarity set here matches dark_ starting as true, so a first polarity(true) writes
    // nothing.
    put("%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\nG01*\n");
}

void GerberWriter::useCircle(const char* function, int64_t diameterNm) {
    const auto key = std::make_pair(QByteArray(function), diameterNm);
    auto it = apertures_.find(key);
    if (it == apertures_.end()) {
        // Gerber reserves the codes below 10; the first aperture gets 10, the third 12. No code
        // equals the initial current_ of 0, so the first use is always selected.
        const int code = 10 + static_cast<int>(apertures_.size());
        it = apertures_.emplace(key, code).first;
        put("G04 #@! TA.AperFunction," + key.first + "*\n");
        put("%ADD" + QByteArray::number(code) + "C," + GerberMillimetresText(diameterNm) + "*%\n");
        put("G04 #@! TD*\n");
    }
    if (it->second != current_) {
        current_ = it->second;
        put("D" + QByteArray::number(current_) + "*\n");
    }
}

void GerberWriter::polarity(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    put(dark ? "%LPD*%\n" : "%LPC*%\n");
}

QByteArray GerberWriter::finish() {
    put("M02*\n");
    return QByteArray(out_.data(), static_cast<qsizetype>(out_.size()));
}

}  // namespace veltrona
