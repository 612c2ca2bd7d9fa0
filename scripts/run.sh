#!/usr/bin/env bash
# Installs what is missing, builds the VST3 plug-in and the standalone program (not the
# tests or benchmarks), installs the plug-in where Linux hosts look for it (~/.vst3) and
# the program where a user starts programs (~/.local/bin, with a desktop entry), then
# starts the program.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"

bash scripts/install-deps.sh
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target TolvaneTK4Control_VST3 TolvaneTK4Control_Standalone

artefacts="build/TolvaneTK4Control_artefacts/Release"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tolvane TK4 Control.vst3"
cp -r "$artefacts/VST3/Tolvane TK4 Control.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Tolvane TK4 Control.vst3: open it from any VST3 host."

# Without the udev rule only root may open the unit over USB.
rule="build/udev/70-tolvane-tk4.rules"
if [ "$(id -u)" -eq 0 ]; then
    install -D -m 0644 "$rule" /etc/udev/rules.d/70-tolvane-tk4.rules
    if command -v udevadm >/dev/null; then
        udevadm control --reload-rules 2>/dev/null || true
        udevadm trigger --subsystem-match=hidraw 2>/dev/null || true
    fi
    echo "Installed the udev rule /etc/udev/rules.d/70-tolvane-tk4.rules: replug the unit once."
else
    echo "To let your user open the unit over USB, install the udev rule once as root:"
    echo "  sudo install -m 0644 '$repo/$rule' /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw"
fi
program="$HOME/.local/bin/tolvane-tk4-control"
mkdir -p "$HOME/.local/bin" "$HOME/.local/share/applications"
install -m 755 "$artefacts/Standalone/Tolvane TK4 Control" "$program"
cat > "$HOME/.local/share/applications/tolvane-tk4-control.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Tolvane TK4 Control
Comment=Control the Tolvane TK4 harmonic equaliser over USB or the network
Exec="$program"
Terminal=false
Categories=AudioVideo;Audio;
ENTRY
echo "Installed $program and its desktop entry; starting it."

exec "$program"
