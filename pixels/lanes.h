// A set of lanes, the parameter V of the code written once for every instruction set: how
// many pixels one vector holds, the lane values (lane_values.h), the moves of whole
// four-float pixels between memory and one vector per channel, and those of 8-bit pixels
// between memory and one 32-bit lane per pixel.
//
// Included only by the lanes header of each instruction set; everything here has internal
// linkage.
#pragma once

#include "pixels/lane_values.h"

namespace ovfx::pixels {
namespace {

template <class Isa>
struct Lanes {
    static constexpr int kLanes = Isa::kLanes;
    using F = FloatLanes<Isa>;
    using I = IntLanes<Isa>;
    using D = DoubleLanes<Isa>;
    using M = MaskLanes<Isa>;

    // Asks for the cache line at p ahead of its use; never faults.
    static void prefetch(const void* p) { Isa::prefetch(p); }

    // The low and the high half of the float lanes as doubles, and two such halves back,
    // each lane rounded once to float.
    static D lowToDouble(F x) { return D(Isa::lowToDouble(x.native())); }
    static D highToDouble(F x) { return D(Isa::highToDouble(x.native())); }
    static F fromDoubles(D low, D high) { return F(Isa::fromDoubles(low.native(), high.native())); }

    // kLanes four-float pixels at p, split into one vector per channel with pixel i in
    // lane i, and back. The shuffles move bits: NaN payloads survive.
    static void loadPixels(const float* p, F& c0, F& c1, F& c2, F& c3) {
        typename Isa::F n0, n1, n2, n3;
        Isa::loadPixels(p, n0, n1, n2, n3);
        c0 = F(n0);
        c1 = F(n1);
        c2 = F(n2);
        c3 = F(n3);
    }
    static void storePixels(float* p, F c0, F c1, F c2, F c3) {
        Isa::storePixels(p, c0.native(), c1.native(), c2.native(), c3.native());
    }

    // The same split in the lanes' own pixel order, for code whose lanes are independent of
    // each other: pixel i in lane laneOfPixel(i).
    static constexpr int laneOfPixel(int pixel) { return Isa::laneOfPixel(pixel); }
    static void loadPixelsInLaneOrder(const float* p, F& c0, F& c1, F& c2, F& c3) {
        typename Isa::F n0, n1, n2, n3;
        Isa::loadPixelsInLaneOrder(p, n0, n1, n2, n3);
        c0 = F(n0);
        c1 = F(n1);
        c2 = F(n2);
        c3 = F(n3);
    }
    static void storePixelsInLaneOrder(float* p, F c0, F c1, F c2, F c3) {
        Isa::storePixelsInLaneOrder(p, c0.native(), c1.native(), c2.native(), c3.native());
    }

    // The 32-bit words of kLanes 8-bit pixels at p (no alignment), pixel i in lane
    // laneOfPixel(i); and the four channels' 32-bit codes of pixels in that order, each
    // saturated to 0..255, back as the pixels' bytes in memory order (pixel i in lane i).
    static I loadWordsInLaneOrder(const void* p) { return I(Isa::loadWordsInLaneOrder(p)); }
    static I bytesOfPixelsInLaneOrder(I c0, I c1, I c2, I c3) {
        return I(Isa::bytesOfPixelsInLaneOrder(c0.native(), c1.native(), c2.native(), c3.native()));
    }
};

}  // namespace
}  // namespace ovfx::pixels
