// Lanes as values: floats, doubles and 32-bit integers with the operators of their scalar
// types, and comparison masks, over the instructions of one instruction set (Sse2, Avx2).
// Code written over them reads as the scalar code it reproduces; each operator is one of
// the instruction set's instructions, so the code compiled is the code written with them.
//
// Float arithmetic is IEEE single precision as in the scalar code, rounded in the MXCSR's
// mode. A comparison gives a mask, the C comparison's result in each lane: ordered
// comparisons are false for NaN, != is true for NaN. Where the scalar code branches, the
// lanes compute both sides and select with the mask of the test.
//
// Included only by the lanes header of each instruction set; everything here has internal
// linkage, so no copy of it can stand in for code of another instruction set.
#pragma once

#include <cstdint>

namespace ovfx::pixels {
namespace {

template <class Isa>
class MaskLanes;
template <class Isa>
class IntLanes;

template <class Isa>
class FloatLanes {
public:
    using Element = float;
    using Native = typename Isa::F;

    FloatLanes() = default;
    // Every lane x: a constant takes part as it does in the scalar code.
    FloatLanes(float x) : v_(Isa::set1(x)) {}
    // A double or an integer would be rounded to float here, silently and once more than
    // in the scalar code.
    FloatLanes(double) = delete;
    FloatLanes(int) = delete;
    explicit FloatLanes(Native v) : v_(v) {}
    // The value of each integer lane, as static_cast<float> converts it.
    explicit FloatLanes(IntLanes<Isa> x) : v_(Isa::toFloat(x.native())) {}

    Native native() const { return v_; }

    static FloatLanes load(const float* p) { return FloatLanes(Isa::load(p)); }
    void store(float* p) const { Isa::store(p, v_); }

    friend FloatLanes operator+(FloatLanes a, FloatLanes b) { return FloatLanes(Isa::add(a.v_, b.v_)); }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b) { return FloatLanes(Isa::sub(a.v_, b.v_)); }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b) { return FloatLanes(Isa::mul(a.v_, b.v_)); }
    friend FloatLanes operator/(FloatLanes a, FloatLanes b) { return FloatLanes(Isa::div(a.v_, b.v_)); }

    friend MaskLanes<Isa> operator<(FloatLanes a, FloatLanes b) { return MaskLanes<Isa>(Isa::lt(a.v_, b.v_)); }
    friend MaskLanes<Isa> operator<=(FloatLanes a, FloatLanes b) { return MaskLanes<Isa>(Isa::le(a.v_, b.v_)); }
    friend MaskLanes<Isa> operator>(FloatLanes a, FloatLanes b) { return MaskLanes<Isa>(Isa::gt(a.v_, b.v_)); }
    friend MaskLanes<Isa> operator>=(FloatLanes a, FloatLanes b) { return MaskLanes<Isa>(Isa::ge(a.v_, b.v_)); }
    friend MaskLanes<Isa> operator==(FloatLanes a, FloatLanes b) { return MaskLanes<Isa>(Isa::eq(a.v_, b.v_)); }
    friend MaskLanes<Isa> operator!=(FloatLanes a, FloatLanes b) { return MaskLanes<Isa>(Isa::neq(a.v_, b.v_)); }

    // a > b ? a : b, and b when either is NaN: the C expression's own result.
    friend FloatLanes max(FloatLanes a, FloatLanes b) { return FloatLanes(Isa::max(a.v_, b.v_)); }
    // a < b ? a : b, and b when either is NaN.
    friend FloatLanes min(FloatLanes a, FloatLanes b) { return FloatLanes(Isa::min(a.v_, b.v_)); }
    // The sign bit cleared and set, as std::fabs and std::copysign do: NaN payloads survive.
    friend FloatLanes fabs(FloatLanes x) { return FloatLanes(Isa::andNot(Isa::set1(-0.0f), x.v_)); }
    friend FloatLanes copysign(FloatLanes magnitude, FloatLanes sign) {
        const Native signBit = Isa::set1(-0.0f);
        return FloatLanes(Isa::bitOr(Isa::andNot(signBit, magnitude.v_), Isa::bitAnd(signBit, sign.v_)));
    }

private:
    Native v_;
};

template <class Isa>
class IntLanes {
public:
    using Element = std::int32_t;
    using Native = typename Isa::I;

    IntLanes() = default;
    IntLanes(std::int32_t x) : v_(Isa::set1i(x)) {}
    explicit IntLanes(Native v) : v_(v) {}

    Native native() const { return v_; }

    static IntLanes load(const void* p) { return IntLanes(Isa::loadi(p)); }
    void store(void* p) const { Isa::storei(p, v_); }

    // Additions and subtractions wrap, as they do on std::uint32_t.
    friend IntLanes operator+(IntLanes a, IntLanes b) { return IntLanes(Isa::addi(a.v_, b.v_)); }
    friend IntLanes operator-(IntLanes a, IntLanes b) { return IntLanes(Isa::subi(a.v_, b.v_)); }
    friend IntLanes operator&(IntLanes a, IntLanes b) { return IntLanes(Isa::andi(a.v_, b.v_)); }
    friend IntLanes operator|(IntLanes a, IntLanes b) { return IntLanes(Isa::ori(a.v_, b.v_)); }
    // Shifts are logical, as on std::uint32_t; the count is a constant of the code.
    friend IntLanes operator<<(IntLanes x, int bits) { return IntLanes(Isa::shiftLeft(x.v_, bits)); }
    friend IntLanes operator>>(IntLanes x, int bits) { return IntLanes(Isa::shiftRight(x.v_, bits)); }
    friend MaskLanes<Isa> operator==(IntLanes a, IntLanes b) {
        return MaskLanes<Isa>(Isa::fromBits(Isa::eqi(a.v_, b.v_)));
    }

private:
    Native v_;
};

// Doubles: half as many lanes as the floats have, the low or the high half of them.
template <class Isa>
class DoubleLanes {
public:
    using Element = double;
    using Native = typename Isa::D;

    DoubleLanes() = default;
    DoubleLanes(double x) : v_(Isa::setd(x)) {}
    // A float constant would stand for a double that the scalar code does not use.
    DoubleLanes(float) = delete;
    explicit DoubleLanes(Native v) : v_(v) {}

    Native native() const { return v_; }

    friend DoubleLanes operator+(DoubleLanes a, DoubleLanes b) { return DoubleLanes(Isa::addd(a.v_, b.v_)); }
    friend DoubleLanes operator-(DoubleLanes a, DoubleLanes b) { return DoubleLanes(Isa::subd(a.v_, b.v_)); }
    friend DoubleLanes operator*(DoubleLanes a, DoubleLanes b) { return DoubleLanes(Isa::muld(a.v_, b.v_)); }
    friend DoubleLanes operator/(DoubleLanes a, DoubleLanes b) { return DoubleLanes(Isa::divd(a.v_, b.v_)); }

private:
    Native v_;
};

// ~mask, kept as the mask itself until an & takes it: the and-not instruction then does
// both at once.
template <class Isa>
struct InvertedMask {
    MaskLanes<Isa> mask;

    friend bool any(InvertedMask m) { return Isa::any(Isa::andNot(m.mask.native(), Isa::fromBits(Isa::set1i(-1)))); }
};

// The lanes of a comparison: all bits of a lane set where it holds, all clear elsewhere.
template <class Isa>
class MaskLanes {
public:
    using Native = typename Isa::F;

    MaskLanes() = default;
    explicit MaskLanes(Native v) : v_(v) {}

    Native native() const { return v_; }

    friend MaskLanes operator&(MaskLanes a, MaskLanes b) { return MaskLanes(Isa::bitAnd(a.v_, b.v_)); }
    friend MaskLanes operator|(MaskLanes a, MaskLanes b) { return MaskLanes(Isa::bitOr(a.v_, b.v_)); }
    friend InvertedMask<Isa> operator~(MaskLanes m) { return InvertedMask<Isa>{m}; }
    friend MaskLanes operator&(InvertedMask<Isa> a, MaskLanes b) { return MaskLanes(Isa::andNot(a.mask.v_, b.v_)); }
    friend MaskLanes operator&(MaskLanes a, InvertedMask<Isa> b) { return MaskLanes(Isa::andNot(b.mask.v_, a.v_)); }

    friend bool any(MaskLanes m) { return Isa::any(m.v_); }
    friend bool all(MaskLanes m) { return Isa::all(m.v_); }

    // m ? a : b, lane by lane, bit for bit.
    friend FloatLanes<Isa> select(MaskLanes m, FloatLanes<Isa> a, FloatLanes<Isa> b) {
        return FloatLanes<Isa>(Isa::select(m.v_, a.native(), b.native()));
    }
    // m ? x : +0 and m ? +0 : x, lane by lane.
    friend FloatLanes<Isa> zeroUnless(MaskLanes m, FloatLanes<Isa> x) {
        return FloatLanes<Isa>(Isa::bitAnd(m.v_, x.native()));
    }
    friend FloatLanes<Isa> zeroWhere(MaskLanes m, FloatLanes<Isa> x) {
        return FloatLanes<Isa>(Isa::andNot(m.v_, x.native()));
    }
    // m ? -1 : 0 in each 32-bit lane.
    friend IntLanes<Isa> minusOneWhere(MaskLanes m) { return IntLanes<Isa>(Isa::bitsOf(m.v_)); }

private:
    Native v_;
};

// The bit patterns of float lanes as integers and back, as floatBits and floatFromBits.
template <class Isa>
inline IntLanes<Isa> floatBits(FloatLanes<Isa> x) {
    return IntLanes<Isa>(Isa::bitsOf(x.native()));
}

template <class Isa>
inline FloatLanes<Isa> floatFromBits(IntLanes<Isa> bits) {
    return FloatLanes<Isa>(Isa::fromBits(bits.native()));
}

// Truncation toward zero; NaN and values outside the 32-bit range give INT32_MIN, as
// truncateToInt32 does.
template <class Isa>
inline IntLanes<Isa> truncateToInt32(FloatLanes<Isa> x) {
    return IntLanes<Isa>(Isa::truncate(x.native()));
}

// Rounding to an integer in the MXCSR's mode.
template <class Isa>
inline IntLanes<Isa> roundToInt32(FloatLanes<Isa> x) {
    return IntLanes<Isa>(Isa::roundToInt(x.native()));
}

}  // namespace
}  // namespace ovfx::pixels
