#pragma once

#include "protocol/histogram_block.h"

namespace OvFilter {


using ovfx::HistogramBlock;
using ovfx::kHistogramBins;


void clearHistogramCounts(HistogramBlock& block);

// Stores the largest count and, when it is not 0, every bin's count times the reciprocal
// of that maximum (a product, not a quotient), both converted to single precision first.
// A frame without counts keeps the previous frame's normalized bins.
void finishHistogram(HistogramBlock& block);

}  // namespace OvFilter
