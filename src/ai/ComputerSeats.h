#pragma once
// The four computer players of one table, for whoever builds a match controller: the
// application, the simulator, tests. They draw from the match's own generator.
#include <array>

#include "ai/AI.h"
#include "match/ComputerPlayer.h"

namespace spades {

class ComputerSeats {
  public:
    explicit ComputerSeats(Random& random) : ComputerSeats(random, random) {}
    // Seat 0's player drawing from a generator apart from the match's (the window's autoplay,
    // which may ask it at any moment without shifting the match's draws).
    ComputerSeats(Random& seatZero, Random& others)
        : seats_{AI(seatZero), AI(others), AI(others), AI(others)} {}
    ComputerSeats(const ComputerSeats&) = delete;
    ComputerSeats& operator=(const ComputerSeats&) = delete;

    AI& operator[](int seat) { return seats_[static_cast<std::size_t>(seat)]; }
    ComputerPlayers Players() { return {&seats_[0], &seats_[1], &seats_[2], &seats_[3]}; }

  private:
    std::array<AI, 4> seats_;
};

}  // namespace spades
