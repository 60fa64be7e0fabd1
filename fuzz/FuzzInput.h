// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace veltrona::fuzz {

/// A folder of this process's own, in /dev/shm where it exists (the inputs are written for
/// every run), removed with its files when the process ends.
const QString& scratchFolder();

/// Writes `size` bytes to `name` in the scratch folder, replacing what was there, and returns
/// the file's full name. Aborts when the file cannot be written: that is the harness failing,
/// not the reader.
QString writeInput(const char* name, const uint8_t* data, std::size_t size);

/// Stops the fuzzer with a finding when `condition` is false.
void require(bool condition, const char* what);

}  // namespace veltrona::fuzz
