# Sprite generators: tiles, effects, currencies, boosters, boxes, UI chrome, icons, backgrounds.

# Tile palette: name light base dark, in StarColor order.
TILE_COLOURS=(
    "Blue #8FD3FF #2E8EF0 #1A5BB5"
    "Red #FF9AA2 #F0394B #A81E2E"
    "Purple #D6A8FF #9A4DF0 #6224A8"
    "Orange #FFC98A #FF8A1F #C2560A"
    "Yellow #FFF3A0 #FFCC1F #C99200"
)

# Gloss band over the top of a w x h shape, one convert argument per line: a white fade
# clipped to the rounded rectangle x0,y0 x1,y1 with radius r.
gloss_args() {
    local w=$1 h=$2 x0=$3 y0=$4 x1=$5 y1=$6 r=$7 a=${8:-0.7}
    printf '%s\n' "(" -size "${w}x$((y1 + 1))" gradient:"rgba(255,255,255,$a)-rgba(255,255,255,0.04)" \
        "(" -size "${w}x$((y1 + 1))" xc:none -fill white -draw "roundrectangle $x0,$y0 $x1,$y1 $r,$r" ")" \
        -compose DstIn -composite -background none -extent "${w}x${h}" ")" -compose Over -composite
}

# Rounded glossy body: lip in the dark colour, gradient face, gloss band, soft rim.
# body <w> <h> <radius> <light> <base> <dark> <lip px>
body_args() {
    local w=$1 h=$2 r=$3 light=$4 base=$5 dark=$6 lip=$7
    local x1=$((w - 4)) y1=$((h - 4)) fy1=$((h - 4 - lip))
    printf '%s\n' -size "${w}x${h}" xc:none \
        -fill "$dark" -draw "roundrectangle 3,$((3 + lip)) $x1,$y1 $r,$r" \
        "(" -size "${w}x${h}" gradient:"$light"-"$base" -alpha set \
        "(" -size "${w}x${h}" xc:none -fill white -draw "roundrectangle 3,3 $x1,$fy1 $r,$r" ")" \
        -compose DstIn -composite ")" -compose Over -composite
    mapfile -t g < <(gloss_args "$w" "$h" $((r / 2 + 6)) 7 $((w - r / 2 - 8)) $((fy1 * 45 / 100)) $((r * 3 / 4)))
    printf '%s\n' "${g[@]}"
    printf '%s\n' -fill none -stroke "rgba(0,0,0,0.18)" -strokewidth 2 \
        -draw "roundrectangle 3,3 $x1,$y1 $r,$r"
}

make_tiles() {
    local entry name light base dark
    for entry in "${TILE_COLOURS[@]}"; do
        read -r name light base dark <<<"$entry"
        mapfile -t b < <(body_args 100 100 24 "$light" "$base" "$dark" 6)
        png "Sprites/Tile_$name" "board tile face, $name (100x100, 105 px pitch)" \
            "${b[@]}" -fill "rgba(255,255,255,0.85)" -stroke none -draw "circle 24,22 28,22"

        png "Sprites/Burst_$name" "pop burst of a $name tile (128x128 glow, ring and sparkle)" \
            -size 128x128 radial-gradient:"$light"-none \
            -fill none -stroke "$base" -strokewidth 5 -draw "circle 64,64 64,16" \
            -stroke none -fill "rgba(255,255,255,0.95)" -draw "polygon $(star_points 64 64 46 9 4)" \
            -fill "$light" -draw "circle 22,26 22,32" -draw "circle 106,34 106,39" \
            -draw "circle 100,104 100,110" -draw "circle 26,100 26,104" -channel A -blur 0x1 +channel

        png "Sprites/Particle_$name" "small $name fragment for pop particles (32x32 star)" \
            -size 32x32 xc:none -fill "$dark" -draw "polygon $(star_points 16 17 15 7)" \
            -fill "$base" -draw "polygon $(star_points 16 16 13 6)" \
            -fill "$light" -draw "polygon $(star_points 14 13 6 3)"
    done
    png "Sprites/Burst" "generic white pop flash, tint freely (128x128)" \
        -size 128x128 radial-gradient:"rgba(255,255,255,0.95)"-none \
        -fill white -draw "polygon $(star_points 64 64 52 10 4)" -channel A -blur 0x1.5 +channel
}

# Gold coin with an embossed glyph: coin <rel> <purpose> <size> <rim> <face light> <face> <glyph colour> <glyph>
coin() {
    local rel=$1 purpose=$2 s=$3 rim=$4 light=$5 face=$6 ink=$7 glyph=$8
    local c=$((s / 2)) r1=$((s / 2 - 3)) r2=$((s / 2 - 10))
    png "$rel" "$purpose" \
        -size "${s}x${s}" xc:none -fill "$rim" -draw "circle $c,$((c + 2)) $c,$((c + 2 - r1))" \
        "(" -size "${s}x${s}" gradient:"$light"-"$face" -alpha set \
        "(" -size "${s}x${s}" xc:none -fill white -draw "circle $c,$c $c,$((c - r1 + 1))" ")" \
        -compose DstIn -composite ")" -compose Over -composite \
        -fill none -stroke "$rim" -strokewidth 3 -draw "circle $c,$c $c,$((c - r2))" \
        -stroke none -font "$FONT_BOLD" -pointsize $((s * 55 / 100)) -gravity center \
        -fill "rgba(255,255,255,0.7)" -annotate +1+1 "$glyph" -fill "$ink" -annotate +0+0 "$glyph" \
        -gravity northwest -fill "rgba(255,255,255,0.55)" \
        -draw "ellipse $((c - s / 6)),$((c - s / 4)) $((s / 7)),$((s / 14)) 0,360"
}

diamond_args() {
    local s=$1
    local k="scale $(awk -v s="$s" 'BEGIN{printf "%.3f,%.3f", s/96, s/96}')"
    printf '%s\n' -size "${s}x${s}" xc:none -stroke "#0B6FA3" -strokewidth 3 -fill "#1AAFE0" \
        -draw "$k polygon 12,34 30,14 66,14 84,34 48,86" -stroke none \
        -fill "#7FF6FF" -draw "$k polygon 30,14 66,14 58,34 38,34" \
        -fill "#3FD8F5" -draw "$k polygon 12,34 30,14 38,34" -draw "$k polygon 84,34 66,14 58,34" \
        -fill "#5FE6FF" -draw "$k polygon 38,34 58,34 48,84" \
        -fill "#0E86C0" -draw "$k polygon 58,34 84,34 48,84" \
        -fill "rgba(255,255,255,0.9)" -draw "$k polygon $(star_points 34 24 9 2 4)"
}

make_currencies() {
    coin "Sprites/Coin" "gold coin: score and reward fly-ins (96x96)" 96 "#C98A00" "#FFE98A" "#FFC41F" "#D98E00" '$'
    coin "Sprites/Coin_Small" "small gold coin for coin showers (48x48)" 48 "#C98A00" "#FFE98A" "#FFC41F" "#D98E00" '$'
    mapfile -t d < <(diamond_args 96)
    png "Sprites/Diamond" "diamond: HUD wallet, prices, victory prize (96x96)" "${d[@]}"
    mapfile -t d < <(diamond_args 48)
    png "Sprites/Diamond_Small" "small diamond for diamond fly-ins (48x48)" "${d[@]}"

    coin "Imgs/En/P1/Coin" "PayPal cash coin (green, \$)" 96 "#1E7F2E" "#B8F5A0" "#3CC55A" "#1E7F2E" '$'
    coin "Imgs/En/P2/Coin" "Amazon gift-card coin (orange, gift value)" 96 "#B85400" "#FFD9A0" "#FF9A2E" "#A84A00" 'G'
    coin "Imgs/En/P3/Coin" "BTC coin (amber, B)" 96 "#A85A00" "#FFD27A" "#F7931A" "#FFFFFF" 'B'
    mapfile -t d < <(diamond_args 64)
    png "Imgs/En/P1/EffectCoin" "flying diamond of a Diamond reward (64x64)" "${d[@]}"
    coin "Imgs/En/P2/EffectCoin" "flying coin of any other reward (64x64)" 64 "#C98A00" "#FFE98A" "#FFC41F" "#D98E00" '$'
}

# Draws shapes twice: once thick in the outline colour, then filled, so the outline hugs the union.
outlined() {
    local outline=$1 width=$2 fill=$3
    shift 3
    local shape
    printf '%s\n' -fill "$outline" -stroke "$outline" -strokewidth "$width"
    for shape in "$@"; do printf '%s\n' -draw "$shape"; done
    printf '%s\n' -fill "$fill" -stroke none
    for shape in "$@"; do printf '%s\n' -draw "$shape"; done
}

make_boosters() {
    mapfile -t o < <(outlined "#7A4A00" 8 "#FFC41F" \
        "roundrectangle 40,42 96,54 5,5" "roundrectangle 74,52 82,70 2,2" "roundrectangle 86,52 94,66 2,2" \
        "circle 28,48 28,26")
    png "Sprites/Key" "key: gift-box currency, HUD key counter (110x96)" -size 110x96 xc:none "${o[@]}" \
        -fill "#7A4A00" -draw "circle 28,48 28,38" -fill "rgba(255,255,255,0.6)" \
        -draw "roundrectangle 44,44 90,47 2,2" -draw "ellipse 22,36 7,3 0,360"

    mapfile -t o < <(outlined "#3B2A1A" 7 "#B8733A" "roundrectangle 43,36 55,92 5,5")
    mapfile -t h < <(outlined "#2B3440" 7 "#9AA8B8" "roundrectangle 14,14 84,42 8,8")
    png "Sprites/Hammer" "hammer booster icon and hammer graphic (96x96)" -size 96x96 xc:none \
        "${o[@]}" "${h[@]}" -fill "#D8E2EE" -draw "roundrectangle 18,17 80,24 4,4" \
        -fill "#6B7A8C" -draw "roundrectangle 18,34 80,39 3,3" \
        -fill "rgba(255,255,255,0.35)" -draw "roundrectangle 46,46 49,88 1,1" \
        -background none -rotate -30 -gravity center -extent 96x96

    local arrows=(
        "polygon 14,30 58,30 58,16 84,36 58,56 58,42 14,42"
        "polygon 82,66 38,66 38,52 12,72 38,92 38,78 82,78"
    )
    mapfile -t o < <(outlined "#14612A" 7 "#3CCB6B" "${arrows[@]}")
    png "Sprites/Swap" "swap booster icon: two opposite arrows (96x96)" -size 96x108 xc:none "${o[@]}" \
        -fill "rgba(255,255,255,0.45)" -draw "polygon 18,32 56,32 56,35 18,35" \
        -draw "polygon 40,68 78,68 78,71 40,71" -background none -gravity center -extent 96x96

    local arcs="M 19.8,37.7 A 30,30 0 0,1 70.3,27.9 M 76.2,58.3 A 30,30 0 0,1 25.7,68.1"
    png "Sprites/Shuffle" "shuffle booster icon: two circling arrows (96x96)" -size 96x96 xc:none \
        -fill none -stroke "#5A1E8C" -strokewidth 18 -draw "path '$arcs'" \
        -stroke "#B36BFF" -strokewidth 10 -draw "path '$arcs'" \
        -stroke "#5A1E8C" -strokewidth 4 -fill "#B36BFF" \
        -draw "polygon $(arc_head 48 48 30 322 13)" -draw "polygon $(arc_head 48 48 30 142 13)"

    png "Sprites/Booster_Slot" "round button under a booster icon (150x150)" \
        -size 150x150 xc:none -fill "#1A5BB5" -draw "circle 75,79 75,10" \
        "(" -size 150x150 radial-gradient:"#8FD3FF"-"#2E8EF0" -alpha set \
        "(" -size 150x150 xc:none -fill white -draw "circle 75,74 75,7" ")" -compose DstIn -composite ")" \
        -compose Over -composite -fill "rgba(255,255,255,0.3)" -draw "ellipse 75,34 44,18 0,360"

    local i
    for i in 0 1 2 3 4 5 6 7 8 9; do
        png "Sprites/Count_$i" "booster count badge showing $i (48x48)" \
            -size 48x48 xc:none -fill "#A81E2E" -draw "circle 24,25 24,2" -fill "#F0394B" -draw "circle 24,23 24,3" \
            -fill none -stroke white -strokewidth 3 -draw "circle 24,24 24,3" -stroke none \
            -font "$FONT_BOLD" -pointsize 28 -fill white -gravity center -annotate +0+0 "$i"
    done
}

# Gift box: box <rel> <purpose> <body light> <body> <body dark> <ribbon> <open: 0|1>
box() {
    local rel=$1 purpose=$2 light=$3 base=$4 dark=$5 ribbon=$6 open=$7
    local lid_y=0 glow=()
    if [[ $open == 1 ]]; then
        lid_y=-16
        glow=("(" -size 140x140 radial-gradient:"rgba(255,240,150,0.95)"-none -geometry +0-10 ")" -compose Over -composite)
    fi
    png "$rel" "$purpose" -size 140x150 xc:none \
        "${glow[@]}" \
        -fill "$dark" -draw "roundrectangle 20,62 120,138 10,10" \
        "(" -size 140x150 gradient:"$light"-"$base" -alpha set \
        "(" -size 140x150 xc:none -fill white -draw "roundrectangle 22,62 118,132 9,9" ")" -compose DstIn -composite ")" \
        -compose Over -composite \
        -fill "$ribbon" -draw "rectangle 62,62 78,136" \
        "(" -size 140x150 xc:none -fill "$dark" -draw "roundrectangle 12,44 128,70 8,8" \
        -fill "$base" -draw "roundrectangle 12,42 128,64 8,8" -fill "$ribbon" -draw "rectangle 60,42 80,70" \
        -fill none -stroke "$ribbon" -strokewidth 9 -draw "ellipse 54,32 16,10 0,360" -draw "ellipse 86,32 16,10 0,360" \
        -stroke none -fill "$ribbon" -draw "circle 70,36 70,28" \
        -fill "rgba(255,255,255,0.35)" -draw "roundrectangle 18,45 122,50 3,3" \
        -background none $([[ $open == 1 ]] && echo "-rotate -14") -gravity center -extent 140x150 \
        -gravity northwest -geometry "+0$( ((lid_y < 0)) && echo "$lid_y" || echo "+0")" ")" -compose Over -composite
}

make_boxes() {
    box "Sprites/GiftBox_Closed" "gift box, closed (140x150)" "#FF9AA2" "#F0394B" "#A81E2E" "#FFD43B" 0
    box "Sprites/GiftBox_Open" "gift box, opened with glow (140x150)" "#FF9AA2" "#F0394B" "#A81E2E" "#FFD43B" 1
    box "Sprites/GoldBox" "gold treasure box, closed (140x150)" "#FFE98A" "#FFC41F" "#B57A00" "#F0394B" 0
    box "Sprites/GoldBox_Open" "gold treasure box, opened (140x150)" "#FFE98A" "#FFC41F" "#B57A00" "#F0394B" 1
}

# Panel: cream card with a soft drop shadow and a warm rim. panel <name> <w> <h> <purpose>
panel() {
    local name=$1 w=$2 h=$3 purpose=$4 pad=28
    local W=$((w + 2 * pad)) H=$((h + 2 * pad))
    png "Sprites/$name" "$purpose" -size "${W}x${H}" xc:none \
        "(" -size "${W}x${H}" xc:none -fill "rgba(40,20,60,0.45)" \
        -draw "roundrectangle $pad,$((pad + 12)) $((pad + w)),$((pad + h + 8)) 48,48" -blur 0x12 ")" \
        -compose Over -composite \
        -fill "#F2A93B" -draw "roundrectangle $pad,$pad $((pad + w)),$((pad + h)) 48,48" \
        "(" -size "${W}x${H}" gradient:"#FFFFFF"-"#FFF0D6" -alpha set \
        "(" -size "${W}x${H}" xc:none -fill white \
        -draw "roundrectangle $((pad + 10)),$((pad + 10)) $((pad + w - 10)),$((pad + h - 10)) 40,40" ")" \
        -compose DstIn -composite ")" -compose Over -composite
}

# Button body in four colours with a pressed look (face sunk onto its lip).
make_buttons() {
    local entry name light base dark
    for entry in "Green #9BF07A #2FB344 #1E7F2E" "Orange #FFC98A #FF8A1F #C2560A" \
        "Blue #8FD3FF #2E8EF0 #1A5BB5" "Grey #E4E8ED #9AA3AD #6B737C"; do
        read -r name light base dark <<<"$entry"
        mapfile -t b < <(body_args 360 130 40 "$light" "$base" "$dark" 10)
        png "Sprites/Button_$name" "$name button, 360x130, text goes on top" "${b[@]}"
        mapfile -t b < <(body_args 360 130 40 "$base" "$base" "$dark" 3)
        png "Sprites/Button_${name}_Pressed" "$name button, pressed look" \
            -size 360x130 xc:none "(" "${b[@]}" -geometry +0+7 ")" -compose Over -composite
        mapfile -t b < <(body_args 130 130 60 "$light" "$base" "$dark" 8)
        png "Sprites/Button_Round_$name" "$name round button under an icon (130x130)" "${b[@]}"
    done
}

make_panels() {
    panel Panel_Large 900 1200 "large panel: sign-in, tasks, buy panel (956x1256 incl. shadow)"
    panel Panel_Medium 860 760 "medium panel: victory, loss, pause, gift (916x816 incl. shadow)"
    panel Panel_Small 720 440 "small panel: continue, notices (776x496 incl. shadow)"
    mapfile -t b < <(body_args 760 150 40 "#FFB3C0" "#F0394B" "#A81E2E" 12)
    png "Sprites/Panel_Header" "ribbon header across the top of a panel (760x150)" "${b[@]}"
    png "Sprites/Panel_Inset" "inset row inside a panel (760x150)" -size 760x150 xc:none \
        -fill "#F5DDB5" -draw "roundrectangle 2,2 757,147 30,30" \
        -fill "#FFF7E8" -draw "roundrectangle 2,6 757,147 30,30"
    png "Sprites/Hud_Pill" "HUD counter background for diamonds, keys, cash (300x84)" -size 300x84 xc:none \
        -fill "rgba(20,30,80,0.55)" -draw "roundrectangle 2,2 297,81 40,40" \
        -fill none -stroke "rgba(255,255,255,0.7)" -strokewidth 3 -draw "roundrectangle 3,3 296,80 39,39"
    png "Sprites/Board_Bg" "translucent tray behind the 10x10 board (1080x1080)" -size 1080x1080 xc:none \
        -fill "rgba(15,25,70,0.38)" -draw "roundrectangle 4,4 1075,1075 40,40" \
        -fill none -stroke "rgba(255,255,255,0.35)" -strokewidth 4 -draw "roundrectangle 6,6 1073,1073 38,38"
    png "Sprites/ScoreBar_Bg" "score bar track (820x56)" -size 820x56 xc:none \
        -fill "rgba(10,20,60,0.6)" -draw "roundrectangle 2,2 817,53 27,27" \
        -fill none -stroke "rgba(255,255,255,0.8)" -strokewidth 3 -draw "roundrectangle 3,3 816,52 26,26"
    mapfile -t b < <(body_args 800 40 18 "#FFF3A0" "#FF9A2E" "#C2560A" 4)
    png "Sprites/ScoreBar_Fill" "score bar fill, cut by fill amount (800x40)" "${b[@]}"
    png "Sprites/Mask_Dark" "dimming mask, stretch over the screen (32x32)" -size 32x32 xc:"rgba(0,0,20,0.72)"
    png "Sprites/Highlight" "tutorial highlight ring around one tile (150x150)" -size 150x150 xc:none \
        -fill none -stroke "rgba(255,236,120,0.9)" -strokewidth 14 -draw "roundrectangle 18,18 131,131 30,30" \
        -blur 0x6 -stroke white -strokewidth 6 -draw "roundrectangle 20,20 129,129 28,28"
    png "Sprites/Select_Box" "booster selection marker over a tile (110x110)" -size 110x110 xc:none \
        -fill none -stroke "#FFE45C" -strokewidth 10 -draw "roundrectangle 8,8 101,101 24,24" -blur 0x3 \
        -stroke white -strokewidth 5 -draw "roundrectangle 8,8 101,101 24,24"
    png "Sprites/Switch_Track_On" "settings switch track, on (170x74)" -size 170x74 xc:none \
        -fill "#1E7F2E" -draw "roundrectangle 2,4 167,71 35,35" -fill "#3CCB6B" -draw "roundrectangle 2,2 167,67 33,33"
    png "Sprites/Switch_Track_Off" "settings switch track, off (170x74)" -size 170x74 xc:none \
        -fill "#6B737C" -draw "roundrectangle 2,4 167,71 35,35" -fill "#AEB6BF" -draw "roundrectangle 2,2 167,67 33,33"
    png "Sprites/Switch_Knob" "settings switch knob ON/OFF (64x64)" -size 64x64 xc:none \
        -fill "rgba(0,0,0,0.25)" -draw "circle 32,35 32,5" -fill white -draw "circle 32,31 32,4" \
        -fill "#E6ECF2" -draw "circle 32,36 32,20"
}

# Round icon button: icon <name> <purpose> <light> <base> <dark> <glyph draw args...>
icon() {
    local name=$1 purpose=$2 light=$3 base=$4 dark=$5
    shift 5
    mapfile -t b < <(body_args 120 120 56 "$light" "$base" "$dark" 7)
    png "Sprites/Icon_$name" "$purpose (120x120)" "${b[@]}" -stroke none -fill white "$@"
}

# Red slash over an icon that is switched off.
OFF_SLASH=(-fill none -stroke white -strokewidth 16 -draw "stroke-linecap round line 32,30 88,84"
    -stroke "#F0394B" -strokewidth 9 -draw "stroke-linecap round line 32,30 88,84")
BLUE=("#8FD3FF" "#2E8EF0" "#1A5BB5")
GREY=("#E4E8ED" "#9AA3AD" "#6B737C")

make_icons() {
    local speaker=(-draw "polygon 30,46 44,46 62,30 62,84 44,68 30,68"
        -fill none -stroke white -strokewidth 6 -draw "stroke-linecap round path 'M 72,44 A 18,18 0 0,1 72,70'"
        -draw "stroke-linecap round path 'M 80,34 A 30,30 0 0,1 80,80'")
    local note=(-font "$FONT_SANS" -pointsize 72 -gravity center -annotate +0-4 "♫" -gravity northwest)
    local phone=(-fill none -stroke white -strokewidth 6 -draw "roundrectangle 44,28 76,86 7,7"
        -strokewidth 5 -draw "stroke-linecap round path 'M 32,40 L 24,50 L 32,60 L 24,70 M 88,40 L 96,50 L 88,60 L 96,70'"
        -stroke none -fill white -draw "circle 60,77 60,74")
    icon Sound_On "sound effects on" "${BLUE[@]}" "${speaker[@]}"
    icon Sound_Off "sound effects off" "${GREY[@]}" "${speaker[@]}" "${OFF_SLASH[@]}"
    icon Music_On "music on" "${BLUE[@]}" "${note[@]}"
    icon Music_Off "music off" "${GREY[@]}" "${note[@]}" "${OFF_SLASH[@]}"
    icon Vibration_On "vibration on" "${BLUE[@]}" "${phone[@]}"
    icon Vibration_Off "vibration off" "${GREY[@]}" "${phone[@]}" "${OFF_SLASH[@]}"
    icon Pause "pause" "#FFC98A" "#FF8A1F" "#C2560A" -draw "roundrectangle 40,34 54,80 5,5" -draw "roundrectangle 66,34 80,80 5,5"
    icon Close "close a panel" "#FF9AA2" "#F0394B" "#A81E2E" -fill none -stroke white -strokewidth 13 \
        -draw "stroke-linecap round line 42,38 78,74" -draw "stroke-linecap round line 78,38 42,74"
    icon Back "back to the menu" "${BLUE[@]}" -fill none -stroke white -strokewidth 13 \
        -draw "stroke-linecap round stroke-linejoin round path 'M 68,34 L 44,56 L 68,78'"
    icon Settings "settings" "${BLUE[@]}" -font "$FONT_SANS" -pointsize 78 -gravity center -annotate +0-3 "⚙"
    icon Restart "restart the level" "#9BF07A" "#2FB344" "#1E7F2E" -fill none -stroke white -strokewidth 10 \
        -draw "stroke-linecap round path 'M 78,44 A 22,22 0 1,0 82,62'" -stroke none -fill white \
        -draw "polygon 70,30 90,34 82,52"
}

# Five-pointed star: star <name> <purpose> <size> <outline> <fill> <shine>
star() {
    local name=$1 purpose=$2 s=$3 outline=$4 fill=$5 shine=$6 c=$(($3 / 2))
    png "Sprites/$name" "$purpose" -size "${s}x${s}" xc:none \
        -fill "$outline" -stroke "$outline" -strokewidth $((s / 16)) \
        -draw "stroke-linejoin round polygon $(star_points $c $((c + 3)) $((c - 6)) $((c * 45 / 100)))" -stroke none \
        -fill "$fill" -draw "polygon $(star_points $c $((c + 2)) $((c - 8)) $((c * 42 / 100)))" \
        -fill "$shine" -draw "polygon $(star_points $((c - s / 10)) $((c - s / 12)) $((s / 6)) $((s / 14)))"
}

make_effects() {
    star Star "gold star: victory fireworks and rating panel (96x96)" 96 "#C98A00" "#FFD43B" "rgba(255,255,255,0.7)"
    star Star_Empty "empty star of the rating panel (96x96)" 96 "#7D8590" "#C6CDD5" "rgba(255,255,255,0.5)"
    png "Sprites/Spark" "white soft spark, tint per firework colour (64x64)" \
        -size 64x64 radial-gradient:"rgba(255,255,255,1)"-none \
        -fill white -draw "polygon $(star_points 32 32 30 4 4)" -channel A -blur 0x1 +channel
    png "Sprites/Rays" "light rays behind prizes, slowly rotated (800x800)" -size 800x800 xc:none \
        -fill "rgba(255,250,200,0.55)" \
        -draw "$(awk 'BEGIN{pi=atan2(0,-1); for(i=0;i<12;i++){a=i*pi/6; b=a+pi/14;
            printf "polygon 400,400 %.0f,%.0f %.0f,%.0f ", 400+560*cos(a), 400+560*sin(a), 400+560*cos(b), 400+560*sin(b)}}')" \
        "(" -size 800x800 radial-gradient:white-none ")" -compose DstIn -composite \
        -channel A -blur 0x4 +channel
    local entry name light base
    local i=0
    for entry in "#FF4D5E" "#3AA0FF" "#FFD43B" "#3CCB6B" "#B36BFF"; do
        png "Sprites/Confetti_$i" "confetti piece of the celebration ribbons (24x40)" -size 24x40 xc:none \
            -fill "$entry" -draw "roundrectangle 2,2 21,37 5,5" -fill "rgba(255,255,255,0.4)" -draw "rectangle 4,4 9,35"
        i=$((i + 1))
    done
    png "Sprites/Marker_PP" "cash marker on tiles of 5-7 groups (44x44)" -size 44x44 xc:none \
        -fill "#1E7F2E" -draw "circle 22,23 22,2" -fill "#3CCB6B" -draw "circle 22,21 22,3" \
        -font "$FONT_BOLD" -pointsize 26 -fill white -gravity center -annotate +0-1 '$'
    png "Sprites/Marker_Bonus" "bonus marker on tiles of 8-10 groups (44x44)" -size 44x44 xc:none \
        -fill "#6224A8" -draw "circle 22,23 22,2" -fill "#B36BFF" -draw "circle 22,21 22,3" \
        -fill white -draw "polygon $(star_points 22 22 14 6)"
}

make_hand() {
    local shapes=("roundrectangle 50,6 78,96 14,14" "roundrectangle 34,70 118,150 28,28"
        "ellipse 36,104 14,26 0,360" "roundrectangle 76,66 98,112 11,11" "roundrectangle 96,74 118,116 11,11")
    mapfile -t o < <(outlined "#6B3A1E" 8 "#FFD7B0" "${shapes[@]}")
    png "Sprites/Hand" "tutorial pointing hand, fingertip at top centre (130x160)" -size 130x160 xc:none "${o[@]}" \
        -fill none -stroke "#C98A64" -strokewidth 3 -draw "line 78,90 78,70" -draw "line 97,96 97,80" \
        -stroke none -fill "rgba(255,255,255,0.6)" -draw "roundrectangle 56,14 63,50 3,3" \
        -fill "#4AA3FF" -draw "roundrectangle 36,138 116,156 6,6"
}

# Portrait background: vertical gradient with soft blurred bubbles.
background() {
    local name=$1 purpose=$2 top=$3 bottom=$4
    shift 4
    local circles=() disc
    for disc in "$@"; do circles+=(-draw "circle $disc"); done
    png "Sprites/$name" "$purpose" -size 1080x1920 gradient:"$top"-"$bottom" \
        "(" -size 1080x1920 xc:none -fill "rgba(255,255,255,0.13)" "${circles[@]}" -blur 0x10 ")" \
        -compose Over -composite -alpha off
}

make_backgrounds() {
    background Background_Menu "main menu background (1080x1920)" "#6FD2FF" "#7A4CF0" \
        "120,260 120,420" "930,180 930,260" "860,820 860,1080" "180,1200 180,1320" "620,1640 620,1900" "520,520 520,560"
    background Background_Game "game scene background (1080x1920)" "#4C8DF0" "#3A2A8F" \
        "960,300 960,470" "90,700 90,800" "980,1500 980,1620" "200,1780 200,1980"
}

# Praise banner: bold word with a gradient face, dark outline and drop shadow.
praise() {
    local name=$1 word=$2 top=$3 bottom=$4 outline=$5
    local size
    size=$(convert -font "$FONT_BOLD" -pointsize 110 label:"$word" -format '%[fx:w+60]x%[fx:h+50]' info:)
    png "Sprites/Praise_$name" "praise banner \"$name\" (group of 5 or more)" -size "$size" xc:none \
        -font "$FONT_BOLD" -pointsize 110 -gravity center \
        -fill "rgba(0,0,0,0.35)" -stroke "rgba(0,0,0,0.35)" -strokewidth 22 -annotate +0+10 "$word" \
        -fill "$outline" -stroke "$outline" -strokewidth 20 -annotate +0+0 "$word" -stroke none \
        "(" -size "$size" gradient:"$top"-"$bottom" -alpha set \
        "(" -size "$size" xc:none -font "$FONT_BOLD" -pointsize 110 -gravity center -fill white -annotate +0+0 "$word" ")" \
        -compose DstIn -composite ")" -compose Over -composite
}

make_praise() {
    praise Good "Good!" "#D8FFB0" "#3CCB6B" "#14612A"
    praise Great "Great!" "#C8ECFF" "#2E8EF0" "#103A80"
    praise Amazing "Amazing!" "#F2D8FF" "#B36BFF" "#4A1480"
    praise Unbelieveable "Unbelievable!" "#FFF6B0" "#FF9A1F" "#8A3A00"
}
