// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace veltrona {

/// The size of the system's memory pages (4096 where it does not tell).
std::size_t PageSize();

/// Has the system provide every page of [start, start + length) for writing, as writing to each
/// would, without writing anything: so that work done later in that memory meets no page fault.
/// A few pages a call, so that a thread mapping memory meanwhile (the window's, while it is
/// built) never waits long for the process's map lock. Memory that is gone, or given back
/// meanwhile, is left alone: asking for its pages does nothing, so the caller need not own it.
/// Only advice: where the system refuses (before Linux 5.14), nothing changes.
void ProvidePages(const void* start, std::size_t length);

}  // namespace veltrona
