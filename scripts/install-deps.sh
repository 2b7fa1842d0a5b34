#!/usr/bin/env bash
# Installs every Debian package the build, the client and the tests need. Safe to run
# again: only what is missing is installed.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ mold pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev
  libqt6sql6-sqlite libqt6sql6-mysql libsqlite3-dev
  # the statistics export workbook
  libxlsxwriter-dev
  # tests, benchmarks, fuzzing, the fake server
  libgtest-dev libbenchmark-dev clang libcpp-httplib-dev
  # QR pictures: drawn by the fake server, read back by the tests
  libqrencode-dev libzbar-dev
  # real peers used by the tests: serial ptys, the update database
  socat mariadb-server mariadb-client
  # the tests run at another date or hour (faketime), e.g. just after midnight
  faketime
  # the exported workbook read back
  unzip
  # running the client: display, fonts, helpers
  xvfb xauth util-linux fonts-nanum fonts-nanum-extra wmctrl wget imagemagick x11-apps
  # Qt's own texts (standard buttons, file dialogs) in Korean
  qt6-translations-l10n
)

# One look-up for all of them: the test command and every start of the client run this, and a
# process per package cost some 6 s of processor time.
declare -A installed=()
while read -r name status; do
  [ "$status" != "install ok installed" ] || installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
