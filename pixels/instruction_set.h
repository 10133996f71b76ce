// The vector instruction sets that the pixel loop and the row conversions can run on, and
// the choice among them from the features of the CPU.
#pragma once

namespace ovfx::pixels {

// Ordered from the plain reference to the widest; every set gives the same bits.
enum class InstructionSet { Scalar, Sse2, Avx2 };

inline constexpr InstructionSet kAllInstructionSets[] = {InstructionSet::Scalar, InstructionSet::Sse2,
                                                         InstructionSet::Avx2};

const char* instructionSetName(InstructionSet set);

// Whether this CPU (and its operating system, for the wide registers) runs `set`.
bool instructionSetSupported(InstructionSet set);

// The widest supported set.
InstructionSet bestInstructionSet();

// The set that a frame uses: the override when one is set, else the best one. Read once
// per frame by the pixel processor and once per call by the conversion service.
InstructionSet activeInstructionSet();

// For tests and benchmarks only, which compare the sets on one machine: the module never
// sets an override and reads no configuration of its own. Not synchronised: set it while
// no frame is being processed. An unsupported set is refused (false) and changes nothing.
bool setInstructionSetOverride(InstructionSet set);
void clearInstructionSetOverride();

}  // namespace ovfx::pixels
