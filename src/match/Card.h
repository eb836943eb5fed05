#pragma once
// The on-screen object of one card in a hand or in the trick. The engine only sets where a
// card is going and how it shows (face, tint, touch); the table steps the motion each frame
// with Step(), so a headless run never moves a card at all.
#include "match/Cards.h"

namespace spades {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Card {
    static Card Of(CardId id) {
        Card c;
        c.cardId = id;
        return c;
    }

    CardId cardId = 0;
    Vec3 position;             // the point the card is moving to
    bool isUpperLine = false;  // human hand: the card lies in the upper row
    bool moveToCenter = false;
    bool cleared = false;
    bool move = false;
    // Display state: face shown, touch area present, tinted grey as not playable, draw order.
    bool faceUp = false;
    bool touchable = false;
    bool dimmed = false;
    bool hidden = false;
    int order = 0;
    Vec3 current;        // where the card is drawn now
    float rotation = 0;  // degrees about the screen axis
    float alpha = 1;

    void FaceUp() { faceUp = true; }
    void MoveToCenter(Vec3 trickSpot) {
        faceUp = true;
        rotation = 0;
        position = trickSpot;
        moveToCenter = true;
        order = 999;
    }
    void MoveCard(Vec3 target) {
        position = target;
        move = true;
    }
    void ClearStack(Vec3 winnerSeat) {
        position = winnerSeat;
        cleared = true;
    }
    // One frame of motion: 0.4 of the way while moving or played, 0.45 while swept away
    // (fading with the distance left, hidden within 0.1).
    void Step();
};

}  // namespace spades
