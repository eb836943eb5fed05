#!/bin/sh
# Two data folders on one machine share one cloud folder: each plays weekly challenge matches
# through the autoplay driver (WEEKLY, PLAY, the match, its result; the tutorial first on its
# first run) until one of them is won, and both players then stand on the week's board that
# spades-cloud prints, best first, with exactly their two best scores.
# Usage: weekly_board_two_folders.sh SPADES SPADES-CLOUD
spades=$1
tool=$2
# No week is played in the challenge's break (Sunday 00:00-01:00 at UTC-5): skipped then.
[ "$(TZ=Etc/GMT+5 date +%u%H)" = 700 ] && { echo "the weekly challenge's break: skipped"; exit 77; }
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
board() { "$tool" --cloud-dir "$d/cloud" leaderboard weekly; }
name() { sed -n 's/.*"Email": *"\([^"]*\)".*/\1/p' "$d/$1/LocalState.json"; }
for who in a b; do
    seed=$( [ "$who" = a ] && echo 3 || echo 8 )
    listed=
    # Five tickets come with a new profile; a lost match uploads nothing.
    for attempt in 1 2 3 4 5; do
        "$spades" --data-dir "$d/$who" --cloud-dir "$d/cloud" --autoplay-fast --weekly \
            --max-fps 0 --speed 200 --seed "$seed$attempt" >"$d/$who-$attempt.log" 2>&1 ||
            { echo "$who, attempt $attempt: exit status $?"; tail -5 "$d/$who-$attempt.log"; exit 1; }
        grep -q 'menu tour: a weekly challenge match' "$d/$who-$attempt.log" ||
            { echo "$who, attempt $attempt: no weekly match was played"; exit 1; }
        if board | grep -q " $(name "$who")\$"; then listed=$attempt; break; fi
    done
    [ -n "$listed" ] || { echo "$who ($(name "$who")) won none of five weekly matches"; exit 1; }
    echo "$who ($(name "$who")) on the board after attempt $listed"
done
board >"$d/board"
cat "$d/board"
grep -q ': 2 players$' "$d/board" || { echo "not two players on the board"; exit 1; }
for who in a b; do
    grep -q " $(name "$who")\$" "$d/board" || { echo "$who is not on the board"; exit 1; }
done
# Rows are "RANK SCORE NAME": ranks 1 and 2, the scores from the highest down.
awk 'NR > 1 { if ($1 != NR - 1) bad = 1; if (NR > 2 && $2 > last) bad = 1; last = $2 }
     END { exit bad }' "$d/board" || { echo "the board is not in score order"; exit 1; }
