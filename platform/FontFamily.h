#pragma once

#include <QString>

namespace veltrona {

/// The installed font family a stored font name stands for. A board file keeps 14 characters
/// of a font name, so "DejaVu Sans Mono" comes back as "DejaVu Sans Mo". An installed family
/// of that name (letter case aside) is taken as it is; otherwise the first installed family,
/// in case-blind sorted order, that begins with the name; otherwise the name itself, which the
/// font matcher then replaces by its own choice. An empty or blank name stays as it is, and so
/// does every name while no application (and so no font database) exists.
QString InstalledFontFamily(const QString& stored);

}  // namespace veltrona
