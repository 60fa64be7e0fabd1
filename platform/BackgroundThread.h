// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrona {

/// The processor the calling thread runs on at this moment, or -1 where the system does not
/// tell.
int CurrentProcessor();

/// Lets the calling thread, a helper just started by a busy thread, run on every processor
/// allowed to it but `processor`, the one its starter ran on (taken with CurrentProcessor()
/// where the helper was started). The system may queue a new thread on its starter's
/// processor, where the two then take turns for milliseconds while other processors sit idle;
/// start-up work on the window's thread would wait for them. Nothing changes for -1, when
/// `processor` is the only one allowed, or where the system has no such setting.
void KeepOffProcessor(int processor);

}  // namespace veltrona
