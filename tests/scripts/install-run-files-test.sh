#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/install-run-files: puts the shipped library and the built-in configuration into an
# empty working directory, and leaves a user's edited board.lib and board.cfg alone.
set -uo pipefail
script="$1/scripts/install-run-files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'shipped library' >"$work/board.lib"

# 1. An empty (not yet existing) run directory gets both files and is told so.
out=$("$script" "$work/board.lib" "$work/run" 2>&1) || fail "first install exited $?: $out"
cmp -s "$work/board.lib" "$work/run/board.lib" || fail "board.lib is not the shipped library"
cmp -s "$1/packaging/board.cfg" "$work/run/board.cfg" || fail "board.cfg is not the shipped configuration"
grep -q "Installed the shipped component library as $work/run/board.lib" <<<"$out" || fail "no word of the installed library: $out"
grep -q "Installed the built-in configuration" <<<"$out" || fail "no word of the installed configuration: $out"

# 2. Edited files are kept, byte for byte, and the user is told; a newer shipped library
#    does not replace them.
printf 'my edited library' >"$work/run/board.lib"
printf 'my configuration' >"$work/run/board.cfg"
printf 'newer shipped library' >"$work/board.lib"
out=$("$script" "$work/board.lib" "$work/run" 2>&1) || fail "second install exited $?: $out"
[ "$(cat "$work/run/board.lib")" = "my edited library" ] || fail "the edited board.lib was replaced"
[ "$(cat "$work/run/board.cfg")" = "my configuration" ] || fail "the edited board.cfg was replaced"
grep -q "Keeping $work/run/board.lib" <<<"$out" || fail "no word of the kept library: $out"
grep -q "Keeping $work/run/board.cfg" <<<"$out" || fail "no word of the kept configuration: $out"

# 3. Only the missing one is installed.
rm "$work/run/board.cfg"
out=$("$script" "$work/board.lib" "$work/run" 2>&1) || fail "third install exited $?: $out"
[ "$(cat "$work/run/board.lib")" = "my edited library" ] || fail "board.lib replaced when only board.cfg was missing"
cmp -s "$1/packaging/board.cfg" "$work/run/board.cfg" || fail "the missing board.cfg was not installed"

# 4. Without a built library it fails, saying why, and creates nothing.
out=$("$script" "$work/missing.lib" "$work/other" 2>&1) && fail "a missing library was accepted"
grep -q "missing" <<<"$out" || fail "no reason given: $out"
[ ! -e "$work/other" ] || fail "a run directory was made for a missing library"

# 5. scripts/run installs through this script and copies nothing over run/ itself.
if grep -nE '(cp|install|mv)\b[^#]*run/board\.(lib|cfg)' "$1/scripts/run"; then
    fail "scripts/run copies over run/board.lib or run/board.cfg itself"
fi
grep -q 'scripts/install-run-files' "$1/scripts/run" || fail "scripts/run does not use scripts/install-run-files"

[ "$failures" -eq 0 ] && echo "install-run-files: all cases pass"
exit $((failures > 0))
