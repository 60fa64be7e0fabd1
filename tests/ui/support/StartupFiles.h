// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "settings/PrintSettings.h"
#include "settings/ConfigFile.h"

namespace veltrona::testing {

/// A board.lib holding "DIP 8" (two pads and a rectangle) and "LED": small but real.
inline QByteArray smallLibrary() {
    QByteArray bytes;
    auto name = [&](const char* text) {
        bytes.append(char(101));
        const QByteArray n(text);
        bytes.append(char(n.size()));
        bytes.append(n.leftJustified(11, '\0'));
    };
    auto word = [&](int v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    };
    name("DIP 8");
    name("LED");
    bytes.append(char(100));
    bytes.append(char(101));  // DIP 8
    bytes.append(char(1)); word(0); word(0); bytes.append(char(5));
    bytes.append(char(1)); word(30); word(0); bytes.append(char(5));
    bytes.append(char(2)); word(-10); word(-10); word(40); word(10);
    bytes.append(char(102));
    bytes.append(char(101));  // LED
    bytes.append(char(4)); word(-10); word(-10); word(10); word(10);
    bytes.append(char(102));
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(bytes);
}

/// Writes board.cfg with the built-in settings and the small board.lib into `folder`.
inline void writeStartupFiles(const QString& folder) {
    ColorSet colors;
    DisplaySwitches display;
    PrintSettings print;
    WriteConfiguration(folder + "/board.cfg", colors, display, print);
    writeFile(folder + "/board.lib", smallLibrary());
}

}  // namespace veltrona::testing
