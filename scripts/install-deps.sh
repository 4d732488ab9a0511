#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Loxtra need.
# As root it installs what is missing; otherwise it prints the apt-get line and stops.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config git clang-format
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-translations-l10n
  libcurl4-openssl-dev ca-certificates openssl
  libpcre2-dev duktape-dev
  libxcb1-dev libxcb-xtest0-dev
  libjs-leaflet
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth openbox metacity xfwm4 fonts-wqy-zenhei python3
  weston qt6-wayland dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Loxtra needs these Debian packages; install them as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
