#!/usr/bin/env bash
# Remakes docs/screens/: every screen of the game in English, German, Japanese, Russian, Thai and Arabic, drawn
# by the desktop game at 540 x 960 under a virtual X server (packages xvfb and xauth).
#   tools/screens.sh [OUT_DIR]      (BRIXEL_BIN names the executable; default the play command's build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs/screens"}
brixel=${BRIXEL_BIN:-"$root/build/release/app/brixel"}
if [[ ! -x $brixel ]]; then
  echo "no brixel executable at $brixel (run ./brixel.sh play once, or set BRIXEL_BIN)" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install xvfb xauth" >&2; exit 1; }
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Language value and file prefix, in the order of the language table.
languages=("0 en" "12 de" "3 ja" "5 ru" "4 th" "8 ar")

# A mode-2 board of two pairs at level index 7: one tap leaves a pair, the next ends the level.
row_pair='[0,0,1,1,-1,-1,-1,-1,-1,-1]'
empty='[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]'
board="[$row_pair,$empty,$empty,$empty,$empty,$empty,$empty,$empty,$empty,$empty]"

# name, first scene, protocol commands (";" between them) run before the first frame; "saved" levels resume the
# board above instead of the level file's.
screens=(
  "menu|0|"
  "menu-continue|0|tap Canvas/Scene2_btn"
  "menu-languages|0|tap Canvas/LanguageDropdown"
  "menu-quit|0|key Escape"
  "level|1|advance 2"
  "level-hover|1|advance 2;hover 4 4"
  "level-keyboard|1|advance 2;key Up;key Right;key Right"
  "pause|1|advance 2;tap Canvas/ShowPausePanel;advance 1"
  "pause-languages|1|advance 2;tap Canvas/ShowPausePanel;advance 1;tap Canvas/PausePanelTra/Pause/LanguageDropdown"
  "colour-blind|1|advance 2;tap Canvas/ShowPausePanel;advance 1;tap Canvas/PausePanelTra/Pause/ColorBlind_btn;tap Canvas/PausePanelTra/Pause/HidePausePanel;advance 1"
  "buy|1|advance 2;tap Canvas/HammerSlot/DeStoryStarButton;advance 1"
  "gift|1|advance 2;tap Canvas/GiftPanelTrue;advance 1"
  "victory|1|saved;advance 2;tile 0 0;advance 1.5;tile 0 0;advance 3.5"
)

for entry in "${languages[@]}"; do
  read -r value prefix <<<"$entry"
  for screen in "${screens[@]}"; do
    IFS='|' read -r name scene commands <<<"$screen"
    prefs="$scratch/$prefix-$name.db"
    # A returning player in that language, on a mode-2 level past the tutorial, boosters unlocked and used up.
    printf '%s\n' "pref set int AmendInitLanguageType $value" "pref set int aaa 1" "pref set int SwitchScenes 2" \
      "pref set int FirstEnter1 1" "pref set int index 7" "pref set int Noviclevel 6" \
      "pref set int Continue $([[ $commands == saved* ]] && echo 1 || echo 0)" \
      "pref set int FirstMoneyCount 1" "pref set int MoneyCount 90" "pref set int KeyCount 1" \
      "pref set int DeStoryStarButton 0" "pref set int ExchangeStarButton 0" "pref set int AllChangeStar 0" \
      "pref set string DataKey_plusOneMap $board" "quit" |
      "$brixel" --headless --prefs "$prefs" >/dev/null 2>&1
    script="$scratch/$prefix-$name.txt"
    tr ';' '\n' <<<"${commands#saved;}" >"$script"
    XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" SDL_AUDIODRIVER=dummy \
      xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$brixel" --prefs "$prefs" --scene "$scene" --run "$script" --screenshot "$out/$prefix-$name.png" --frames 12 \
      >/dev/null 2>&1 || echo "failed: $prefix-$name" >&2
  done
done
echo "screens in $out"
