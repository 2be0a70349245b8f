# Sound generators: every clip is synthesised with sox from short notes mixed on a timeline.

SR=22050
MUSIC_SR=22050
TMP_AUDIO=""

# Frequency of a note name such as C5, F#4 or Bb3 (A4 = 440 Hz).
hz() {
    awk -v n="$1" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ")
        for (i = 1; i <= 12; i++) idx[names[i]] = i - 1
        idx["Db"] = 1; idx["Eb"] = 3; idx["Gb"] = 6; idx["Ab"] = 8; idx["Bb"] = 10
        oct = substr(n, length(n)); name = substr(n, 1, length(n) - 1)
        semis = idx[name] + 12 * (oct - 4) - 9
        printf "%.2f", 440 * exp(semis / 12 * log(2))
    }'
}

# One note file: voice <out> <rate> <kind> <note> <seconds> <volume>
# kinds: pluck (string), bell (sine plus soft octave), soft (pad with slow attack),
# tick (very short sine), bass (triangle).
voice() {
    local out=$1 rate=$2 kind=$3 f
    f=$(hz "$4")
    local d=$5 v=$6
    local gen=(sox -R -n -r "$rate" -b 16 -c 1)
    case $kind in
        pluck) "${gen[@]}" "$out" synth "$d" pluck "$f" fade l 0.002 "$d" "$d" vol "$v" ;;
        bell)
            "${gen[@]}" "$TMP_AUDIO/b1.wav" synth "$d" sine "$f" fade l 0.002 "$d" "$d"
            "${gen[@]}" "$TMP_AUDIO/b2.wav" synth "$d" sine "$(awk -v f="$f" 'BEGIN{print f*2.76}')" fade l 0.001 "$d" "$(awk -v d="$d" 'BEGIN{print d*0.9}')"
            sox -R -m -v 0.8 "$TMP_AUDIO/b1.wav" -v 0.25 "$TMP_AUDIO/b2.wav" "$out" vol "$v" ;;
        soft) "${gen[@]}" "$out" synth "$d" sine "$f" fade h "$(awk -v d="$d" 'BEGIN{print d*0.35}')" "$d" "$(awk -v d="$d" 'BEGIN{print d*0.5}')" vol "$v" ;;
        tick) "${gen[@]}" "$out" synth "$d" sine "$f" fade q 0.001 "$d" "$(awk -v d="$d" 'BEGIN{print d*0.9}')" vol "$v" ;;
        bass) "${gen[@]}" "$out" synth "$d" triangle "$f" fade h 0.01 "$d" "$(awk -v d="$d" 'BEGIN{print d*0.6}')" vol "$v" ;;
    esac
}

# timeline <out> <rate> <tail seconds> <post effects...> -- "<start> <kind> <note> <seconds> <volume>"...
# Renders each note at its start time, mixes them, adds a tail for the effects and normalises.
timeline() {
    local out=$1 rate=$2 tail=$3
    shift 3
    local post=()
    while [[ $1 != -- ]]; do post+=("$1"); shift; done
    shift
    local i=0 ev start kind note dur vol inputs=()
    for ev in "$@"; do
        read -r start kind note dur vol <<<"$ev"
        voice "$TMP_AUDIO/n$i.wav" "$rate" "$kind" "$note" "$dur" "$vol"
        sox -R "$TMP_AUDIO/n$i.wav" "$TMP_AUDIO/p$i.wav" pad "$start" 0
        inputs+=(-v 0.3 "$TMP_AUDIO/p$i.wav")
        i=$((i + 1))
    done
    if ((i == 1)); then
        sox -R "$TMP_AUDIO/p0.wav" "$out" pad 0 "$tail" vol 0.5 "${post[@]}" gain -n -1
    else
        sox -R -m "${inputs[@]}" "$out" pad 0 "$tail" "${post[@]}" gain -n -1
    fi
}

# clip <name> <purpose> <tail> <post effects...> -- <events...>: one effect clip in Audio/.
clip() {
    local name=$1 purpose=$2
    shift 2
    mkdir -p "$RES/Audio"
    timeline "$RES/Audio/$name.wav" "$SR" "$@"
    note "Audio/$name" "$purpose"
}

make_effect_sounds() {
    clip DL_Btn "ordinary button press: soft tick" 0.02 -- "0 tick E6 0.05 0.7"
    clip DL_Btn2 "currency tier button press: soft double tick" 0.02 -- "0 tick G6 0.04 0.6" "0.045 tick C7 0.04 0.5"
    clip button_start "leftover tile pop at level end: bright blip" 0.05 -- "0 pluck A5 0.12 0.9" "0 tick A6 0.04 0.4"
    clip brixel_burst "a group popped: pluck with a sparkle" 0.1 reverb 20 50 40 -- \
        "0 pluck E5 0.25 0.9" "0.015 pluck B5 0.2 0.5" "0.03 bell E7 0.12 0.25"
    clip result_star "target score reached: rising sparkle chime" 0.5 reverb 40 50 60 -- \
        "0 bell E6 0.35 0.6" "0.08 bell G6 0.35 0.6" "0.16 bell C7 0.6 0.7" "0.2 bell E7 0.5 0.3"
    clip thud "award rain count-down beat: soft low thud" 0.05 lowpass 400 -- \
        "0 bass C2 0.28 1.0" "0 soft C3 0.12 0.4"
    clip go "award rain start: bright GO chord" 0.4 reverb 30 50 50 -- \
        "0 pluck C5 0.5 0.7" "0 pluck E5 0.5 0.7" "0 pluck G5 0.5 0.7" "0.06 bell C6 0.6 0.6" "0.06 bass C3 0.4 0.7"
    clip etfx_shoot_energy01 "hammer and shuffle: energy swoosh" 0.2 reverb 30 50 50 -- \
        "0 tick C5 0.06 0.5" "0.03 tick G5 0.06 0.5" "0.06 tick C6 0.06 0.5" "0.09 tick G6 0.06 0.5" \
        "0.12 bell C7 0.3 0.6"
    clip reward_gold_show "coins fly to a counter: shower of chimes" 0.4 reverb 40 50 60 -- \
        "0 bell B6 0.2 0.6" "0.06 bell E7 0.2 0.5" "0.12 bell B6 0.2 0.6" "0.18 bell E7 0.2 0.5" \
        "0.24 bell G#6 0.2 0.6" "0.30 bell E7 0.2 0.5" "0.36 bell B6 0.2 0.5" "0.42 bell E7 0.4 0.6"
    clip spcialCoinShow "doubled reward shown: bright coin ding-ding" 0.4 reverb 30 50 50 -- \
        "0 bell B5 0.12 0.8" "0.1 bell E6 0.6 0.9" "0.1 bell B6 0.4 0.3"
    clip smallCurrency1 "cash chip collected: small coin blip" 0.1 reverb 20 50 30 -- \
        "0 bell B6 0.08 0.7" "0.06 bell E7 0.25 0.7"
    clip RecvieView1 "receive dialog opens: rising fanfare" 0.5 reverb 40 50 60 -- \
        "0 pluck C5 0.3 0.7" "0.1 pluck E5 0.3 0.7" "0.2 pluck G5 0.3 0.7" "0.3 bell C6 0.7 0.8" "0.3 bass C3 0.6 0.6"
    clip RecvieView2 "receive dialog opens: alternate fanfare" 0.5 reverb 40 50 60 -- \
        "0 pluck G4 0.3 0.7" "0.09 pluck C5 0.3 0.7" "0.18 pluck E5 0.3 0.7" "0.27 bell G5 0.3 0.7" \
        "0.36 bell C6 0.7 0.8" "0.36 bass C3 0.6 0.6"
    clip Good "praise for a 5-9 group: two-note chime" 0.4 reverb 40 50 60 -- \
        "0 bell G5 0.3 0.7" "0.12 bell C6 0.6 0.8"
    clip Great "praise for a 10-14 group: three-note chime" 0.4 reverb 40 50 60 -- \
        "0 bell E5 0.3 0.7" "0.11 bell G5 0.3 0.7" "0.22 bell C6 0.7 0.8"
    clip Amazing "praise for a 15-19 group: four-note chime with shimmer" 0.5 reverb 50 50 70 -- \
        "0 bell C5 0.3 0.7" "0.1 bell E5 0.3 0.7" "0.2 bell G5 0.3 0.7" "0.3 bell C6 0.8 0.8" "0.3 bell E7 0.5 0.3"
    clip Unbelieveable "praise for a 20+ group: run up to a full chord" 0.6 reverb 50 50 80 -- \
        "0 bell C5 0.25 0.7" "0.08 bell E5 0.25 0.7" "0.16 bell G5 0.25 0.7" "0.24 bell C6 0.25 0.7" \
        "0.32 bell E6 1.0 0.7" "0.32 pluck C5 0.8 0.5" "0.32 pluck G5 0.8 0.5" "0.32 bass C3 0.8 0.6" "0.4 bell G7 0.5 0.2"
    clip victory "level won: rising arpeggio into a chord" 0.8 reverb 50 50 80 -- \
        "0 pluck C5 0.3 0.7" "0.12 pluck E5 0.3 0.7" "0.24 pluck G5 0.3 0.7" "0.36 pluck C6 0.3 0.7" \
        "0.48 bell E6 1.2 0.8" "0.48 pluck C5 1.0 0.5" "0.48 pluck G5 1.0 0.5" "0.48 bass C3 1.0 0.7" "0.6 bell C7 0.8 0.3"
    clip lose "level lost: gentle falling tones" 0.5 reverb 40 50 60 -- \
        "0 soft G4 0.35 0.8" "0.3 soft Eb4 0.35 0.8" "0.6 soft C4 0.8 0.8" "0.6 bass C3 0.8 0.5"
    local i=1 n
    for n in C5 D5 E5 G5 A5; do
        clip "pop_$i" "optional pop variant $i of 5 (pentatonic pitch ladder)" 0.05 -- "0 pluck $n 0.2 0.9" "0 tick $n 0.03 0.3"
        i=$((i + 1))
    done
}

# Loopable music: the timeline is rendered with a tail, then the tail is folded onto the start so
# the clip loops without a click. music <name> <purpose> <seconds> <events...>
music() {
    local name=$1 purpose=$2 len=$3
    shift 3
    timeline "$TMP_AUDIO/full.wav" "$MUSIC_SR" 2 reverb 50 50 80 -- "$@"
    sox -R "$TMP_AUDIO/full.wav" "$TMP_AUDIO/body.wav" trim 0 "$len"
    sox -R "$TMP_AUDIO/full.wav" "$TMP_AUDIO/tail.wav" trim "$len"
    sox -R -m -v 0.5 "$TMP_AUDIO/body.wav" -v 0.5 "$TMP_AUDIO/tail.wav" "$RES/Audio/$name.wav" gain -n -4
    note "Audio/$name" "$purpose"
}

# Chord pads, a bass and a pentatonic pluck melody; beat = seconds per beat.
song_events() {
    local beat=$1 chords=$2 melody=$3
    awk -v beat="$beat" -v chords="$chords" -v melody="$melody" 'BEGIN {
        nb = split(chords, bars, "|")
        for (b = 1; b <= nb; b++) {
            split(bars[b], notes, " ")
            t = (b - 1) * 4 * beat
            for (k = 2; k <= 4; k++) printf "%.3f soft %s %.3f 0.18\n", t, notes[k], 4 * beat
            printf "%.3f bass %s %.3f 0.35\n", t, notes[1], 1.8 * beat
            printf "%.3f bass %s %.3f 0.25\n", t + 2 * beat, notes[1], 1.8 * beat
        }
        nm = split(melody, m, " ")
        for (i = 1; i <= nm; i++) if (m[i] != "-") printf "%.3f pluck %s %.3f 0.45\n", (i - 1) * beat / 2, m[i], beat * 1.5
    }'
}

make_music() {
    local ev
    mapfile -t ev < <(song_events 0.6 \
        "C3 E4 G4 C5|A2 E4 A4 C5|F2 F4 A4 C5|G2 D4 G4 B4" \
        "E5 - G5 - A5 G5 E5 - D5 - E5 - C5 - - - F5 - E5 - C5 - A4 - G4 - A4 C5 D5 - - -")
    music bg_menu "main menu music, gentle loop (9.6 s)" 9.6 "${ev[@]}"
    mapfile -t ev < <(song_events 0.5 \
        "F2 F4 A4 C5|D3 D4 F4 A4|Bb2 D4 F4 Bb4|C3 E4 G4 C5|F2 F4 A4 C5|D3 D4 F4 A4|Bb2 D4 F4 Bb4|C3 E4 G4 Bb4" \
        "A5 - C6 - A5 G5 F5 - D5 - F5 - G5 - - - F5 G5 A5 - G5 - F5 - D5 - C5 - D5 - - - A5 - C6 - D6 C6 A5 - G5 - A5 - F5 - - - D5 - F5 - G5 A5 G5 - F5 - E5 - G5 - - -")
    music bg_game "game scene music, gentle loop (16 s)" 16 "${ev[@]}"
}
