#!/usr/bin/env bash
# Runs a command with the plug-in's preset folders laid out as on a user's machine, without
# touching the real ones: the factory presets installed read-only where the plug-in looks for
# them (/opt/Ostermyle/Pilkator, on a private mount in a mount namespace of the command's
# own), and HOME a fresh folder, so the user presets go to $HOME/.config/Ostermyle/Pilkator.
#
#   tools/with-presets.sh FACTORY_ROOT command [arguments...]
#
# FACTORY_ROOT holds "Factory Presets" (the build writes one to build/factory-presets). The
# command sees PILK_USER_PRESETS, the user preset folder, which exists and is empty. Needs
# root (CI) or unprivileged user namespaces for the mount namespace.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 FACTORY_ROOT command [arguments...]" >&2
    exit 2
fi
factory_root=$1
shift
if [ ! -d "$factory_root/Factory Presets" ]; then
    echo "$0: no \"Factory Presets\" in $factory_root" >&2
    exit 2
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/Ostermyle/Pilkator/User Presets"

namespace=(unshare --mount --propagation private)
if [ "$(id -u)" -ne 0 ]; then
    namespace+=(--map-root-user)
fi

# Inside: a tmpfs over /opt holding only the factory presets, then made read-only, as an
# installed tree is for an ordinary user.
set +e
HOME="$home" PILK_USER_PRESETS="$home/.config/Ostermyle/Pilkator/User Presets" \
    "${namespace[@]}" bash -c '
set -euo pipefail
factory_root=$1
shift
mount -t tmpfs -o mode=0755 pilk-factory-presets /opt
mkdir -p /opt/Ostermyle/Pilkator
cp -r "$factory_root/Factory Presets" /opt/Ostermyle/Pilkator/
mount -o remount,ro /opt
exec "$@"
' with-presets "$factory_root" "$@"
status=$?
set -e
exit $status
