// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "settings/PrintSettings.h"
#include "settings/DisplaySettings.h"

namespace veltrona {

inline constexpr int kConfigFileSize = 43;

/// The settings board.cfg keeps.
struct ConfigurableSettings {
    ColorSet& colors;
    DisplaySwitches& display;
    PrintSettings& print;
};

/// Reads board.cfg field by field, each straight into its setting. On an IoError the fields
/// read before it keep their new values (of a field cut short, the bytes present replace its
/// low-order bytes) and the later ones keep their old values. Opens the file for reading only.
void ReadConfiguration(const QString& path, ConfigurableSettings settings);

/// Writes the 43 bytes; the old file is replaced only when every byte is written.
void WriteConfiguration(const QString& path, const ColorSet& colors, const DisplaySwitches& display,
                        const PrintSettings& print);

}  // namespace veltrona
