#pragma once
// A set of cards as one 64-bit word: bit n holds card identifier n (1..52). A hand, a deck,
// the cards of a suit or the cards seen so far are all one word, so the questions the rules
// and the computer players ask of a hand ("holds a club?", "lowest spade", "how many
// diamonds") are a mask and a bit count, and a playout can copy whole hands for free.
// Iteration runs in ascending identifier order, which is the order a sorted hand reads in.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "match/Cards.h"

namespace spades {

class CardMask {
  public:
    constexpr CardMask() = default;
    constexpr CardMask(std::initializer_list<CardId> cards) {
        for (const CardId c : cards)
            Add(c);
    }
    // A hand given as a list of identifiers (order and repeats do not matter).
    CardMask(const std::vector<CardId>& cards) : CardMask(std::span<const CardId>(cards)) {}
    explicit constexpr CardMask(std::span<const CardId> cards) {
        for (const CardId c : cards)
            Add(c);
    }

    static constexpr CardMask FromBits(std::uint64_t bits) {
        CardMask m;
        m.bits_ = bits;
        return m;
    }
    static constexpr CardMask Of(CardId card) { return FromBits(Bit(card)); }
    // The identifiers strictly between the two bounds, the way suits are selected.
    static constexpr CardMask Between(CardId lowExclusive, CardId highExclusive) {
        if (lowExclusive >= 0 && highExclusive <= 63 && highExclusive > lowExclusive)
            return FromBits(((1ULL << highExclusive) - 1) & ~((2ULL << lowExclusive) - 1));
        if (highExclusive <= lowExclusive + 1) return {};
        return FromBits(Below(highExclusive) & ~Below(lowExclusive + 1));
    }
    // All thirteen cards of a suit (Any: every card).
    static constexpr CardMask Suit(CurrentCard suit) {
        constexpr std::uint64_t kSuits[5] = {0x3ffeULL, 0x3ffeULL << 13, 0x3ffeULL << 26,
                                             0x3ffeULL << 39, ((1ULL << 53) - 1) & ~1ULL};
        return FromBits(kSuits[static_cast<std::size_t>(suit)]);
    }
    static constexpr CardMask AllCards() { return Between(0, 53); }
    static constexpr CardMask NonSpades() { return Between(0, kFirstSpade); }

    constexpr std::uint64_t Bits() const { return bits_; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::size_t size() const { return static_cast<std::size_t>(Count(bits_)); }
    constexpr bool Has(CardId card) const { return (bits_ & Bit(card)) != 0; }
    constexpr void Add(CardId card) { bits_ |= Bit(card); }
    constexpr void Remove(CardId card) { bits_ &= ~Bit(card); }

    // Smallest and largest identifier held; 0 when empty.
    constexpr CardId Lowest() const { return bits_ ? std::countr_zero(bits_) : 0; }
    constexpr CardId Highest() const { return bits_ ? 63 - std::countl_zero(bits_) : 0; }
    // The identifier at position `index` (0-based) in ascending order; 0 past the end.
    constexpr CardId Nth(int index) const {
        std::uint64_t b = bits_;
        for (int i = 0; i < index && b; ++i)
            b &= b - 1;
        return b ? std::countr_zero(b) : 0;
    }

    constexpr CardMask InSuit(CurrentCard suit) const { return *this & Suit(suit); }
    constexpr bool HasSuit(CurrentCard suit) const { return !InSuit(suit).empty(); }
    constexpr int CountIn(CurrentCard suit) const { return Count(InSuit(suit).bits_); }
    // How many cards of the set are below `card`: its place in ascending order when held.
    constexpr std::size_t IndexOf(CardId card) const {
        return static_cast<std::size_t>(Count(bits_ & Below(card)));
    }
    constexpr CardId LowestIn(CurrentCard suit) const { return InSuit(suit).Lowest(); }
    constexpr CardId HighestIn(CurrentCard suit) const { return InSuit(suit).Highest(); }
    constexpr bool HasSpade() const { return HasSuit(CurrentCard::Spade); }
    constexpr bool HasNonSpade() const { return !(*this & NonSpades()).empty(); }

    friend constexpr CardMask operator&(CardMask a, CardMask b) {
        return FromBits(a.bits_ & b.bits_);
    }
    friend constexpr CardMask operator|(CardMask a, CardMask b) {
        return FromBits(a.bits_ | b.bits_);
    }
    // The cards of a that are not in b.
    friend constexpr CardMask operator-(CardMask a, CardMask b) {
        return FromBits(a.bits_ & ~b.bits_);
    }
    constexpr bool operator==(const CardMask&) const = default;

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CardId;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CardId;
        constexpr iterator() = default;
        constexpr explicit iterator(std::uint64_t bits) : bits_(bits) {}
        constexpr CardId operator*() const { return std::countr_zero(bits_); }
        constexpr iterator& operator++() {
            bits_ &= bits_ - 1;
            return *this;
        }
        constexpr iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        constexpr bool operator==(const iterator&) const = default;

      private:
        std::uint64_t bits_ = 0;
    };
    constexpr iterator begin() const { return iterator(bits_); }
    constexpr iterator end() const { return iterator(0); }

    std::vector<CardId> ToVector() const { return {begin(), end()}; }

  private:
    // Bits set, without the library call a plain x86-64 build makes of std::popcount.
    static constexpr int Count(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
        return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
    }
    static constexpr std::uint64_t Bit(CardId card) {
        return card >= 0 && card < 64 ? 1ULL << card : 0;
    }
    // Bits 0 .. n-1.
    static constexpr std::uint64_t Below(int n) {
        return n <= 0 ? 0 : n >= 64 ? ~0ULL : (1ULL << n) - 1;
    }

    std::uint64_t bits_ = 0;
};

}  // namespace spades
