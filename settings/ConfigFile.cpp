// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ConfigFile.h"

#include <array>

#include "platform/BinaryFile.h"

namespace veltrona {

namespace {

/// The nine colour slots in file order.
template <typename Colors>
auto colorSlots(Colors& colors) {
    // Reading and writing share this list, so its order is part of the file format: a change here
    // would make existing files load colours into the wrong slots. A const set yields const
    // pointers, which is what the writer needs.
    return std::array{&colors.boardColor, &colors.gridColor,      &colors.selectionColor,
                      &colors.textColor,  &colors.componentColor, &colors.trackColor,
                      &colors.padColor,   &colors.viaColor,       &colors.fillColor};
}

/// Reads a one-byte switch; the setting changes only when the byte was there.
void readSwitch(BinaryReader& reader, bool& setting) {
    uint8_t byte = setting ? 1 : 0;
    reader.readInto(byte);
    // Any nonzero byte counts as on; it is written back as 1.
    setting = byte != 0;
}

}  // namespace

// The settings come by value but hold references, so the caller's own are changed. The order must
// match WriteConfiguration.
void ReadConfiguration(const QString& path, ConfigurableSettings settings) {
    BinaryReader reader(path);
    for (Color* slot : colorSlots(settings.colors)) reader.readInto(*slot);
    readSwitch(reader, settings.display.showComponents);
    reader.readInto(settings.display.componentWidth);
    readSwitch(reader, settings.print.portrait);
    reader.readInto(settings.print.printerDpi);
    reader.readInto(settings.print.boardPpi);
    reader.close();
}

void WriteConfiguration(const QString& path, const ColorSet& colors, const DisplaySwitches& display,
                        const PrintSettings& print) {
    BinaryWriter writer(path);
    // Nine colours of 4 bytes, three single bytes and two 16-bit numbers make 36 + 3 + 4 = 43, the
    // value of kConfigFileSize.
    for (const Color* slot : colorSlots(colors)) writer.writeLE<int32_t>(*slot);
    writer.writeU8(display.showComponents ? 1 : 0);
    writer.writeU8(display.componentWidth);
    writer.writeU8(print.portrait ? 1 : 0);
    writer.writeLE<uint16_t>(print.printerDpi);
    writer.writeLE<uint16_t>(print.boardPpi);
    writer.commit();
}

}  // namespace veltrona
