#!/usr/bin/env bash
# Draws the README's screenshots into docs/screenshots/ under a virtual X server;
# the set-up script installs what is missing (xvfb, xauth, fonts) and builds.
# Made by hand when the windows change, never by the tests.
set -euo pipefail
exec "$(dirname "$0")/setup.sh" screenshots
