// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace veltrona {

/// Millimetres with six decimals of a length in nanometres (the files' unit of 1e-6 mm, format
/// 4.6), as the aperture definitions write it.
QByteArray GerberMillimetresText(int64_t nm);

/// The syntax of one Gerber file being written, and nothing of the board: the header with its
/// attributes (format 4.6 millimetres, positive, dark polarity), round apertures defined on
/// first use with their function, the polarity, draws, moves, flashes and regions at points
/// in the files' unit of 1e-6 mm, and the end of the file.
class GerberWriter {
public:
    /// Starts the file: the generating program's attributes for `version`, the file's function
    /// ("Copper,L1,Bot", "Legend,Top", "Profile,NP", ...), the format and the units.
    GerberWriter(const QByteArray& version, const QByteArray& fileFunction);

    /// Selects the round aperture of this diameter and function, defining it when new.
    void useCircle(const char* function, int64_t diameterNm);
    /// Dark (true) or clear polarity for what follows; written only when it changes.
    void polarity(bool dark);
    void move(int64_t x, int64_t y) { op(x, y, "D02*\n"); }
    void draw(int64_t x, int64_t y) { op(x, y, "D01*\n"); }
    void flash(int64_t x, int64_t y) { op(x, y, "D03*\n"); }
    /// A stroke with the current aperture: a flash when both ends are one point.
    void stroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        if (x1 == x2 && y1 == y2) {
            flash(x1, y1);
            return;
        }
        move(x1, y1);
        draw(x2, y2);
    }
    /// A region is the moves and draws between these two.
    void beginRegion() { put("G36*\n"); }
    void endRegion() { put("G37*\n"); }

    /// Ends the file and returns its bytes.
    QByteArray finish();

private:
    void put(QByteArrayView text) {
        out_.append(text.data(), static_cast<std::size_t>(text.size()));
    }

    /// One operation at a point. The regions of a busy board are hundreds of thousands of
    /// these: the digits are written here rather than through printf.
    void op(int64_t x, int64_t y, const char* code) {
        char text[64];
        char* p = text;
        *p++ = 'X';
        p = digits(p, x);
        *p++ = 'Y';
        p = digits(p, y);
        while (*code != 0) *p++ = *code++;
        out_.append(text, static_cast<std::size_t>(p - text));
    }
    /// Writes v in decimal at p (a minus sign first when negative); returns the end.
    static char* digits(char* p, int64_t v) {
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        uint64_t u = static_cast<uint64_t>(v);
        if (v < 0) {
            *p++ = '-';
            u = 0 - u;
        }
        char reversed[20];
        char* r = reversed + sizeof reversed;
        while (u >= 100) {
            const uint64_t pair = u % 100;
            u /= 100;
            *--r = kPairs[2 * pair + 1];
            *--r = kPairs[2 * pair];
        }
        if (u >= 10) {
            *--r = kPairs[2 * u + 1];
            *--r = kPairs[2 * u];
        } else {
            *--r = static_cast<char>('0' + u);
        }
        const std::size_t n = static_cast<std::size_t>(reversed + sizeof reversed - r);
        std::memcpy(p, r, n);
        return p + n;
    }

    std::string out_;                                          ///< The file so far.
    std::map<std::pair<QByteArray, int64_t>, int> apertures_;  ///< Function and size: D code.
    int current_ = 0;   ///< The D code selected last; 0 before any.
    bool dark_ = true;  ///< The polarity in effect.
};

}  // namespace veltrona
