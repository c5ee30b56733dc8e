#!/usr/bin/env bash
# Installs what Vantrel needs to build, test and run, from Debian's packages.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  g++ cmake ninja-build pkg-config \
  qt6-base-dev qt6-qpa-plugins libqt6test6 qt6-translations-l10n \
  libgtest-dev libgmock-dev libbenchmark-dev \
  faketime fonts-ipafont-gothic xdg-utils time clang-format >/dev/null
