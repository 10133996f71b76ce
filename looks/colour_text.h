// Colours and colour names as the command line writes them, wherever it takes a colour: the
// balance colours of --set and --pick.
#pragma once

#include <array>
#include <string>

namespace looks {

// The spellings parseColourText() takes, for the messages that refuse a colour.
inline constexpr char kColourSpellings[] = "R,G,B with whole numbers from 0 to 255, #rrggbb or #rrrrggggbbbb";

// "R,G,B" (each 0 to 255), "#rrggbb", or "#rrrrggggbbbb" with 16 bits a channel, scaled to the
// balance colours' 8 bits as the mean of a picked area is; hexadecimal digits in either case.
// False for anything else.
bool parseColourText(const std::string& text, std::array<int, 3>& rgb);

// A 16-bit code, or a mean of them, as an 8-bit code: 65535 / 255 = 257 per step, to nearest.
int eightBitCode(double sixteenBitCode);

// `text` with every "gray", in any case, spelled "grey": the two are the same colour name.
std::string greySpelled(const std::string& text);

}  // namespace looks
