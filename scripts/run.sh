#!/usr/bin/env bash
# Sets up a fresh machine, builds the plug-in, installs the bundle into
# ~/.vst3 and runs a generated test signal through it with our VST3 host.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${QM_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" --target Quillmarrow_VST3 quillmarrow_run
bundle="$(find "$build" -type d -name 'Quillmarrow.vst3' -path '*VST3*' | head -n 1)"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Quillmarrow.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Quillmarrow.vst3"
"$build/tools/quillmarrow_run" --bundle "$HOME/.vst3/Quillmarrow.vst3" "$@"
