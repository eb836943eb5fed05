#!/bin/sh
# The menu tour on a first run, through presses: the terms accepted, every registered popup of
# the hub opened and closed with the back key, a level's popup from the map, the gift wheel
# spun, an item bought and put into use, the tutorial and a daily-course stage played and its
# prize claimed, the statistics popup with a selection panel and its switches tried (and left
# on), and out through the quit panel with status 0. The analytics file then holds the shop's,
# the wheel's and the course's events. Seed 12: the wheel pays coins and the stage is won.
# Usage: menu_tour.sh SPADES
spades=$1
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
fail() { echo "$1"; cat "$d/log"; exit 1; }
"$spades" --data-dir "$d" --autoplay-fast --menu-tour --max-fps 0 --speed 100 --seed 12 \
    --window 108x192 > "$d/log" 2>&1 || fail "exit status $?"
grep -q '"AgreedTermOfService": *"true"' "$d/LocalState.json" || fail "the terms were not accepted"
grep -q '"Tutorial": *"true"' "$d/LocalState.json" || fail "the tutorial was not played"
grep -q '"MusicOn": *0' "$d/LocalState.json" || fail "the music was left off"
for step in 'open map and close it' 'open level 1 from the map' 'spin the gift wheel' \
    'buy an item' 'play the tutorial' 'play a daily-course stage' 'claim the course prize' \
    'the statistics popup' \
    'leave through the quit panel'; do
    grep -q "menu tour: $step" "$d/log" || fail "no step '$step'"
done
for event in OpenShop BuyItem RollLuckyWheel DailyCourse; do
    grep -q "\"event\":\"$event\"" "$d/analytics.jsonl" || fail "no event $event in analytics.jsonl"
done
