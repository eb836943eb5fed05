#!/bin/sh
# One seed, one match, at any speed and frame step, through the window: ClassicTeam seeds 5
# and 3 played by the autoplay driver on stepped game time at speeds 1, 10 and 20 on frames of
# 1/60 s and 1/24 s, at speed 200 on 30 Hz frames (6.7 s of game time each), and on the real
# clock at speed 200; every run writes one record line, and every line is the same, byte for
# byte.  Usage: same_match_at_any_speed.sh SPADES
spades=$1
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
for seed in 5 3; do
    first=
    play() {
        name=$seed-$1
        shift
        "$spades" --data-dir "$d/$name" --match ClassicTeam --seed "$seed" --window 108x192 \
            --record "$d/$name.jsonl" "$@" 2>/dev/null || { echo "$name: exit status $?"; exit 1; }
        lines=$(wc -l < "$d/$name.jsonl")
        [ "$lines" -eq 1 ] || { echo "$name: $lines record lines"; exit 1; }
        [ -n "$first" ] || first=$d/$name.jsonl
        cmp "$first" "$d/$name.jsonl" || { echo "$name differs from $first"; exit 1; }
    }
    play speed1 --autoplay-fast --speed 1 --frame-step 0.016667
    play speed10 --autoplay-fast --speed 10 --frame-step 0.016667
    play speed20 --autoplay-fast --speed 20 --frame-step 0.016667
    play speed1-24Hz --autoplay-fast --speed 1 --frame-step 0.041667
    play speed10-24Hz --autoplay-fast --speed 10 --frame-step 0.041667
    play speed20-24Hz-reading --autoplay --speed 20 --frame-step 0.041667
    play speed200-30Hz --autoplay-fast --speed 200 --frame-step 0.033333
    play speed200-clock --autoplay-fast --speed 200 --max-fps 0
    grep -q '"mode":"ClassicTeam".*"levels":\["Human",' "$first" || { echo "$first: not the match asked for"; exit 1; }
done
