#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The data scripts' npm folder: made private when new, reused only when nobody
# else can have put anything in it.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=data/npm-folder.sh
source "$here/../npm-folder.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_taken CASE FOLDER: npm_folder accepts FOLDER and prints it.
expect_taken() {
    local printed
    printed=$(NAVORIA_NPM_FOLDER=$2 npm_folder 2>"$scratch/why") ||
        fail "$1: refused: $(cat "$scratch/why")"
    [ "$printed" = "$2" ] || fail "$1: printed '$printed'"
}

# expect_refused CASE FOLDER WORDS: npm_folder refuses FOLDER, saying WORDS.
expect_refused() {
    if NAVORIA_NPM_FOLDER=$2 npm_folder >/dev/null 2>"$scratch/why"; then
        fail "$1: taken"
    elif ! grep -qF -- "$3" "$scratch/why"; then
        fail "$1: said '$(cat "$scratch/why")', not '$3'"
    fi
}

# The default lies in the user's cache folder, made for this user alone.
printed=$(XDG_CACHE_HOME=$scratch/cache npm_folder) || fail "default refused"
[ "$printed" = "$scratch/cache/navoria/npm" ] || fail "default is '$printed'"
[ "$(stat -c %a "$printed")" = 700 ] || fail "new folder mode $(stat -c %a "$printed")"

mkdir -p "$scratch/own/node_modules/pkg"
chmod 700 "$scratch/own"
echo '{}' >"$scratch/own/node_modules/pkg/data.json"
ln -s pkg/data.json "$scratch/own/node_modules/link"
expect_taken "own folder" "$scratch/own"

mkdir -m 700 "$scratch/shared"
echo '{}' >"$scratch/shared/model.json"
chmod 666 "$scratch/shared/model.json"
expect_refused "file others may change" "$scratch/shared" "$scratch/shared/model.json"

mkdir -m 777 "$scratch/open"
expect_refused "folder others may change" "$scratch/open" "$scratch/open, which another user"

mkdir -m 700 "$scratch/real"
ln -s "$scratch/real" "$scratch/link"
expect_refused "symbolic link" "$scratch/link" "is a symbolic link"

mkdir -m 777 "$scratch/public"
expect_refused "parent others may change" "$scratch/public/npm" "lies in $scratch/public"
mkdir -m 1777 "$scratch/sticky"
expect_taken "sticky parent" "$scratch/sticky/npm"

# A file planted by another user; only root can make one here.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
    mkdir -m 700 "$scratch/planted"
    echo '{}' >"$scratch/planted/wmm.json"
    chown nobody "$scratch/planted/wmm.json"
    expect_refused "another user's file" "$scratch/planted" "$scratch/planted/wmm.json"
fi

[ "$failures" = 0 ] && echo "PASS"
exit "$failures"
