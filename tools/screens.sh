#!/usr/bin/env bash
# Remakes docs/screens/: every screen of the game in English, German, Japanese, Russian, Thai and Arabic, drawn
# by the desktop game at 540 x 960 under a virtual X server (packages xvfb and xauth), the cash-out screens
# against a local reward server.
#   tools/screens.sh [OUT_DIR]      (BRIXEL_BIN names the executable, default the play command's build;
#                                    BRIXEL_SCREENS="name ..." and BRIXEL_LANGUAGES="de ar ..." make only those)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs/screens"}
brixel=${BRIXEL_BIN:-"$root/build/release/app/brixel"}
server="$(dirname "$brixel")/../rewardserver/brixel-reward-server"
if [[ ! -x $brixel || ! -x $server ]]; then
  echo "no brixel and brixel-reward-server beside $brixel (run ./brixel.sh play once, or set BRIXEL_BIN)" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install xvfb xauth" >&2; exit 1; }
mkdir -p "$out"
scratch=$(mktemp -d)
server_pid=""
trap '[[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null; rm -rf "$scratch"' EXIT

# The reward server for the cash-out screens, on a free loopback port with a fresh key (through the
# environment only, never the command line).
BRIXEL_REWARD_KEY=$(head -c 8 /dev/urandom | od -An -tx1 | tr -d ' \n')
export BRIXEL_REWARD_KEY
mkfifo "$scratch/server"
"$server" --port 0 --db "$scratch/reward-server.db" >"$scratch/server" 2>"$scratch/reward-server.log" &
server_pid=$!
exec 3<"$scratch/server"
host=""
while IFS= read -r -t 10 line <&3; do
  case "$line" in "listening on "*) host=${line#listening on }; break ;; esac
done
[[ -n $host ]] || { echo "the reward server did not start: $(cat "$scratch/reward-server.log")" >&2; exit 1; }
cat <&3 >/dev/null &
export BRIXEL_PRICE_HOST=$host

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
# With cash-out on: the module opens once the attribution has arrived and the server has answered.
on="advance 1.5;network;advance 0.5;network;advance 1"
# Three Amazon tiers in the three phases of a redeem: done, in the order queue, and in its video phase.
phases="pref set string CurrencyCountDownTimeleftAmazon0 1;pref set string CurrencyCountDownTimeleftAmazon1 10"
phases+=";pref set string CurrencyCountDownTimeleftAmazon2 \"$(date -u '+%Y-%m-%d %H:%M:%S')\""
cashout_screens=(
  "cashout-menu|0|$on"
  "cashout-level|1|$on"
  "cashout-receive-direct|1|$on;receive PayPal PayPal;advance 3.5"
  "cashout-receive-video|1|$on;receive PayPal FreePP;advance 3.5"
  "cashout-receive-doubled|1|$on;receive Amazon GiftAM;advance 3.5"
  "cashout-receive-bitcoin|1|$on;receive BTC BTC;advance 3.5"
  "cashout-receive-bonus|1|$on;receive PayPal PayPal;advance 0.5;ads next reward;tap //ReceiveView/_payPalReceive/_allBtn0;advance 1.5"
  "cashout-paypal|1|$on;tap //CashOutView/Icons0;advance 1"
  "cashout-amazon|1|$on;tap //CashOutView/Icons1;advance 1"
  "cashout-bitcoin|1|$on;tap //CashOutView/Icons2;network;advance 1"
  "cashout-amazon-redeems|1|$phases;$on;tap //CashOutView/Icons1;advance 1"
  "cashout-redeem-conditions|1|$on;tap //CashOutView/Icons0;advance 1;tap //CurrencyView_PayPal/Box/NewCurrencyTypeView/Content/0;advance 1"
  "cashout-redeem-account|1|$on;tap //CashOutView/Icons0;advance 1;tap //CurrencyView_PayPal/Box/NewCurrencyTypeView/Content/0;advance 1;tap //CurrencyView_PayPal/CurrencyConditionView/Box/_redeemBtn;advance 1"
  "cashout-sign|1|$on;tap //OpenSignView;advance 1"
  "cashout-phone|1|$on;tap //_iphoneBtn;advance 1"
  "cashout-daily-tasks|1|$on;tap //Day_btn;advance 1"
  "cashout-milestones|1|$on;tap //Day_btn;advance 1;tap //Day_Panel/Content/OpenCashoutTaskView;advance 1"
  "cashout-chests|1|$on;tap //CashOutReasureChestBtn;advance 1"
  "cashout-marquee|1|$on;tap //CashOutAwardMarqueeBtn;advance 1.5"
  "cashout-rain|1|$on;tap //CashOutAwardRainBtn;advance 1"
  "cashout-diamonds|1|$on;tap //CashOutDiamondBtn;advance 1"
)
screens+=("${cashout_screens[@]}")

for entry in "${languages[@]}"; do
  read -r value prefix <<<"$entry"
  [[ -z ${BRIXEL_LANGUAGES:-} || " $BRIXEL_LANGUAGES " == *" $prefix "* ]] || continue
  for screen in "${screens[@]}"; do
    IFS='|' read -r name scene commands <<<"$screen"
    [[ -z ${BRIXEL_SCREENS:-} || " $BRIXEL_SCREENS " == *" $name "* ]] || continue
    prefs="$scratch/$prefix-$name.db"
    # A returning player in that language, on a mode-2 level past the tutorial, boosters unlocked and used up.
    printf '%s\n' "pref set int AmendInitLanguageType $value" "pref set int aaa 1" "pref set int SwitchScenes 2" \
      "pref set int FirstEnter1 1" "pref set int index 7" "pref set int Noviclevel 6" \
      "pref set int Continue $([[ $commands == saved* ]] && echo 1 || echo 0)" \
      "pref set int FirstMoneyCount 1" "pref set int MoneyCount 90" "pref set int KeyCount 1" \
      "pref set int DeStoryStarButton 0" "pref set int ExchangeStarButton 0" "pref set int AllChangeStar 0" \
      "pref set string DataKey_plusOneMap $board" "quit" |
      "$brixel" --headless --prefs "$prefs" >/dev/null 2>&1
    # Only the cash-out screens reach the reward server; the others show the game as it is without it.
    if [[ $name == cashout-* ]]; then reward=$host; else reward=""; fi
    script="$scratch/$prefix-$name.txt"
    tr ';' '\n' <<<"${commands#saved;}" >"$script"
    BRIXEL_REWARD_HOST=$reward XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" SDL_AUDIODRIVER=dummy \
      xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$brixel" --prefs "$prefs" --scene "$scene" --run "$script" --screenshot "$out/$prefix-$name.png" --frames 12 \
      >/dev/null 2>&1 || echo "failed: $prefix-$name" >&2
  done
done
echo "screens in $out"
