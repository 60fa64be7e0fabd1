// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <thread>

namespace veltrona {

/// The installed font family a stored font name stands for. A board file keeps 14 characters
/// of a font name, so "DejaVu Sans Mono" comes back as "DejaVu Sans Mo". An installed family
/// of that name (letter case aside) is taken as it is; otherwise the first installed family,
/// in case-blind sorted order, that begins with the name; otherwise the name itself, which the
/// font matcher then replaces by its own choice. An empty or blank name stays as it is, and so
/// does every name while no application (and so no font database) exists.
QString InstalledFontFamily(const QString& stored);

/// Starts reading the system's font configuration (fontconfig's files) on a thread of its own,
/// for a program about to build a window with text: the toolkit's first text otherwise reads
/// it, milliseconds of files and XML, on the thread that builds the window. Safe to call
/// before the application object exists and while the toolkit reads fonts itself. The thread
/// is joined when the returned object goes; without a thread to spare nothing is started.
std::jthread StartReadingFontConfiguration();

}  // namespace veltrona
