#pragma once
// The nodes of the match table that its controllers write, made once by the table scene
// builder. Arrays run over seats 0 to 3 (the nodes are named player1... to player4...).
#include <array>

#include "platform/Scene.h"

namespace spades {

struct TableNodes {
    Node* bidPanel = nullptr;
    std::array<Node*, 4> playerBid{};  // solo layout
    std::array<Node*, 4> playerPoint{};
    std::array<Node*, 4> playerBag{};
    std::array<Node*, 4> playerBidTeam{};  // partnership layout
    Node* team1PointMinimized = nullptr;
    Node* team2PointMinimized = nullptr;
    Node* team1PointMaximized = nullptr;
    Node* team2PointMaximized = nullptr;
    Node* tutorialText = nullptr;
    // Seat pictures; the third child of each one's parent is the seat's leader marker, the
    // first child of the picture its turn glow and the second its background.
    std::array<Node*, 4> avatarList{};
    Node* breakOnAnimation = nullptr;
    Node* bidFX = nullptr;
    Node* team1Bag = nullptr;
    Node* team2Bag = nullptr;
    Node* board = nullptr;
    Node* internetError = nullptr;  // the notice that no video is ready
    Node* targetPointText = nullptr;
    Node* soloUI = nullptr;
    Node* teamUI = nullptr;
    Node* cardDeck = nullptr;       // its second child shows the card back
    Node* panel = nullptr;          // overlay while a round is dealt and bid
    Node* avatarSoloPos = nullptr;  // child i: the place of seat i's picture
    Node* avatarTeamPos = nullptr;
    Node* teamPointTable = nullptr;  // children 0-2 the large view, 3-5 the small one
    Node* shuffleAnim = nullptr;
    Node* tutorialDeadPanel = nullptr;
    Node* tutorialPointer = nullptr;
    Node* targetPoint = nullptr;  // holder of targetPointText
    Node* flashModeGameCount = nullptr;
    Node* tutorialCanvas = nullptr;
    Node* cards = nullptr;        // card nodes "Card<id>", made per round
    Node* flights = nullptr;      // card backs flying out while dealing
    Node* pauseButton = nullptr;  // waits while the round is dealt
    Node* hintEdge = nullptr;     // laid over the card a hint lifts
};

}  // namespace spades
