# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the data scripts. npm_folder prints the folder their npm packages go
# into: $NAVORIA_NPM_FOLDER when set, else navoria/npm in the user's cache folder.
# What is in it is used as it stands, so the folder is taken only when nobody but
# this user can have put anything there: it must be a real folder (not a symbolic
# link) of this user's, below a parent that others cannot write to, and everything
# in it must be this user's and writable by nobody else. Otherwise it says why on
# standard error and fails.

npm_folder_refuse() {
    echo "The npm folder $1 $2; remove it or name another with NAVORIA_NPM_FOLDER." >&2
    return 1
}

npm_folder() {
    local folder=${NAVORIA_NPM_FOLDER:-${XDG_CACHE_HOME:-$HOME/.cache}/navoria/npm}
    local me parent
    me=$(id -u)
    case $folder in
    /*) ;;
    *) folder=$PWD/$folder ;;
    esac
    parent=$(dirname "$folder")
    mkdir -p "$parent" || return 1
    # A parent that others may write to lets them swap the folder for their own,
    # unless its sticky bit keeps them to their own entries (as /tmp's does).
    if [ -n "$(find "$parent" -maxdepth 0 -perm /022 ! -perm -1000)" ]; then
        npm_folder_refuse "$folder" "lies in $parent, which other users may change"
        return 1
    fi
    if [ -L "$folder" ]; then
        npm_folder_refuse "$folder" "is a symbolic link"
        return 1
    fi
    [ -e "$folder" ] || mkdir -m 700 "$folder" || return 1
    if [ ! -d "$folder" ]; then
        npm_folder_refuse "$folder" "is not a folder"
        return 1
    fi
    local stranger
    stranger=$(find "$folder" \( ! -user "$me" -o \( ! -type l -perm /022 \) \) -print -quit)
    if [ -n "$stranger" ]; then
        npm_folder_refuse "$folder" "holds $stranger, which another user owns or may change"
        return 1
    fi
    echo "$folder"
}
