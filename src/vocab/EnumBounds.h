#pragma once
// The range of an enum's valid numbers, so a stored number outside it is refused on reading
// instead of becoming an unnamed value. Specialise it next to the enum.
namespace spades {

template <class E>
struct EnumBounds {
    static constexpr bool known = false;
};

}  // namespace spades
